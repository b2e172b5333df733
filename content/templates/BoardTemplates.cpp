// The board's templates, built in code with the library's mesh generators: flat-shaded boxes
// and cones in bright colours, numbers lying flat, a dotted path line with an arrow head.
//
// Shapes the game code relies on:
//   cell   trigger box tagged "CellRoad" on layer "Cell"; child 0 "Visual" holds the ground
//          markings (groundLines 0 straight, 1 edge, 2 corner), the obstacle model and the
//          index label (shown only with the developer switch); a space becomes child 1. Scale 1.5: 3.4 local units make one 5.1 cell.
//   space  Park with its number label (under a holder that lays it flat, so the label's own
//          rotation can flip it), highlight, colour marking, outline sprite, success effect.
//   gate   Animator "Gate" (trigger "Open") swinging its arm.
//   line   dotted LineRenderer; its first child is the arrow head.
#include "content/templates/BoardTemplates.h"
#include "content/Animators.h"
#include "content/templates/TemplateKit.h"
#include "content/GameLayers.h"

#include <memory>

#include "Scripts/Main/Cell.h"
#include "Scripts/Main/Grid.h"
#include "Scripts/Main/Level.h"
#include "Scripts/Main/LevelSpawner.h"
#include "Scripts/Main/Park.h"
#include "Scripts/Other/Msh.h"
#include "content/LevelFile.h"
#include "engine/core/World.h"
#include "engine/physics/Physics.h"
#include "engine/platform/DevSwitch.h"
#include "engine/render/Animator.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextMesh.h"

namespace pl::content {

namespace {

// ---------------------------------------------------------------------------------------------
// shared meshes and materials (made once, shared by every instance)

struct Look {
    std::shared_ptr<Mesh> road, dash, edge, edgeAcross, cone, coneBand, coneBase, marking, glow, post, bar, arrow;
    std::shared_ptr<Sprite> outline;
    std::shared_ptr<Material> asphalt, paint, orange, white, glowMat, sidewalk, grass, red, arrowMat;
    Look();
};

// The pieces lying on the board leave out their bottom faces (TemplateKit.h, Facing); the gate's
// keep theirs, as its arm swings up. A road keeps only its top and its near side (-z), which
// shows at the entry, where the sidewalk leaves a gap: the roads tile the board at one height,
// so a side facing the camera across the board lies under the next road's top, the sides along
// the board's edges face away from it, and so do the far ones (+z).
constexpr BoxRow<Look> kBoxes[] = {
    {&Look::road, {3.4f, 0.1f, 3.4f}, kDown | kPlusX | kMinusX | kPlusZ},
    {&Look::dash, {0.12f, 0.02f, 1.4f}, kDown},
    {&Look::edge, {0.14f, 0.02f, 3.4f}, kDown},
    {&Look::edgeAcross, {3.4f, 0.02f, 0.14f}, kDown},
    {&Look::coneBase, {1.6f, 0.15f, 1.6f}, kDown},
    {&Look::marking, {3.1f, 0.04f, 3.1f}, kDown},
    {&Look::glow, {3.3f, 0.03f, 3.3f}},
    {&Look::post, {0.5f, 1.8f, 0.5f}},
    {&Look::bar, {4.6f, 0.28f, 0.28f}},
};
constexpr MatRow<Look> kMats[] = {
    {&Look::asphalt, {0.36f, 0.38f, 0.43f, 1}},
    {&Look::paint, {0.96f, 0.96f, 0.92f, 1}},
    {&Look::orange, {1.0f, 0.5f, 0.12f, 1}},
    {&Look::white, {1, 1, 1, 1}},
    {&Look::glowMat, {1, 1, 0.75f, 0.45f}, "Sprites/Default"},
    {&Look::sidewalk, {0.78f, 0.8f, 0.84f, 1}},
    {&Look::grass, {0.45f, 0.78f, 0.38f, 1}},
    {&Look::red, {0.92f, 0.22f, 0.2f, 1}},
    {&Look::arrowMat, {1, 1, 1, 1}, "Unlit/Color"},
};

Look::Look() {
    MakeLook(*this, kBoxes, kMats);
    Msh::Cone(cone, 10, 0.7f, 0.12f, 2.0f, false);
    Msh::Cone(coneBand, 10, 0.5f, 0.4f, 0.35f, false);
    cone = WithoutFaces(cone, kDown);
    coneBand = WithoutFaces(coneBand, kDown);
    // The arrow head lies in its x-y plane with the tip along -y: turned by pitch -90 it
    // lies flat and points along its yaw. Both windings, so it shows from either side.
    Msh::VsTsRn2(arrow, {{0, -1.3f, 0}, {0.9f, 0.5f, 0}, {-0.9f, 0.5f, 0}}, {0, 1, 2, 0, 2, 1});
    // The outline: a square ring on a small texture.
    constexpr int n = 64, border = 5;
    auto tex = Texture2D::Solid(n, n, Color::Clear());
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x)
            if (x < border || y < border || x >= n - border || y >= n - border) tex->SetPixel(x, y, Color::White());
    tex->name = "SpaceOutline";
    outline = Sprite::Create(tex, "SpaceOutline");
    outline->pixelsPerUnit = float(n) / 3.2f;
}

const Look& L() {
    static const Look look;
    return look;
}

ParticleSystem* Burst(SceneObject* o, int count, float speed, float size, bool loop) {
    auto* ps = o->AddComponent<ParticleSystem>();
    ps->burstCount = count;
    ps->startSpeed = speed;
    ps->startSize = size;
    ps->loop = loop;
    ps->duration = loop ? 1.2f : 1.0f;
    ps->rateOverTime = loop ? 6.0f : 0.0f;
    ps->shapeAngle = 25;
    ps->shapeRadius = 1.2f;
    o->AddComponent<ParticleSystemRenderer>();
    return ps;
}

// ---------------------------------------------------------------------------------------------
// the templates

SceneObject* BuildCell() {
    SceneObject* root = SceneObject::Create("Cell");
    root->tag = "CellRoad";
    root->SetLayer(GameLayers::Cell);
    root->transform()->SetLocalScale(Vector3(kCellScale));
    root->AddComponent<BoxCollider>(Vector3(0, 0, 0), Vector3(3.3f, 1.5f, 3.3f), true);
    Cell* cell = root->AddComponent<Cell>();

    SceneObject* visual = SceneObject::Create("Visual", root->transform());
    Piece("Road", visual->transform(), L().road, L().asphalt, {0, -0.06f, 0});
    SceneObject* straight = Piece("Straight", visual->transform(), L().dash, L().paint, {0, 0.0f, 0});
    // The edge and corner pieces turn about the cell's centre, their stripes sit at its rim.
    SceneObject* edge = SceneObject::Create("Edge", visual->transform());
    Piece("Stripe", edge->transform(), L().edge, L().paint, {1.55f, 0, 0});
    edge->SetActive(false);
    SceneObject* corner = SceneObject::Create("Corner", visual->transform());
    Piece("Side", corner->transform(), L().edge, L().paint, {1.55f, 0, 0});
    Piece("Bottom", corner->transform(), L().edgeAcross, L().paint, {0, 0, -1.55f});
    corner->SetActive(false);

    SceneObject* obstacle = SceneObject::Create("Obstacle", visual->transform());
    obstacle->tag = "Obstacle";
    obstacle->AddComponent<BoxCollider>(Vector3(0, 0, 0), Vector3(2.4f, 2.0f, 2.4f), true);
    Piece("Base", obstacle->transform(), L().coneBase, L().orange, {0, 0.02f, 0});
    Piece("Cone", obstacle->transform(), L().cone, L().orange, {0, 1.05f, 0});
    Piece("Band", obstacle->transform(), L().coneBand, L().white, {0, 1.1f, 0});
    obstacle->SetActive(false);

    SceneObject* labelHolder = SceneObject::Create("Label", visual->transform());
    labelHolder->transform()->SetLocalPosition({-1.25f, 0.03f, -1.25f});
    labelHolder->transform()->SetLocalEulerAngles({90, 0, 0});
    SceneObject* label = SceneObject::Create("Index", labelHolder->transform());
    auto* txt = label->AddComponent<TextMesh>();
    txt->characterSize = 0.45f;
    txt->color = {1, 1, 1, 0.35f};
    labelHolder->SetActive(DevSwitch::On());  // a development aid: players never see indices

    cell->groundLines = {straight, edge, corner};
    cell->obstGO = obstacle;
    cell->txt = txt;
    return root;
}

SceneObject* BuildSpace() {
    SceneObject* root = SceneObject::Create("Space");
    Park* park = root->AddComponent<Park>();

    // The space sits 0.5 forward of its cell's centre; its pieces sit back on the centre.
    SceneObject* colour = Piece("Colour", root->transform(), L().marking, L().white, {0, -0.17f, -0.5f});
    SceneObject* outline = SceneObject::Create("Outline", root->transform());
    outline->transform()->SetLocalPosition({0, -0.12f, -0.5f});
    outline->transform()->SetLocalEulerAngles({90, 0, 0});
    auto* sprite = outline->AddComponent<SpriteRenderer>();
    sprite->sprite = L().outline;
    sprite->SetMaterial(Mat({1, 1, 1, 1}, "Sprites/Default"));

    SceneObject* highlight = Piece("Highlight", root->transform(), L().glow, L().glowMat, {0, -0.1f, -0.5f});
    AddAnimator(highlight, "TutorialHand");  // a gentle pulse while shown
    Burst(highlight, 0, 1.2f, 0.25f, true)->startColor = {1, 1, 0.7f, 0.8f};
    highlight->SetActive(false);

    SceneObject* holder = SceneObject::Create("LabelHolder", root->transform());
    holder->transform()->SetLocalPosition({0, -0.08f, -0.5f});
    holder->transform()->SetLocalEulerAngles({90, 0, 0});
    SceneObject* number = SceneObject::Create("Number", holder->transform());
    auto* txt = number->AddComponent<TextMesh>();
    txt->characterSize = 1.6f;
    txt->color = {1, 1, 1, 1};

    SceneObject* success = SceneObject::Create("Success", root->transform());
    success->transform()->SetLocalPosition({0, 0.1f, -0.5f});
    ParticleSystem* ps = Burst(success, 24, 4.0f, 0.45f, false);
    success->SetActive(false);

    park->idTxt = txt;
    park->goPs = highlight;
    park->colorGo = colour;
    park->colorSprite = sprite;
    park->successPs = ps;
    return root;
}

SceneObject* BuildGate() {
    SceneObject* root = SceneObject::Create("Gate");
    Piece("Post", root->transform(), L().post, L().white, {0, 0.9f, 0});
    SceneObject* arm = SceneObject::Create("Arm", root->transform());
    arm->transform()->SetLocalPosition({0, 1.4f, 0});
    Piece("Bar", arm->transform(), L().bar, L().red, {2.45f, 0, 0});
    auto* anim = AddAnimator(root, "Gate");
    anim->target = "Arm";
    return root;
}

SceneObject* BuildPathLine() {
    SceneObject* root = SceneObject::Create("PathLine");
    auto* line = root->AddComponent<LineRenderer>();
    line->useWorldSpace = true;
    line->dotted = true;
    line->startWidth = line->endWidth = 0.55f;
    line->dotSpacing = 2.0f;
    line->dotSize = 1.0f;
    line->alignment = LineAlignment::View;
    line->SetMaterial(Mat({1, 1, 1, 0.95f}, "Sprites/Default"));
    SceneObject* arrow = Piece("Arrow", root->transform(), L().arrow, L().arrowMat, {0, 0, 0});
    arrow->transform()->SetLocalEulerAngles({-90, 0, 0});
    return root;
}

void GroundStrip(Transform* parent, const char* name, const Vector3& center, const Vector3& size) {
    SceneObject* o = SceneObject::Create(name, parent);
    o->tag = "Ground";
    o->SetLayer(GameLayers::Ground);
    o->transform()->SetLocalPosition(center);
    // The collider stands across the cells' height, so rays from cell centres meet it.
    o->AddComponent<BoxCollider>(Vector3(0, 0, 0), Vector3(size.x, 2.0f, size.z), false);
    SceneObject* slab = SceneObject::Create("Slab", o->transform());
    slab->transform()->SetLocalPosition({0, -0.05f, 0});
    MeshRenderer::Add(slab, WithoutFaces(BoxMesh({size.x, 0.3f, size.z}), kDown), L().sidewalk);
}

}  // namespace

void RegisterBoardTemplates() {
    GameLayers::SetUp();
    World& w = World::Get();
    w.RegisterTemplate(kCellTemplate, BuildCell);
    w.RegisterTemplate(kSpaceTemplate, BuildSpace);
    w.RegisterTemplate(kGateTemplate, BuildGate);
    w.RegisterTemplate(kPathLineTemplate, BuildPathLine);
}

std::vector<Color> LotColours() {
    // Entry 0 and the numbers 1 to 24; 13 on are deeper or paler shades of the first twelve,
    // for the levels with more cars than hues (their numbers tell them apart).
    static constexpr int kRgb[25][3] = {{158, 158, 158}, {244, 67, 54},  {33, 150, 243}, {255, 214, 0},
                                        {76, 175, 80},   {255, 152, 0},  {156, 39, 176}, {0, 188, 212},
                                        {236, 64, 122},  {139, 195, 74}, {121, 85, 72},  {0, 150, 136},
                                        {63, 81, 181},   {183, 28, 28},  {13, 71, 161},  {255, 241, 118},
                                        {27, 94, 32},    {230, 81, 0},   {206, 147, 216}, {0, 96, 100},
                                        {136, 14, 79},   {51, 105, 30},  {188, 170, 164}, {128, 203, 196},
                                        {26, 35, 126}};
    std::vector<Color> cols;
    for (const auto& c : kRgb) cols.emplace_back(float(c[0]) / 255.0f, float(c[1]) / 255.0f, float(c[2]) / 255.0f, 1.0f);
    return cols;
}

void BuildSurroundings(SceneObject* root, const LevelData& level, Grid* grid, Level* lvl) {
    const float s = kCellSize;
    const float w = float(level.columns) * s, d = float(level.rows) * s;
    constexpr float g = 4.0f;  // sidewalk width

    SceneObject* ground = SceneObject::Create("Ground", root->transform());
    GroundStrip(ground->transform(), "Top", {0, 0, d / 2 + g / 2}, {w + 2 * g, 0, g});
    GroundStrip(ground->transform(), "Left", {-w / 2 - g / 2, 0, -g / 2}, {g, 0, d + g});
    GroundStrip(ground->transform(), "Right", {w / 2 + g / 2, 0, -g / 2}, {g, 0, d + g});
    // The bottom one leaves the entry column open: the queue drives in there.
    if (level.columns > 1)
        GroundStrip(ground->transform(), "Bottom", {-s / 2, 0, -d / 2 - g / 2}, {w - s, 0, g});
    // The lawn runs 80 beyond the board on every side, in four boxes around it: the cells'
    // roads cover the board whole, and a software rasteriser would fill the lawn under them.
    // Made after the sidewalks, so that it is drawn after them and its pixels under them fail
    // the depth test before they are shaded.
    SceneObject* lawn = SceneObject::Create("Lawn", ground->transform());
    lawn->transform()->SetLocalPosition({0, -0.35f, 0});
    constexpr float m = 80;
    const struct {
        Vector3 at, size;
    } pieces[4] = {{{0, 0, -(d + m) / 2}, {w + 2 * m, 0.2f, m}},
                   {{0, 0, (d + m) / 2}, {w + 2 * m, 0.2f, m}},
                   {{-(w + m) / 2, 0, 0}, {m, 0.2f, d}},
                   {{(w + m) / 2, 0, 0}, {m, 0.2f, d}}};
    std::vector<Vector3> vs;
    std::vector<int> ts;
    for (const auto& p : pieces) {
        const std::shared_ptr<Mesh> box = WithoutFaces(BoxMesh(p.size), kDown);
        const int first = int(vs.size());
        for (const Vector3& v : box->vertices()) vs.push_back(v + p.at);
        for (int t : box->triangles()) ts.push_back(first + t);
    }
    std::shared_ptr<Mesh> grass;
    Msh::VsTs(grass, vs, ts);
    MeshRenderer::Add(lawn, grass, L().grass);

    const Vector3 entry = CellPosition(level, level.entryCell());
    SceneObject* gate = Instantiate(World::Get().LoadTemplate(kGateTemplate), root->transform());
    if (gate) gate->transform()->SetLocalPosition(entry + Vector3(-s / 2 + 0.3f, 0, -s / 2 - 0.6f));
    grid->enterDoor = gate;

    SceneObject* enter = SceneObject::Create("EnterPoint", root->transform());
    enter->transform()->SetLocalPosition(EnterPointPosition(level));
    lvl->enterPoint = enter;
}

void SetUpLevelSpawner(LevelSpawner& spawner) {
    spawner.levels = LevelTemplates();
    spawner.linePf = World::Get().LoadTemplate(kPathLineTemplate);
    spawner.cols = LotColours();
}

}  // namespace pl::content
