// UIButton: what every button of the game does, chosen by its type (pause, resume, replay,
// play, and the settings panel's four).
#pragma once

#include "Scripts/Main/Enum/UIButtonType.h"
#include "Scripts/Main/MB.h"

namespace pl {

class Button;

class UIButton : public MB {
public:
    static constexpr const char* kClassName = "UIButton";

    UIButtonType type = UIButtonType::Pause;

    // Runs the action of `type`; a value outside the enumeration does nothing.
    void Click();

    // Puts a UIButton of this type on the button's object and binds Click to its clicks (the
    // scene's wiring, done by the builders).
    static UIButton* Bind(Button* button, UIButtonType type);
};

}  // namespace pl
