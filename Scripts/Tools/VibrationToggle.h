// VibrationToggle: the players' vibration option on the start menu, no developer panel needed.
// It shows GameController::IsVibration on the toggle of its object and, when the player flips
// it, sets the working value and stores "IsVibration" at once.
#pragma once

#include "Scripts/Main/MB.h"
#include "engine/ui/Selectable.h"

namespace pl {

class VibrationToggle : public MB {
public:
    Ref<Toggle> toggle;  // unset: the toggle on the same object, taken when created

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
