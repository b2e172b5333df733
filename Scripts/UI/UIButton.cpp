/*
 * Gives a scene button its action: Bind attaches the component and hooks the button's click event,
 * and each click then runs Click, which plays one sound and forwards to the canvas controller, the
 * game settings or a replay according to the type.
 */
#include "Scripts/UI/UIButton.h"

#include "Scripts/Main/A.h"
#include "Scripts/Tools/GameSettings.h"
#include "Scripts/UI/CanvasController.h"
#include "engine/ui/Selectable.h"

namespace pl {

void UIButton::Click() {
    A::Sound(Snd::Button);
    switch (type) {
        case UIButtonType::Pause: A::CC()->Pause(0); break;
        case UIButtonType::Settings: A::GS()->Settings(); break;
        case UIButtonType::Replay: A::Replay(0); break;
        case UIButtonType::Resume: A::CC()->Resume(0); break;
        case UIButtonType::Play: A::CC()->Play(); break;
        case UIButtonType::Save: A::GS()->Save(); break;
        case UIButtonType::Done: A::GS()->Done(); break;
        case UIButtonType::Clear: A::GS()->Clear(); break;
    }
}

UIButton* UIButton::Bind(Button* button, UIButtonType t) {
    if (!button) return nullptr;
    UIButton* ub = button->gameObject()->AddComponent<UIButton>();
    ub->type = t;
    const Ref<UIButton> self = ub;
    // The listener resolves the Ref at each click, so once Get returns null a click does nothing.
    button->onClick.AddListener([self] {
        if (UIButton* b = self.Get()) b->Click();
    });
    return ub;
}

}  // namespace pl
