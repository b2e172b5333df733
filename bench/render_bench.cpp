// Render benchmark: one full frame (world frame, 3D scene, UI, swap) of a parking-lot-sized
// scene at 540 x 960: ~50 lit boxes and cylinders, outlines, number labels, a dotted path line
// with its arrow head, a particle burst and a HUD bar. Needs a display (run it under
// `xvfb-run -s "-screen 0 540x960x24"`); without one the benchmark reports an error and skips.
//
// PARKLINE_BENCH_SCREENSHOT=FILE.png also saves the benchmark's scene as a picture.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "Scripts/Other/Msh.h"
#include "bench/BenchSupport.h"
#include "engine/core/Camera.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/platform/desktop/DesktopWindow.h"
#include "engine/render/Animator.h"
#include "engine/render/Gl.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextMesh.h"
#include "engine/ui/DrawList.h"
#include "engine/ui/Font.h"

using namespace pl;

namespace {

std::shared_ptr<Material> Lit(Color c) {
    auto m = std::make_shared<Material>("Standard");
    m->color = c;
    return m;
}

SceneObject* Shape(const std::string& name, const std::shared_ptr<Mesh>& mesh, Color c, Vector3 pos, Vector3 scale,
                   Transform* parent = nullptr) {
    SceneObject* o = SceneObject::Create(name, parent);
    o->transform()->SetLocalPosition(pos);
    o->transform()->SetLocalScale(scale);
    MeshRenderer::Add(o, mesh, Lit(c));
    return o;
}

TextMesh* Label(const std::string& text, Vector3 pos, Transform* parent, float size = 7) {
    SceneObject* o = SceneObject::Create("Label", parent);
    o->transform()->SetLocalPosition(pos);
    o->transform()->SetLocalEulerAngles({90, 0, 0});
    auto* t = o->AddComponent<TextMesh>();
    t->text = text;
    t->fontSize = size;
    return t;
}

// The HUD: a bar with the level and the moves, drawn straight into the UI list.
class Hud : public Behaviour {
public:
    void OnGUI() override {
        UiDrawList& l = UiDrawList::Frame();
        l.Clear();
        const float w = float(Screen::width()), h = float(Screen::height());
        const Vector2 bar[4] = {{0, h - 90}, {w, h - 90}, {w, h}, {0, h}};
        const Vector2 uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        l.AddQuad(bar, uv, Color(0.1f, 0.12f, 0.2f, 0.85f), nullptr);
        auto font = Font::Default();
        TextSettings s;
        s.pixelSize = 40;
        s.alignment = TextAnchor::MiddleLeft;
        font->Layout("LEVEL 7    MOVES 12", s, layout_);
        for (const GlyphQuad& q : layout_.quads) {
            const Vector2 o(24, h - 45);
            const Vector2 p[4] = {o + q.min, o + Vector2(q.max.x, q.min.y), o + q.max, o + Vector2(q.min.x, q.max.y)};
            const Vector2 t[4] = {q.uvMin, {q.uvMax.x, q.uvMin.y}, q.uvMax, {q.uvMin.x, q.uvMax.y}};
            l.AddQuad(p, t, Color(1, 1, 1, 1), font->atlas(), true);
        }
    }

private:
    TextLayout layout_;
};

void BuildScene() {
    World& w = World::Get();
    w.Reset();
    w.BeginBuild();
    SceneObject* cam = SceneObject::Create("Main Camera");
    cam->tag = "MainCamera";
    cam->transform()->SetPosition({0, 17, -11});
    cam->transform()->SetEulerAngles({58, 0, 0});
    auto* c = cam->AddComponent<Camera>();
    c->fieldOfView = 50;
    c->backgroundColor = Color(0.55f, 0.78f, 0.95f, 1);
    SceneObject* sun = SceneObject::Create("Sun");
    sun->transform()->SetEulerAngles({55, -30, 0});
    sun->AddComponent<Light>()->color = Color(0.62f, 0.6f, 0.55f, 1);

    std::shared_ptr<Mesh> box, cylinder, cone;
    Msh::Box(box, {1, 1, 1});
    Msh::Cone(cylinder, 16, 0.5f, 0.5f, 1, true);
    Msh::Cone(cone, 3, 0.5f, 0, 1, true);

    SceneObject* board = SceneObject::Create("Board");
    Shape("Ground", box, Color(0.36f, 0.4f, 0.46f, 1), {0, -0.1f, 0}, {11, 0.2f, 14.5f}, board->transform());
    const Color lots[6] = {{0.95f, 0.33f, 0.33f, 1}, {0.3f, 0.62f, 0.98f, 1}, {0.98f, 0.8f, 0.25f, 1},
                           {0.35f, 0.85f, 0.45f, 1}, {0.75f, 0.45f, 0.95f, 1}, {1.0f, 0.58f, 0.25f, 1}};
    // Spaces along the top and left edges, with their numbers.
    for (int i = 0; i < 6; ++i) {
        SceneObject* s = Shape("Space", box, lots[i] * 0.9f + Color(0.1f, 0.1f, 0.1f, 0.1f), {-4.5f + 1.8f * float(i), 0.02f, 6.2f},
                               {1.5f, 0.04f, 1.9f}, board->transform());
        Label(std::to_string(i + 1), {0, 1, 0}, s->transform(), 7);
    }
    // Cars: a body and a cabin, the number on the roof; one selected with an outline.
    int n = 0;
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 4; ++col) {
            if ((row + col) % 3 == 2) continue;
            const int lot = (row * 4 + col) % 6;
            SceneObject* car = SceneObject::Create("Car", board->transform());
            car->transform()->SetLocalPosition({-3.6f + 2.4f * float(col), 0, -4.5f + 2.6f * float(row)});
            car->transform()->SetLocalEulerAngles({0, (row % 2) ? 90.0f : 0.0f, 0});
            SceneObject* body = Shape("Body", box, lots[lot], {0, 0.45f, 0}, {1.1f, 0.6f, 1.9f}, car->transform());
            Shape("Cabin", box, Color(0.92f, 0.95f, 1, 1), {0, 0.95f, -0.1f}, {0.9f, 0.45f, 1.0f}, car->transform());
            if (n == 4) body->GetComponent<MeshRenderer>()->material()->SetFloat("_OutlineWidth", 4);
            Label(std::to_string(lot + 1), {0, 1.2f, -0.1f}, car->transform(), 6)->color = Color(0.15f, 0.17f, 0.25f, 1);
            car->AddComponent<Animator>("Car");
            ++n;
        }
    // Bollards and trees around the lot.
    for (int i = 0; i < 8; ++i) {
        const float x = i < 4 ? -5.9f : 5.9f, z = -5.0f + 3.0f * float(i % 4);
        Shape("Trunk", cylinder, Color(0.55f, 0.38f, 0.25f, 1), {x, 0.4f, z}, {0.3f, 0.8f, 0.3f});
        Shape("Crown", cone, Color(0.3f, 0.7f, 0.35f, 1), {x, 1.5f, z}, {1.2f, 1.6f, 1.2f});
    }
    // The path line of an order, with its arrow head as the line's first child.
    SceneObject* lineGo = SceneObject::Create("Line");
    lineGo->transform()->SetPosition({0, 1, 0});
    auto* line = lineGo->AddComponent<LineRenderer>();
    line->dotted = true;
    line->startWidth = line->endWidth = 0.32f;
    line->SetPositions({{-1.2f, 0.1f, -1.9f}, {-1.2f, 0.1f, 3.2f}, {2.4f, 0.1f, 3.2f}, {2.4f, 0.1f, 6.0f}});
    line->startColor = line->endColor = Color(1, 1, 1, 0.95f);
    SceneObject* arrow = Shape("Arrow", cone, Color(1, 1, 1, 1), {2.4f, 0.12f, 6.3f}, {0.6f, 0.05f, 0.6f}, lineGo->transform());
    arrow->transform()->SetEulerAngles({90, 0, 0});
    // A success burst over the first space.
    SceneObject* fx = SceneObject::Create("Success");
    fx->transform()->SetPosition({-4.5f, 0.4f, 6.2f});
    auto* ps = fx->AddComponent<ParticleSystem>();
    ps->loop = true;
    ps->duration = 0.8f;
    ps->burstCount = 24;
    ps->startColor = Color(1, 0.9f, 0.3f, 1);
    ps->startSpeed = 4;

    SceneObject::Create("Hud")->AddComponent<Hud>();
    w.EndBuild();
}

// Argument: multisampling (4 is what the game's window asks for).
void BM_RenderFrame(benchmark::State& state) {
    DesktopWindow* win = bench::Window(int(state.range(0)));  // shared with the other window benchmarks
    if (!win) {
        state.SkipWithError("no window (no display?)");
        return;
    }
    BuildScene();
    World& w = World::Get();
    // Warm up: uploads, the font atlas, the first layouts.
    for (int i = 0; i < 30; ++i) {
        win->PollEvents();
        w.RunFrame(1.0f / 60.0f);
        win->DrawUi();
        win->Swap();
    }
    for (auto _ : state) {
        win->PollEvents();
        w.RunFrame(1.0f / 60.0f);
        win->DrawUi();
        glFinish();  // count the rasterising too, not just the queuing
        win->Swap();
    }
    const auto& st = win->renderer().stats();
    state.counters["drawCalls"] = st.drawCalls;
    state.counters["triangles"] = st.triangles;
    state.counters["width"] = win->framebufferWidth();
    state.counters["height"] = win->framebufferHeight();
    if (const char* shot = std::getenv("PARKLINE_BENCH_SCREENSHOT")) {
        w.RunFrame(1.0f / 60.0f);
        win->DrawUi();
        win->SaveScreenshot(shot);
        win->Swap();
    }
    w.Reset();
}
BENCHMARK(BM_RenderFrame)->Arg(4)->Arg(0)->ArgName("samples")->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace
