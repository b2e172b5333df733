// Set-up for the developer-tool tests that drive canvas widgets: the game fixture (clean
// world, empty store) plus the UI pass on a 540 x 960 screen and a root canvas scaled from the
// 1080 x 1920 reference (factor 0.5), and a helper for screen points in elements (the pointer
// gestures are in tests/support/PointerGestures.h).
#pragma once

#include <functional>

#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Ui.h"
#include "tests/game/GameTestSupport.h"
#include "tests/support/PointerGestures.h"
#include "tests/support/WorldHooks.h"

namespace pl::test {

struct SettingsUiFixture : GameFixture {
    test::SavedUiHooks savedHooks;
    Canvas* canvas = nullptr;

    SettingsUiFixture() {
        Screen::SetSize(540, 960);
        Ui::Install();
        EventSystem::Reset();
        SceneObject* o = SceneObject::Create("Canvas");
        canvas = o->AddComponent<Canvas>();
        o->AddComponent<CanvasScaler>();
    }
    ~SettingsUiFixture() {
        EventSystem::Reset();
        Input::Reset();
        Time::SetTimeScale(1);
    }

    // The screen point at fractions (fx, fy) of an element's rectangle.
    static Vector2 At(const SceneObject* o, float fx, float fy) {
        const Rect r = RectTransform::Of(const_cast<SceneObject*>(o))->worldRect();
        return {r.x + r.width * fx, r.y + r.height * fy};
    }
};

}  // namespace pl::test
