// Shared set-up for the template game modes' tests: a clean world on a 540 × 960 screen with
// physics and the UI pass hooked in, the resources registered, the per-run values at their
// start, a log recorder, and readers of what the GUI pass drew.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "Scripts/Main/A.h"
#include "Scripts/Main/GameController.h"
#include "Scripts/Template/TemplateGameController.h"
#include "content/templates/TemplateResources.h"
#include "engine/core/Camera.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/DrawList.h"
#include "engine/ui/Rect.h"
#include "engine/ui/Ui.h"
#include "tests/support/Recording.h"

namespace pl::test {

struct TemplateFixture : WorldFixture {
    struct Line {
        LogKind kind;
        std::string text;
    };
    std::vector<Line> log;
    int listener = -1;
    // The world's hooks as the fixture found them: put back afterwards, so suites that drive
    // the frame without physics or the UI pass find it as they left it.
    Function<void()> physicsStep = World::Get().physicsStep, beforeUpdate = World::Get().beforeUpdate,
                     guiBegin = World::Get().guiBegin, guiEnd = World::Get().guiEnd;

    TemplateFixture() {
        Screen::SetSize(540, 960);
        Physics::Install();
        Ui::Install();
        Prefs::UseMemory();
        Input::Reset();
        GameController::_state = GameState::Starting;
        GameController::Kills = 0;
        A::detail::ForgetPlayer();
        content::RegisterTemplateResources();
        Log::SetEcho(false);
        listener = Log::AddListener([this](LogKind k, const std::string& t) { log.push_back({k, t}); });
    }
    ~TemplateFixture() {
        World& w = World::Get();
        w.physicsStep = physicsStep;
        w.beforeUpdate = beforeUpdate;
        w.guiBegin = guiBegin;
        w.guiEnd = guiEnd;
        Log::RemoveListener(listener);
        Log::SetEcho(true);
        Input::Reset();
        Screen::SetSize(540, 960);
    }

    static void Frame(int n = 1) {
        for (int i = 0; i < n; ++i) World::Get().RunFrame(1.0f / 60.0f);
    }

    // A template-mode game controller; its first frame sets Playing.
    static TemplateGameController* Controller(FollowType followType) {
        auto* gc = SceneObject::Create("GameController")->AddComponent<TemplateGameController>();
        gc->followType = followType;
        return gc;
    }

    // A main camera at `at` looking along +z.
    static Camera* MainCamera(const Vector3& at = Vector3(0)) {
        SceneObject* o = SceneObject::Create("Main Camera");
        o->tag = "MainCamera";
        o->transform()->SetPosition(at);
        return o->AddComponent<Camera>();
    }

    bool Logged(LogKind kind, const std::string& text) const {
        for (const Line& l : log)
            if (l.kind == kind && l.text == text) return true;
        return false;
    }
    int Count(LogKind kind) const {
        int n = 0;
        for (const Line& l : log) n += l.kind == kind;
        return n;
    }
};

// The content's own houses of "Shop" (other suites may leave templates of their own there, as
// the registry outlives a test).
inline std::vector<Template> ContentHouses() {
    std::vector<Template> out;
    for (const Template& t : World::Get().LoadAllTemplates(content::kShopFolder))
        if (t.name.rfind("Shop/House", 0) == 0) out.push_back(t);
    return out;
}

// The quads the last GUI pass drew with a texture, as GUI rects (origin top left, y down), in
// drawing order. Rotated quads give their axis-aligned bounds.
inline std::vector<Rect> QuadsOf(const std::shared_ptr<Texture2D>& tex) {
    const UiDrawList& l = UiDrawList::Frame();
    const float h = float(Screen::height());
    std::vector<Rect> out;
    for (const UiDrawCommand& c : l.commands) {
        if (c.texture != tex) continue;
        for (uint32_t q = c.firstIndex; q + 6 <= c.firstIndex + c.indexCount; q += 6) {
            float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
            for (uint32_t k = 0; k < 6; ++k) {
                const Vector2 p = l.vertices[l.indices[q + k]].pos;
                x0 = std::min(x0, p.x), x1 = std::max(x1, p.x);
                y0 = std::min(y0, h - p.y), y1 = std::max(y1, h - p.y);
            }
            out.push_back(Rect::MinMax(x0, y0, x1, y1));
        }
    }
    return out;
}

// The colour of the first vertex of the quads drawn with `tex` (empty when none).
inline std::vector<Color> QuadColoursOf(const std::shared_ptr<Texture2D>& tex) {
    const UiDrawList& l = UiDrawList::Frame();
    std::vector<Color> out;
    for (const UiDrawCommand& c : l.commands)
        if (c.texture == tex)
            for (uint32_t q = c.firstIndex; q + 6 <= c.firstIndex + c.indexCount; q += 6)
                out.push_back(l.vertices[l.indices[q]].color);
    return out;
}

}  // namespace pl::test
