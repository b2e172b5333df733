// The template game modes' resources, in the board's low-poly look: flat-shaded boxes, cones and
// spheres from the library's mesh generators, bright colours, text labels that face the camera.
#include "content/templates/TemplateResources.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "Scripts/Other/Msh.h"
#include "Scripts/Other/Rnd.h"
#include "Scripts/Template/BotRandomMoveController.h"
#include "Scripts/Template/CamRot.h"
#include "Scripts/Template/Character.h"
#include "Scripts/Template/Follow.h"
#include "Scripts/UI/HWP.h"
#include "engine/core/World.h"
#include "engine/physics/Physics.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextMesh.h"

namespace pl::content {

namespace {

// Builds the bot, the two text labels, the particle burst, the houses and the two pointer icons
// from generated meshes and pixels, with no asset files. RegisterTemplateResources hands World a
// builder for each name; a builder creates a root object, adds its components and hangs coloured
// parts under it. Expensive data is made once and shared: the bot's meshes on first use, the house
// meshes at registration, the icons on first request. Materials are made anew for each part, so
// they can be recoloured separately.
std::shared_ptr<Material> Lit(Color c) {
    auto m = std::make_shared<Material>("Standard");
    m->color = c;
    return m;
}

SceneObject* Part(const char* name, Transform* parent, const std::shared_ptr<Mesh>& mesh, Color c,
                  const Vector3& at) {
    SceneObject* o = SceneObject::Create(name, parent);
    o->transform()->SetLocalPosition(at);
    MeshRenderer::Add(o, mesh, Lit(c));
    return o;
}

std::shared_ptr<Mesh> Box(const Vector3& size) {
    std::shared_ptr<Mesh> m;
    Msh::Box(m, size);
    return m;
}

// ---------------------------------------------------------------------------------------------
// the bot

struct BotLook {
    std::shared_ptr<Mesh> body, head, visor;
    BotLook() {
        Msh::Cone(body, 12, 0.5f, 0.42f, 1.4f, false);
        Msh::UvSphere(head, 12, 8, 0.4f, false);
        visor = Box({0.5f, 0.16f, 0.2f});
    }
};

// The static local is built when the first bot needs it; later bots share the same three meshes.
const BotLook& Look() {
    static const BotLook look;
    return look;
}

const std::vector<Color>& BotBodyColours() {
    static const std::vector<Color> cols = {{0.95f, 0.33f, 0.33f, 1}, {1.0f, 0.62f, 0.15f, 1},
                                            {0.98f, 0.85f, 0.2f, 1},  {0.35f, 0.8f, 0.4f, 1},
                                            {0.62f, 0.42f, 0.95f, 1}, {0.95f, 0.45f, 0.75f, 1}};
    return cols;
}

// Heights fit together from the ground up: the body, 1.4 high and centred at 0.7, spans 0 to 1.4,
// the head of radius 0.4 at 1.8 spans 1.4 to 2.2, and the collider covers the same 0 to 2.2.
// Change one and the others must follow.
SceneObject* BuildBot() {
    SceneObject* o = SceneObject::Create("Bot");
    o->AddComponent<Rigidbody>();
    o->AddComponent<BoxCollider>(Vector3(0, 1.1f, 0), Vector3(1.1f, 2.2f, 1.1f));
    o->AddComponent<Bot>();
    // A calm walk: the mover's own default (10) is made for the larger arenas of other modes.
    o->AddComponent<BotRandomMoveController>()->velocity = 2.5f;
    HWP* hwp = o->AddComponent<HWP>();
    hwp->info->m_Icon = HudIcon();
    hwp->info->arrow.ArrowIcon = HudArrow();
    hwp->info->Offset = {0, 2.6f, 0};
    hwp->info->ShowDistance = false;  // off screen the bot's name turns with the arrow

    const BotLook& look = Look();
    Part("Body", o->transform(), look.body, Rnd::List(BotBodyColours()), {0, 0.7f, 0});
    Part("Head", o->transform(), look.head, {0.98f, 0.86f, 0.72f, 1}, {0, 1.8f, 0});
    // Spans z 0.24 to 0.44, so it pokes 0.04 out of the head and shows that the bot faces local
    // +z.
    Part("Visor", o->transform(), look.visor, {0.15f, 0.17f, 0.22f, 1}, {0, 1.85f, 0.34f});
    return o;
}

// ---------------------------------------------------------------------------------------------
// labels

SceneObject* BuildLabel(const char* rootName, const char* childName, float height, float em, Color c) {
    // The height goes on the child, so the root can stand at its target's own position. The text
    // has to stay child 0, where callers look for it.
    SceneObject* o = SceneObject::Create(rootName);
    o->AddComponent<CamRot>();
    SceneObject* label = SceneObject::Create(childName, o->transform());
    label->transform()->SetLocalPosition({0, height, 0});
    auto* t = label->AddComponent<TextMesh>();
    t->fontSize = 10;
    t->characterSize = em;
    t->color = c;
    t->alignment = TextAnchor::LowerCenter;
    return o;
}

SceneObject* BuildFollowName() {
    SceneObject* o = BuildLabel("FollowName", "Name", 2.9f, 0.75f, Color::White());
    o->AddComponent<Follow>();
    return o;
}

// At 4.0 the score clears the name label, which sits at 2.9.
SceneObject* BuildAddScore() { return BuildLabel("AddScore", "Score", 4.0f, 1.1f, {1, 0.9f, 0.2f, 1}); }

// ---------------------------------------------------------------------------------------------
// the effect

SceneObject* BuildEffect() {
    SceneObject* o = SceneObject::Create("Effect");
    auto* ps = o->AddComponent<ParticleSystem>();
    ps->burstCount = 18;
    ps->startLifetime = 0.7f;
    ps->startSpeed = 4.5f;
    ps->startSize = 0.35f;
    ps->shapeAngle = 40;
    ps->gravityModifier = 0.8f;
    // A material of its own for each burst keeps one burst's tint from colouring another.
    o->AddComponent<ParticleSystemRenderer>()->SetMaterial(std::make_shared<Material>("Particles/Standard Unlit"));
    return o;
}

// ---------------------------------------------------------------------------------------------
// the houses

struct HouseSpec {
    // Only the pointer is copied into the builder, so the text must outlive registration; string
    // literals do.
    const char* name;
    Vector3 size;  // footprint and wall height, before the scale
    float scale;
    Color walls, roof;
};

// A pyramid roof over a w × d box: a four-sided cone turned square to the box, then stretched.
std::shared_ptr<Mesh> Roof(float w, float d, float h) {
    std::shared_ptr<Mesh> m;
    // Radius √0.5 gives a square of side 1 with its corners on the axes; the 45 degree turn moves
    // them to ±0.5. The stretch must come last, or the base would become a skewed rhombus. With w
    // 7.6 and d 9.6 the corners land at ±3.8 and ±4.8.
    Msh::Cone(m, 4, std::sqrt(0.5f), 0, 1, false);
    Msh::UpdTf(m, Tf(Vector3(0), Vector3(0, 45, 0)));
    Msh::UpdTf(m, Tf(Vector3(0), Vector3(0), Vector3(w, h, d)));
    return m;
}

void RegisterHouse(const HouseSpec& spec) {
    const Vector3 s = spec.size;
    const float roofH = 0.45f * std::min(s.x, s.z);
    auto walls = Box(s);
    // The extra 0.6 makes eaves of 0.3 on each side.
    auto roof = Roof(s.x + 0.6f, s.z + 0.6f, roofH);
    auto door = Box({0.12f, 2.0f, 1.4f});
    auto window = Box({0.12f, 1.1f, 1.1f});
    const HouseSpec hs = spec;
    // The builder captures by value because it outlives spec, which is bound to a temporary at the
    // call. The meshes are captured as shared pointers, so houses of one kind share them.
    World::Get().RegisterTemplate(std::string(kShopFolder) + "/" + spec.name, [=] {
        SceneObject* o = SceneObject::Create(hs.name);
        // Scaling the root scales collider and parts alike: House2's 6 by 7 footprint becomes 7.5
        // by 8.75.
        o->transform()->SetLocalScale(Vector3(hs.scale));
        o->AddComponent<BoxCollider>(Vector3(0, s.y / 2, 0), s);
        Part("Walls", o->transform(), walls, hs.walls, {0, s.y / 2, 0});
        Part("Roof", o->transform(), roof, hs.roof, {0, s.y + roofH / 2, 0});
        // The front faces local +x, towards the road on either side.
        const float front = s.x / 2 + 0.04f;
        // The 0.12 thick door is centred 0.04 outside the wall, so it is sunk 0.02 and stands out
        // 0.10, which avoids coplanar faces.
        Part("Door", o->transform(), door, {0.45f, 0.28f, 0.16f, 1}, {front, 1.0f, 0});
        // The 0.4 keeps windows off the door: at depth 6 they centre on ±1.9 and start at 1.35,
        // beyond the door's edge at 0.7.
        for (float z : {-s.z / 4 - 0.4f, s.z / 4 + 0.4f})
            Part("Window", o->transform(), window, {0.62f, 0.85f, 0.98f, 1}, {front, s.y * 0.62f, z});
        return o;
    });
}

}  // namespace

std::shared_ptr<Texture2D> HudIcon() {
    static const std::shared_ptr<Texture2D> icon = [] {
        constexpr int n = 64;
        auto t = Texture2D::Solid(n, n, Color::Clear());
        t->name = "HudIcon";
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x) {
                const float d = std::hypot(float(x) + 0.5f - n / 2.0f, float(y) + 0.5f - n / 2.0f);
                // Opaque up to 30 pixels from the centre, clear from 31; a distance of 30.5 gives
                // 0.5.
                const float edge = std::clamp(31.0f - d, 0.0f, 1.0f);  // one pixel of smoothing
                const float shade = d > 24 ? 0.72f : 1.0f;
                t->SetPixel(x, y, {shade, shade, shade, edge});
            }
        return t;
    }();
    return icon;
}

std::shared_ptr<Texture2D> HudArrow() {
    static const std::shared_ptr<Texture2D> arrow = [] {
        constexpr int n = 64;
        auto t = Texture2D::Solid(n, n, Color::Clear());
        t->name = "HudArrow";
        // Rows run bottom to top: the tip is at the bottom row, the base at the top.
        for (int y = 4; y < n - 4; ++y)
            for (int x = 0; x < n; ++x) {
                const float half = float(y - 4) * 0.5f;
                // Coverage falls from 1 to 0 across one pixel at the slanted edge. In row 25 half
                // is 10.5, so column 42, whose centre is 10.5 from the middle, gets 0.5. Row 4 has
                // half 0 and stays empty.
                const float edge = std::clamp(half - std::abs(float(x) + 0.5f - n / 2.0f) + 0.5f, 0.0f, 1.0f);
                if (edge > 0) t->SetPixel(x, y, {1, 1, 1, edge});
            }
        return t;
    }();
    return arrow;
}

// Must run before any of these names is instantiated. The house meshes are generated during this
// call.
void RegisterTemplateResources() {
    World& w = World::Get();
    w.RegisterTemplate(kBotTemplate, BuildBot);
    w.RegisterTemplate(kFollowNameTemplate, BuildFollowName);
    w.RegisterTemplate(kAddScoreTemplate, BuildAddScore);
    w.RegisterTemplate(kEffectTemplate, BuildEffect);
    RegisterHouse({"House1", {7, 5, 9}, 1.0f, {0.96f, 0.9f, 0.78f, 1}, {0.85f, 0.3f, 0.25f, 1}});
    RegisterHouse({"House2", {6, 4, 7}, 1.25f, {0.7f, 0.85f, 0.95f, 1}, {0.3f, 0.4f, 0.7f, 1}});
    RegisterHouse({"House3", {8, 7, 12}, 1.0f, {0.98f, 0.8f, 0.55f, 1}, {0.55f, 0.35f, 0.25f, 1}});
    RegisterHouse({"House4", {6, 4.5f, 6}, 1.1f, {0.85f, 0.95f, 0.8f, 1}, {0.25f, 0.6f, 0.4f, 1}});
}

}  // namespace pl::content
