// OptionToggle: a player's on/off option on the start menu (vibration, sound), no developer
// panel needed. It shows the option's working value on the toggle of its object and, when the
// player flips it, sets the working value and stores the option's key at once.
#pragma once

#include "Scripts/Main/Enum/Data.h"
#include "Scripts/Main/MB.h"
#include "engine/ui/Selectable.h"

namespace pl {

class OptionToggle : public MB {
public:
    static constexpr const char* kClassName = "OptionToggle";

    Ref<Toggle> toggle;      // unset: the toggle on the same object, taken when created
    Data key = Data::IsVibration;
    bool* option = nullptr;  // the working value, e.g. &GameController::IsVibration

    void Awake() override;
    // Shows the working value: the game controller loads it at its first frame, the settings
    // panel may change it.
    void LateUpdate() override;
    void OnDestroy() override;

    // Sets the option: working value and store.
    void Set(bool on);

private:
    int listener_ = 0;
};

}  // namespace pl
