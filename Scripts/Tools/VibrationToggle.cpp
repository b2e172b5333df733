/*
 * Ties a toggle to GameController::IsVibration in both directions: the listener added in Awake
 * passes flips to Set, and LateUpdate brings outside changes back to the toggle.
 */
#include "Scripts/Tools/VibrationToggle.h"

#include "Scripts/Main/GameController.h"
#include "Scripts/Other/Extentions/ExtensionData.h"

namespace pl {

void VibrationToggle::Awake() {
    if (!toggle) toggle = GetComponent<Toggle>();
    if (Toggle* t = toggle.Get()) {
        Ref<VibrationToggle> self(this);
        listener_ = t->onValueChanged.AddListener([self](bool on) {
            if (self) self->Set(on);
        });
    }
}

void VibrationToggle::LateUpdate() {
    // Set silently so that merely showing a changed value does not run Set and write to the store.
    if (Toggle* t = toggle.Get(); t && t->isOn() != GameController::IsVibration)
        t->SetIsOnWithoutNotify(GameController::IsVibration);
}

void VibrationToggle::OnDestroy() {
    if (Toggle* t = toggle.Get()) t->onValueChanged.RemoveListener(listener_);
}

void VibrationToggle::Set(bool on) {
    GameController::IsVibration = on;
    ExtensionData::Set(Data::IsVibration, on);
}

}  // namespace pl
