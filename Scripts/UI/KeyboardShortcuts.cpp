#include "Scripts/UI/KeyboardShortcuts.h"

#include "Scripts/Main/A.h"
#include "Scripts/UI/CanvasController.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/Selectable.h"

namespace pl {

void KeyboardShortcuts::Update() {
    CanvasController* cc = A::CC();
    // Only a level in play pauses: not under the start menu (whose name field takes Escape to
    // undo an edit), a result panel or the settings panel.
    if (Input::GetKeyDown(Key::Escape) && Time::frameCount() > askedFrame_ + 1) {
        if (IsPause()) {
            cc->Resume(0);
            askedFrame_ = Time::frameCount();
        } else if (cc->InPlay()) {
            cc->Pause(0);
            askedFrame_ = Time::frameCount();
        }
    }
    // Enter also ends a text field's edit; on the start menu it then plays, as a player expects.
    // The settings panel, drawn over every screen, keeps its keys to itself.
    if (Input::GetKeyDown(Key::Enter) && !IsSettings()) {
        for (const MainButton& m : mainButtons) {
            const SceneObject* panel = m.panel.Get();
            Button* b = m.button.Get();
            if (!panel || !panel->activeInHierarchy() || !b) continue;
            if (b->isActiveAndEnabled() && b->IsInteractable()) b->onClick.Invoke();
            break;
        }
    }
}

}  // namespace pl
