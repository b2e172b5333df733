#include "content/scenes/Demo.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>

#include "Scripts/Other/Msh.h"
#include "content/scenes/DevUi.h"
#include "engine/core/Camera.h"
#include "engine/core/World.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextMesh.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Slider.h"

namespace pl::content {

using namespace devui;

namespace {

constexpr Color kRed{0.95f, 0.33f, 0.33f, 1};
constexpr Color kBlue{0.3f, 0.62f, 0.98f, 1};
constexpr Color kYellow{0.98f, 0.8f, 0.25f, 1};
constexpr Color kGreen{0.35f, 0.85f, 0.45f, 1};
constexpr Color kPurple{0.75f, 0.45f, 0.95f, 1};
constexpr Color kOrange{1.0f, 0.58f, 0.25f, 1};
constexpr Color kGround{0.36f, 0.4f, 0.46f, 1};
constexpr Color kChalk{0.94f, 0.95f, 0.98f, 1};
constexpr Color kGold{1.0f, 0.82f, 0.3f, 1};

// ---- the 3D part ----

std::shared_ptr<Material> Lit(Color c) {
    auto m = std::make_shared<Material>("Standard");
    m->color = c;
    return m;
}

// A lit shape of one of the unit meshes, scaled and turned about y.
enum UnitMesh : uint8_t { kBox, kCylinder, kCone };
struct Solid {
    const char* name;
    UnitMesh mesh;
    Color color;
    Vector3 pos, scale;
    float yaw;
};

constexpr Solid kSolids[] = {
    {"Ground", kBox, kGround, {0, -0.1f, 3}, {10, 0.2f, 8}, 0},
    // Back row, left to right: boxes (a stack and one outlined), the fountain, cylinders.
    {"Box", kBox, kBlue, {-3.5f, 0.65f, 5.2f}, {1.3f, 1.3f, 1.3f}, 12},
    {"Box", kBox, kYellow, {-3.45f, 1.72f, 5.2f}, {0.85f, 0.85f, 0.85f}, -18},
    {"Box", kBox, kRed, {-1.9f, 0.5f, 4.3f}, {1, 1, 1}, 30},
    {"Pedestal", kCylinder, kChalk, {0, 0.2f, 5.6f}, {1.4f, 0.4f, 1.4f}, 0},
    {"Cylinder", kCylinder, kGreen, {1.9f, 0.5f, 4.3f}, {1, 1, 1}, 0},
    {"Cylinder", kCylinder, kPurple, {2.9f, 0.8f, 5.2f}, {1, 1.6f, 1}, 0},
    {"Cylinder", kCylinder, kOrange, {3.9f, 1.1f, 6.1f}, {1, 2.2f, 1}, 0},
    // A flattened three-sided cone is a triangle on the ground, its first corner along +x.
    {"Arrow", kCone, Color(1, 1, 1, 1), {3.7f, 0.06f, 1.9f}, {0.7f, 0.04f, 0.7f}, 0},
};

// World-space captions lying flat on the ground, reading from the camera's side.
struct Caption {
    const char* text;
    float x, z;
};
constexpr Caption kCaptions[] = {{"boxes", -2.8f, 3.2f}, {"particles", 0, 3.2f}, {"cylinders", 2.8f, 3.2f}, {"dotted line", 0, -0.1f}};

// Makes rows first to last - 1 of kSolids; returns the last one's object.
SceneObject* Solids(const std::shared_ptr<Mesh> (&meshes)[3], int first, int last) {
    SceneObject* o = nullptr;
    for (int i = first; i < last; ++i) {
        const Solid& s = kSolids[i];
        o = SceneObject::Create(s.name);
        o->transform()->SetPosition(s.pos);
        o->transform()->SetEulerAngles({0, s.yaw, 0});
        o->transform()->SetLocalScale(s.scale);
        MeshRenderer::Add(o, meshes[s.mesh], Lit(s.color));
    }
    return o;
}

void BuildWorld() {
    // The widget panel covers the lower half of the screen: the camera looks down past the
    // scene, so the scene sits in the band above the panel.
    SceneObject* cam = SceneObject::Create("Main Camera");
    cam->tag = "MainCamera";
    cam->transform()->SetPosition({0, 9.4f, -7.5f});
    cam->transform()->SetEulerAngles({52, 0, 0});
    auto* camera = cam->AddComponent<Camera>();
    camera->fieldOfView = 60;
    camera->backgroundColor = {0.55f, 0.78f, 0.95f, 1};
    SceneObject* sun = SceneObject::Create("Sun");
    sun->transform()->SetEulerAngles({55, -30, 0});
    sun->AddComponent<Light>()->color = {0.62f, 0.6f, 0.55f, 1};

    // Unit meshes, scaled per object: one box and one cylinder serve every shape of their kind.
    std::shared_ptr<Mesh> meshes[3];
    Msh::Box(meshes[kBox], {1, 1, 1});
    Msh::Cone(meshes[kCylinder], 20, 0.5f, 0.5f, 1, false);
    Msh::Cone(meshes[kCone], 3, 0.5f, 0, 1, false);

    Solids(meshes, 0, 4)->GetComponent<MeshRenderer>()->material()->SetFloat("_OutlineWidth", 4);  // the outlined box
    Solids(meshes, 4, 5);
    SceneObject* fx = SceneObject::Create("Fountain");
    fx->transform()->SetPosition({0, 0.45f, 5.6f});
    auto* ps = fx->AddComponent<ParticleSystem>();
    ps->loop = true;  // always something in the air, whichever frame is captured
    ps->duration = 1;
    ps->burstCount = 16;
    ps->rateOverTime = 80;
    ps->startLifetime = 1.1f;
    ps->startSpeed = 5;
    ps->startSize = 0.3f;
    ps->startColor = kGold;
    ps->gravityModifier = 0.7f;
    ps->shapeAngle = 18;
    ps->shapeRadius = 0.3f;
    ps->endSize = 0.4f;
    ps->maxParticles = 200;
    Solids(meshes, 5, 8);

    // Front: a dotted path across the ground, with its arrow head.
    SceneObject* lineGo = SceneObject::Create("Path");
    auto* line = lineGo->AddComponent<LineRenderer>();
    line->dotted = true;
    line->startWidth = line->endWidth = 0.24f;
    line->startColor = line->endColor = Color(1, 1, 1, 0.95f);
    line->SetPositions({{-3.8f, 0.05f, 1.9f}, {-1.3f, 0.05f, 1.9f}, {-1.3f, 0.05f, 0.9f}, {1.3f, 0.05f, 0.9f},
                        {1.3f, 0.05f, 1.9f}, {3.5f, 0.05f, 1.9f}});
    Solids(meshes, 8, 9);

    for (const Caption& c : kCaptions) {
        SceneObject* o = SceneObject::Create("Caption");
        o->transform()->SetPosition({c.x, 0.02f, c.z});
        o->transform()->SetEulerAngles({90, 0, 0});
        auto* t = o->AddComponent<TextMesh>();
        t->text = c.text;
        t->fontSize = 5;
        t->color = kChalk;
    }
}

// ---- the UI panel ----

constexpr float kRowHeight = 88;
constexpr float kRowGap = 14;
constexpr float kPanelHeight = 880;
constexpr float kControlX = 330;  // from the panel's left edge
constexpr float kControlWidth = 700;

// A disc, antialiased: a sprite for round images.
std::shared_ptr<Sprite> DiscSprite() {
    constexpr int n = 64;
    auto tex = Texture2D::Solid(n, n, Color(1, 1, 1, 0));
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            const float d = std::hypot(x + 0.5f - n * 0.5f, y + 0.5f - n * 0.5f) - (n * 0.5f - 1);
            tex->SetPixel(x, y, Color(1, 1, 1, std::clamp(0.5f - d, 0.0f, 1.0f)));
        }
    tex->version++;
    return Sprite::Create(tex, "Disc");
}

// A row: the widget's name on the left; returns the place for its control, `width` wide, at
// the control column (lower-left anchored, so rows read top to bottom).
Place Row(Transform* panel, int row, const char* caption, float width = kControlWidth) {
    const float y = kPanelHeight - 120 - kRowHeight - float(row) * (kRowHeight + kRowGap);
    Label("RowLabel", panel, {{0, 0}, {50, y}, {270, kRowHeight}}, caption, 40, TextAnchor::MiddleLeft,
          Color(0.78f, 0.82f, 0.9f, 1));
    return {{0, 0}, {kControlX, y}, {width, kRowHeight}};
}

Image* Picture(const char* name, Transform* parent, const Place& at, Color c, std::shared_ptr<Sprite> sprite = nullptr) {
    auto* img = Element(name, parent, at)->AddComponent<Image>();
    img->color = c;
    img->sprite = std::move(sprite);
    img->raycastTarget = false;
    return img;
}

void BuildImages(Transform* p, int row, const std::shared_ptr<Sprite>& disc) {
    const Place at = Row(p, row, "Image");
    SceneObject* strip = Element("Images", p, at);
    Transform* s = strip->transform();
    const float h = kRowHeight;
    Picture("Plain", s, {{0, 0}, {0, 0}, {h, h}}, kRed);
    Picture("Sprite", s, {{0, 0}, {h + 24, 0}, {h, h}}, kYellow, disc);
    // A radial fill, as a countdown shows, over its dimmed full disc.
    Picture("RadialBack", s, {{0, 0}, {2 * (h + 24), 0}, {h, h}}, Color(1, 1, 1, 0.18f), disc);
    Image* radial = Picture("RadialFill", s, {{0, 0}, {2 * (h + 24), 0}, {h, h}}, kGreen, disc);
    radial->type = Image::Type::Filled;
    radial->fillMethod = Image::FillMethod::Radial360;
    radial->fillOrigin = Image::Origin360Top;
    radial->SetFillAmount(0.7f);
    // A horizontal fill, as a progress bar shows.
    const float barX = 3 * (h + 24), barW = kControlWidth - barX;
    Picture("BarBack", s, {{0, 0}, {barX, 24}, {barW, h - 48}}, Color(1, 1, 1, 0.18f));
    Image* bar = Picture("BarFill", s, {{0, 0}, {barX, 24}, {barW, h - 48}}, kBlue);
    bar->type = Image::Type::Filled;
    bar->fillMethod = Image::FillMethod::Horizontal;
    bar->SetFillAmount(0.6f);
}

Slider* MakeSlider(Transform* parent, const Place& at, float value, const std::shared_ptr<Sprite>& disc) {
    SceneObject* o = Element("Slider", parent, at);
    const float h = at.size.y, knob = h * 0.7f;
    // The track is the handle's area: inset by half a knob so the knob stays inside at both ends.
    SceneObject* track = Stretched("Background", o->transform());
    RectTransform::Of(track)->SetOffsetMin({knob * 0.5f, h * 0.38f});
    RectTransform::Of(track)->SetOffsetMax({-knob * 0.5f, -h * 0.38f});
    track->AddComponent<Image>()->color = Color(1, 1, 1, 0.2f);
    SceneObject* fill = Stretched("Fill", track->transform());
    fill->AddComponent<Image>()->color = kButton;
    SceneObject* handle = Element("Handle", track->transform(), {{0.5f, 0.5f}, {0, 0}, {knob, knob}});
    auto* knobImg = handle->AddComponent<Image>();
    knobImg->sprite = disc;
    knobImg->color = kField;
    auto* s = o->AddComponent<Slider>();
    s->fillRect = RectTransform::Of(fill);
    s->handleRect = RectTransform::Of(handle);
    s->targetGraphic = knobImg;
    s->SetValueWithoutNotify(value);
    return s;
}

void BuildPanel(Transform* canvas) {
    SceneObject* panel = Element("Panel", canvas, {{0.5f, 0}, {0, 0}, {1080, kPanelHeight}});
    panel->AddComponent<Image>()->color = kPanel;
    Transform* p = panel->transform();
    Label("Heading", p, {{0.5f, 1}, {0, -16}, {1000, 90}}, "UI widgets", 52, TextAnchor::MiddleCenter);

    const std::shared_ptr<Sprite> disc = DiscSprite();
    int row = 0;
    BuildImages(p, row++, disc);

    Label("Text", p, Row(p, row++, "Text"), "Rich text in <color=#FFD24D>colour</color>, left aligned", 40);

    // The button counts its clicks into the label beside it.
    const Place buttonAt = Row(p, row++, "Button", 300);
    Button* button = MakeButton("Button", p, buttonAt, "Press me");
    Text* clicks = Label("Clicks", p, {{0, 0}, {kControlX + 330, buttonAt.pos.y}, {370, kRowHeight}}, "no clicks yet", 36,
                         TextAnchor::MiddleLeft, Color(0.78f, 0.82f, 0.9f, 1));
    button->onClick.AddListener([clicks = Ref<Text>(clicks), n = 0]() mutable {
        ++n;
        if (Text* t = clicks.Get()) t->text = std::to_string(n) + (n == 1 ? " click" : " clicks");
    });

    MakeInputField("InputField", p, Row(p, row++, "Input"))->SetTextWithoutNotify("Parkline");

    // The slider shows its value as a percentage beside it.
    const Place sliderAt = Row(p, row++, "Slider", 560);
    Slider* slider = MakeSlider(p, sliderAt, 0.65f, disc);
    Text* percent = Label("Value", p, {{0, 0}, {kControlX + 580, sliderAt.pos.y}, {120, kRowHeight}}, "65%", 40,
                          TextAnchor::MiddleRight);
    slider->onValueChanged.AddListener([percent = Ref<Text>(percent)](float v) {
        if (Text* t = percent.Get()) t->text = std::to_string(int(std::lround(v * 100))) + "%";
    });

    Place toggleAt = Row(p, row++, "Toggle", kRowHeight);
    MakeToggle("Toggle", p, toggleAt)->SetIsOnWithoutNotify(true);
    Label("ToggleLabel", p, {{0, 0}, {kControlX + kRowHeight + 24, toggleAt.pos.y}, {500, kRowHeight}}, "Vibration", 40);

    Dropdown* dropdown = MakeDropdown("Dropdown", p, Row(p, row++, "Dropdown"), {"Easy", "Normal", "Hard"});
    dropdown->SetValueWithoutNotify(1);
    Label("Arrow", dropdown->transform(), {{1, 0.5f}, {-20, 0}, {60, kRowHeight}}, "\u25BC", 32, TextAnchor::MiddleRight, kInk);
}

void BuildUi() {
    SceneObject* canvas = SceneObject::Create("Canvas");
    canvas->AddComponent<Canvas>();
    canvas->AddComponent<CanvasScaler>();
    Transform* c = canvas->transform();

    SceneObject* bar = Element("TitleBar", c, {{0.5f, 1}, {0, 0}, {1080, 150}});
    bar->AddComponent<Image>()->color = kPanel;
    Label("Title", bar->transform(), {{0.5f, 0.5f}, {0, 0}, {1000, 150}}, "Engine demo", 72, TextAnchor::MiddleCenter);

    BuildPanel(c);
}

// What the engine draws, all at once, so one picture (and one benchmark) covers it: lit boxes
// and cylinders from the procedural meshes, one with an outline; world-space captions; a dotted
// path with its arrow head; a looping fountain of particles; and a canvas with one of each UI
// widget (images plain, sprited and filled, text, button, input field, slider, toggle,
// drop-down). Laid out for a 540 x 960 portrait window: the 3D part in the upper half, the
// widget panel below it.
void BuildDemo() {
    BuildWorld();
    BuildUi();
}

}  // namespace

void RegisterDemoScene() { World::Get().RegisterScene("Demo", BuildDemo); }

}  // namespace pl::content
