// The "Showcase" scene. A road runs away from the camera between two rows of "Shop" houses; the
// player stands at the near end on the steer-by-drag controller, bots wander around it with
// floating name labels (follow mode FollowPointer), and the HUD pointers mark a vase and a
// beacon: the vase on screen with its distance, the beacon off screen with a border arrow, as
// are the bots that wander out of view. A row of the six primitive shapes, a lathe-turned vase
// and a pond of scrolling water stand on the road; the title bar is skinned and faded by the UI
// styling helpers, the hint below it blinks.
//
// Creation order is hook order: the game controller first (its first frame starts play), then
// the HUD manager, the characters and the spawner, then the director that names them.
#include "content/scenes/ShowcaseScene.h"

#include <cmath>
#include <memory>
#include <vector>

#include "Scripts/Main/A.h"
#include "Scripts/Other/Crt.h"
#include "Scripts/Other/Msh.h"
#include "Scripts/Other/Rnd.h"
#include "Scripts/Template/BotSpawner.h"
#include "Scripts/Template/Character.h"
#include "Scripts/Template/ForwardHouseSpawner.h"
#include "Scripts/Template/PlayerHoleIoController.h"
#include "Scripts/Template/PrimitiveShape.h"
#include "Scripts/Template/RotModel.h"
#include "Scripts/Template/TemplateGameController.h"
#include "Scripts/Template/Water.h"
#include "Scripts/UI/BlinkText.h"
#include "Scripts/UI/FlexibleUI.h"
#include "Scripts/UI/HWP.h"
#include "Scripts/UI/HWPManager.h"
#include "Scripts/UI/HWPRayHelper.h"
#include "Scripts/UI/LeaderBoardData.h"
#include "Scripts/UI/UIChange.h"
#include "content/templates/TemplateResources.h"
#include "engine/core/Camera.h"
#include "engine/core/World.h"
#include "engine/physics/Physics.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"

namespace pl::content {

namespace {

constexpr Vector3 kPlayerStart{0, 0, -6};

// Names every character once the scene runs, then every 1.5 s floats a score over one of them
// with a burst in its colour.
class ShowcaseDirector : public MB {
public:
    void Start() override {
        LeaderBoardData::SetDatas();
        LeaderBoardData::SetPlayerData("You");
        StartRoutine(Scores());
    }

private:
    Routine Scores() {
        while (true) {
            std::vector<Character*> live;
            for (const Ref<Character>& c : A::Characters())
                if (c && c->data) live.push_back(c.Get());
            if (!live.empty()) {
                Character* c = live[size_t(Rnd::Idx(int(live.size())))];
                c->AddScore(Vector3(0), Rnd::RngIn(1, 9), 1.4f);
                Crt::Effect(c->tf()->position() + Vector3(0, 1.2f, 0), c->data->col);
            }
            co_await Wait(1.5f);
        }
    }
};

std::shared_ptr<Material> Lit(Color c) {
    auto m = std::make_shared<Material>("Standard");
    m->color = c;
    return m;
}

SceneObject* Slab(const char* name, const Vector3& size, const Vector3& at, Color c) {
    SceneObject* o = SceneObject::Create(name);
    std::shared_ptr<Mesh> mesh;
    Msh::Box(mesh, size);
    o->transform()->SetPosition(at);
    MeshRenderer::Add(o, mesh, Lit(c));
    return o;
}

HWP* Mark(SceneObject* o, const char* text, Color c, float height) {
    HWP* h = o->AddComponent<HWP>();
    h->info->text = text;
    h->info->color = c;
    h->info->m_Icon = HudIcon();
    h->info->arrow.ArrowIcon = HudArrow();
    h->info->Offset = {0, height, 0};
    return h;
}

// The road, its markings and the grass around it.
void BuildGround() {
    Slab("Grass", {90, 0.2f, 170}, {0, -0.1f, 55}, {0.47f, 0.76f, 0.38f, 1});
    Slab("Road", {14, 0.04f, 170}, {0, 0.0f, 55}, {0.36f, 0.38f, 0.43f, 1});
    for (int i = 0; i < 26; ++i) Slab("Dash", {0.3f, 0.06f, 2.4f}, {0, 0.01f, -8.0f + 6.0f * float(i)}, {0.96f, 0.96f, 0.9f, 1});
    SceneObject* houses = SceneObject::Create("Houses");
    auto* spawner = houses->AddComponent<ForwardHouseSpawner>();
    spawner->roadWidth = 17;
    spawner->startZ = -14;
}

SceneObject* BuildPlayer() {
    SceneObject* o = SceneObject::Create("Player");
    o->transform()->SetPosition(kPlayerStart);
    o->AddComponent<Rigidbody>();
    o->AddComponent<BoxCollider>(Vector3(0, 1.1f, 0), Vector3(1.2f, 2.2f, 1.2f));
    o->AddComponent<Player>();
    o->AddComponent<PlayerHoleIoController>()->speed = 6;
    std::shared_ptr<Mesh> body, head, cap;
    Msh::Cone(body, 12, 0.58f, 0.48f, 1.5f, false);
    Msh::UvSphere(head, 12, 8, 0.45f, false);
    Msh::Cone(cap, 12, 0.5f, 0.5f, 0.22f, false);
    auto part = [&](const char* name, const std::shared_ptr<Mesh>& m, Color c, Vector3 at) {
        SceneObject* p = SceneObject::Create(name, o->transform());
        p->transform()->SetLocalPosition(at);
        MeshRenderer::Add(p, m, Lit(c));
    };
    part("Body", body, {0.2f, 0.45f, 0.95f, 1}, {0, 0.75f, 0});
    part("Head", head, {0.98f, 0.86f, 0.72f, 1}, {0, 1.95f, 0});
    part("Cap", cap, {0.95f, 0.95f, 0.98f, 1}, {0, 2.35f, 0});
    // The look-at ray that shows the marks set to appear only when seen.
    SceneObject* eyes = SceneObject::Create("Eyes", o->transform());
    eyes->transform()->SetLocalPosition({0, 1.2f, 0.7f});
    eyes->AddComponent<HWPRayHelper>()->DistanceCheck = 60;
    return o;
}

// One of each primitive, across the road.
void BuildShapes() {
    const PrimitiveShapeType types[] = {PrimitiveShapeType::Box,      PrimitiveShapeType::Cone,
                                        PrimitiveShapeType::Cylinder, PrimitiveShapeType::UvSphere,
                                        PrimitiveShapeType::IcoSphere, PrimitiveShapeType::Torus};
    const Color cols[] = {{0.95f, 0.35f, 0.3f, 1}, {1.0f, 0.65f, 0.2f, 1}, {0.98f, 0.88f, 0.25f, 1},
                          {0.35f, 0.8f, 0.45f, 1}, {0.3f, 0.65f, 0.98f, 1}, {0.7f, 0.45f, 0.95f, 1}};
    for (int i = 0; i < 6; ++i) {
        SceneObject* o = SceneObject::Create(ToString(types[i]));
        o->transform()->SetPosition({-6.25f + 2.5f * float(i), 0, 12});
        MeshRenderer::Add(o, nullptr, Lit(cols[i]));
        o->AddComponent<BoxCollider>(Vector3(0, 1, 0), Vector3(1.8f));
        auto* s = o->AddComponent<PrimitiveShape>();
        s->type = types[i];
        s->isVertexNormal = false;
        s->t = Tf(Vector3(0, 1, 0), Vector3(0), Vector3(1.8f));
        if (types[i] == PrimitiveShapeType::Torus) {
            s->torusMinorRadius = 0.16f;
            s->t = Tf(Vector3(0, 1, 0), Vector3(-60, 0, 0), Vector3(2));
        }
    }
}

void BuildVase() {
    SceneObject* o = SceneObject::Create("Vase");
    o->transform()->SetPosition({5, 0, -0.5f});
    MeshRenderer::Add(o, nullptr, Lit({0.86f, 0.48f, 0.3f, 1}));
    auto* lathe = o->AddComponent<RotModel>();
    lathe->n = 14;
    lathe->points = {{-0.5f, 0}, {-0.8f, 0.45f}, {-0.85f, 1.0f}, {-0.55f, 1.6f}, {-0.38f, 2.0f}, {-0.55f, 2.4f}};
    lathe->UpdateMesh();  // the authoring step that turns the outline
    Mark(o, "Vase", {1, 0.82f, 0.35f, 1}, 2.8f)->info->isPalpitin = false;  // steady; the others pulse
}

void BuildWater() {
    SceneObject* o = SceneObject::Create("Pond");
    o->transform()->SetPosition({-3.8f, 0.04f, 2});
    std::shared_ptr<Mesh> mesh;
    const float w = 2.6f, d = 3.6f;
    Msh::VsTsUv(mesh, {{-w, 0, -d}, {-w, 0, d}, {w, 0, -d}, {w, 0, d}}, {0, 1, 2, 2, 1, 3},
                {{0, 0}, {0, 1}, {1, 0}, {1, 1}});
    auto tex = Texture2D::Solid(32, 32, Color::White());
    tex->name = "Waves";
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            const float wave = 0.5f + 0.5f * std::sin((float(x) + 4.0f * std::sin(float(y) * 0.39f)) * 0.39f);
            tex->SetPixel(x, y, {0.22f + 0.18f * wave, 0.55f + 0.2f * wave, 0.9f + 0.08f * wave, 1});
        }
    auto mat = Lit(Color::White());
    mat->mainTexture = tex;
    mat->mainTextureScale = {2, 3};
    mat->flatShading = false;
    MeshRenderer::Add(o, mesh, mat);
    o->AddComponent<Water>()->SpeedX = 0.08f;
}

void BuildBeaconAndGoal() {
    // Off to the right, out of view: its mark shows as an arrow at the border.
    SceneObject* beacon = SceneObject::Create("Beacon");
    beacon->transform()->SetPosition({40, 0, 62});
    MeshRenderer::Add(beacon, nullptr, Lit({0.3f, 0.9f, 0.95f, 1}));
    auto* s = beacon->AddComponent<PrimitiveShape>();
    s->type = PrimitiveShapeType::Cylinder;
    s->t = Tf(Vector3(0, 3, 0), Vector3(0), Vector3(1, 6, 1));
    Mark(beacon, "Beacon", {0.35f, 0.95f, 1, 1}, 6.5f);

    // Straight ahead of the player: shown only while the player's look-at ray meets it.
    SceneObject* goal = SceneObject::Create("Goal");
    goal->transform()->SetPosition({0, 0, 31});
    MeshRenderer::Add(goal, nullptr, Lit({0.98f, 0.98f, 0.98f, 1}));
    goal->AddComponent<BoxCollider>(Vector3(0, 2, 0), Vector3(3, 4, 1));
    auto* g = goal->AddComponent<PrimitiveShape>();
    g->boxSize = {3, 4, 0.4f};
    g->t = Tf(Vector3(0, 2, 0));
    HWP* goalMark = Mark(goal, "Goal", {0.55f, 1, 0.4f, 1}, 4.6f);
    goalMark->info->ShowDynamically = true;
    goalMark->info->isPalpitin = false;
}

void BuildCanvas() {
    SceneObject* canvas = SceneObject::Create("Canvas");
    canvas->AddComponent<Canvas>();
    canvas->AddComponent<CanvasScaler>();

    auto skin = std::make_shared<FlexibleUIData>();
    skin->colors = {{0.1f, 0.12f, 0.2f, 0.8f}, {1, 0.93f, 0.55f, 1}, {1, 1, 1, 1}};
    skin->fonts = {Font::Default()};

    SceneObject* bar = SceneObject::Create("TitleBar", canvas->transform());
    RectTransform* rt = RectTransform::Of(bar);
    rt->SetAnchors({0, 1}, {1, 1});
    rt->SetPivot({0.5f, 1});
    rt->SetSizeDelta({0, 190});
    rt->SetAnchoredPosition({0, 0});
    bar->AddComponent<Image>()->raycastTarget = false;
    auto* barSkin = bar->AddComponent<FlexibleUIType>();
    barSkin->skinData = skin;

    SceneObject* title = SceneObject::Create("Title", bar->transform());
    RectTransform::Of(title)->Stretch();
    auto* text = title->AddComponent<Text>();
    text->text = "Template modes";
    text->fontSize = 84;
    text->alignment = TextAnchor::MiddleCenter;
    text->raycastTarget = false;
    auto* titleSkin = title->AddComponent<FlexibleUIType>();
    titleSkin->skinData = skin;
    titleSkin->type = FlexibleUIType::UIType::Text;
    titleSkin->colorIdx = 1;

    // The bar and its title fade as one group.
    auto* group = bar->AddComponent<UIChange>();
    group->Alpha();  // the authoring step that records the group
    group->alpha = 0.92f;

    SceneObject* hint = SceneObject::Create("Hint", canvas->transform());
    RectTransform* hr = RectTransform::Of(hint);
    hr->SetAnchors({0, 0}, {1, 0});
    hr->SetPivot({0.5f, 0});
    hr->SetSizeDelta({0, 140});
    hr->SetAnchoredPosition({0, 40});
    auto* hintText = hint->AddComponent<Text>();
    hintText->text = "Drag to steer";
    hintText->fontSize = 64;
    hintText->alignment = TextAnchor::MiddleCenter;
    hintText->raycastTarget = false;
    auto* hintSkin = hint->AddComponent<FlexibleUIType>();
    hintSkin->skinData = skin;
    hintSkin->type = FlexibleUIType::UIType::Text;
    hintSkin->colorIdx = 2;
    hint->AddComponent<BlinkText>()->duration = 2.5f;
}

void BuildShowcase() {
    Rnd::Seed(7);  // the same walk and names on every run, so the scene can be compared by eye
    SceneObject* cam = SceneObject::Create("Main Camera");
    cam->tag = "MainCamera";
    cam->transform()->SetPosition({0, 17, -24});
    cam->transform()->LookAt({0, 0, 8});
    auto* camera = cam->AddComponent<Camera>();
    camera->fieldOfView = 55;
    camera->backgroundColor = {0.55f, 0.78f, 0.95f, 1};

    auto* gc = SceneObject::Create("GameController")->AddComponent<TemplateGameController>();
    gc->followType = FollowType::FollowPointer;
    gc->showFollowLive = 10;  // every character keeps its border arrow
    gc->isNameUppercase = true;

    BuildGround();
    SceneObject* player = BuildPlayer();

    auto* hud = SceneObject::Create("HudManager")->AddComponent<HWPManager>();
    hud->LocalPlayer = player->transform();
    hud->TextStyle.richText = true;
    hud->TextStyle.normal.textColor = Color::White();
    hud->TextStyle.alignment = TextAnchor::MiddleCenter;
    hud->offScreenArrowDis = 6;
    hud->offScreenNameDis = 70;

    // Bots standing in the scene (two of them out of view), then the spawner, which lists them
    // after the player and adds one bot of its own at the origin.
    const Template bot = World::Get().LoadTemplate(kBotTemplate);
    const Vector3 spots[] = {{-4, 0, 7}, {3.5f, 0, 19}, {-34, 0, 34}, {6, 0, -40}};
    for (const Vector3& p : spots) Instantiate(bot, p, EulerToQuat({0, Rnd::Ang(), 0}));
    SceneObject* spawner = SceneObject::Create("BotSpawner");
    spawner->AddComponent<BotSpawner>()->n = 1;

    BuildShapes();
    BuildVase();
    BuildWater();
    BuildBeaconAndGoal();
    BuildCanvas();
    SceneObject::Create("ShowcaseDirector")->AddComponent<ShowcaseDirector>();
}

}  // namespace

void RegisterShowcaseScene() {
    RegisterTemplateResources();
    World::Get().RegisterScene("Showcase", BuildShowcase);
}

}  // namespace pl::content
