/*
 * Keeps a toggle and a bool reached by pointer in step: a flip goes through Set to the bool and
 * the store, and LateUpdate copies the bool back.
 */
#include "Scripts/Tools/OptionToggle.h"

#include "Scripts/Other/Extentions/ExtensionData.h"

namespace pl {

void OptionToggle::Awake() {
    if (!toggle) toggle = GetComponent<Toggle>();
    if (Toggle* t = toggle.Get()) {
        Ref<OptionToggle> self(this);
        listener_ = t->onValueChanged.AddListener([self](bool on) {
            if (self) self->Set(on);
        });
    }
}

void OptionToggle::LateUpdate() {
    // Without notification, since otherwise showing the value would call Set.
    if (Toggle* t = toggle.Get(); t && option && t->isOn() != *option) t->SetIsOnWithoutNotify(*option);
}

void OptionToggle::OnDestroy() {
    if (Toggle* t = toggle.Get()) t->onValueChanged.RemoveListener(listener_);
}

void OptionToggle::Set(bool on) {
    if (option) *option = on;
    ExtensionData::Set(key, on);
}

}  // namespace pl
