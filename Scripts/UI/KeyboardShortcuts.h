// Desktop comfort: Escape pauses a level in play and resumes a paused one; Enter presses the
// main button of the top-most panel on screen (Play on the start menu, Resume when paused, the
// result panels' way on).
#pragma once

#include <cstdint>
#include <vector>

#include "Scripts/Main/MB.h"

namespace pl {

class Button;

class KeyboardShortcuts : public MB {
public:
    static constexpr const char* kClassName = "KeyboardShortcuts";

    struct MainButton {
        Ref<SceneObject> panel;
        Ref<Button> button;
    };
    std::vector<MainButton> mainButtons;  // scene: top-most panel first

    void Update() override;

private:
    // A pause or resume takes effect in the frame after it is asked for; an Escape meanwhile
    // (a key repeat) must not ask again, or the pause would save "paused" as the state to
    // return to.
    int64_t askedFrame_ = -10;
};

}  // namespace pl
