// The car and the coin, built in code with the library's mesh generators: a flat-shaded body in
// the lot colour (tinted by CarChild at its first frame), a white cabin, dark wheels, lamps and
// exhaust smoke, the number lying flat on the roof, a selection ring, a driver and the effects.
//
// The physics set-up (all of it relies on the car's kinematic rigid body on its root: colliders
// under one rigid body never pair, so a car's own sensors never report its own body):
//
//   collider        object            layer           trigger  meets
//   body            root, tag "Car"   Ignore Raycast  no       cells, sensors, obstacles
//   tap target      child 0 CarChild  Car             no       cells only
//   model box       modelParent       Car             no       cells only (ignored by them)
//   four sensors    PumpSensors/*     Sensor          yes      car bodies only
//
// So a car's body entering another car's sensor is reported to the entering car (its body's
// object carries Car) with the sensor as the other collider, and to the sensor's car with the
// body (tag "Car") as the other one, which only its exit handler reads. The body sits on
// "Ignore Raycast" so that neither taps (layers Car and Cell) nor the cells' backward probes
// (the default mask) ever stop at it; the tap target is what a tap hits. The tap target never
// meets a sensor, so a car gets one sensor contact per meeting, not two. Every collider of the
// car starts 0.3 above its origin (the ground), so the cells' probes along the ground pass
// beneath parked and standing cars.
#include "content/templates/CarTemplate.h"
#include "content/Animators.h"
#include "content/templates/TemplateKit.h"
#include "content/GameLayers.h"

#include <cmath>
#include <memory>

#include "Scripts/Main/Car.h"
#include "Scripts/Main/CarChild.h"
#include "Scripts/Main/Coin.h"
#include "Scripts/Main/Driver.h"
#include "Scripts/Other/Msh.h"
#include "content/LevelFile.h"
#include "engine/core/World.h"
#include "engine/physics/Physics.h"
#include "engine/render/Animator.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextMesh.h"

namespace pl::content {

namespace {

// Sizes in world units; a board cell is 5.1 across.
constexpr Vector3 kBodyCenter{0, 0.9f, 0}, kBodySize{2.2f, 1.2f, 3.8f};
constexpr Vector3 kTapCenter{0, 1.3f, 0}, kTapSize{2.6f, 2.0f, 4.4f};
constexpr Vector3 kModelBoxCenter{0, 0.9f, 0}, kModelBoxSize{2.0f, 1.0f, 3.6f};
// Thin slabs just outside the body: cars on neighbouring cells (5.1 apart) never touch, a car
// driving into another meets it 0.7 after leaving its cell's centre.
constexpr float kSensorHeight = 0.8f;
constexpr Vector3 kFrontCenter{0, 0.9f, 2.25f}, kFrontSize{1.8f, kSensorHeight, 0.7f};
constexpr Vector3 kSideCenter{1.35f, 0.9f, 0}, kSideSize{0.5f, kSensorHeight, 3.0f};

// A wheel: a 12-sided disc of radius r and width w around its y axis, as Msh::Cone builds it,
// but only the faces the board's camera can see once the wheel stands on its side (turned
// 90 degrees about z, so the disc's -y face points away from the car): the outer face and the
// tread except its two lowest faces. The inner face looks into the body and the lowest faces
// point more than 60 degrees below the horizon, and the camera always looks down from more
// than 50 degrees above it, so neither was ever drawn (they were culled or hidden), yet each
// cost its vertices on a software rasteriser's one vertex thread.
std::shared_ptr<Mesh> WheelMesh(float r, float w) {
    constexpr int n = 12;
    constexpr float kDegRad = 0.017453292f;
    const float h = w / 2;
    auto at = [&](int i, float y) {
        const float ang = 360.0f / float(n) * float(i % n) * kDegRad;
        return Vector3(std::cos(ang) * r, y, std::sin(ang) * r);
    };
    std::vector<Vector3> vs;
    for (int i = 0; i < n; ++i) {
        // The face between corners i and i + 1 faces the middle angle; its height on the
        // standing wheel is that angle's cosine.
        const float mid = (360.0f / float(n) * (float(i) + 0.5f)) * kDegRad;
        if (std::cos(mid) < -0.866f) continue;
        for (const Vector3& v : {at(i, -h), at(i, h), at(i + 1, -h), at(i + 1, -h), at(i, h), at(i + 1, h)}) vs.push_back(v);
    }
    for (int k = 1; k <= n - 2; ++k)
        for (const Vector3& v : {at(0, -h), at(k, -h), at(k + 1, -h)}) vs.push_back(v);
    std::vector<int> ts(vs.size());
    for (size_t i = 0; i < ts.size(); ++i) ts[i] = int(i);
    std::shared_ptr<Mesh> m;
    Msh::VsTsUvRn2(m, vs, ts, std::vector<Vector2>(vs.size(), Vector2(0)));
    return m;
}

struct Look {
    std::shared_ptr<Mesh> body, cabin, lamp, glow, shadow, wheel, ring, head, torso, coin;
    std::shared_ptr<Material> bodyMat, cabinMat, tyre, lampMat, glowMat, shadowMat, ringMat, skin, shirt, gold;
    Look();
};

// Bottom faces are left out (TemplateKit.h, Facing), and the lamps' back faces, which lie inside
// the body. The body keeps all six: its outline's normals are welded over them.
constexpr BoxRow<Look> kBoxes[] = {
    {&Look::body, {2.4f, 0.9f, 4.2f}}, {&Look::cabin, {2.0f, 0.75f, 2.2f}, kDown},
    {&Look::lamp, {0.5f, 0.25f, 0.12f}, kDown | kMinusZ}, {&Look::glow, {0.7f, 0.4f, 0.05f}},
    {&Look::shadow, {2.8f, 0.02f, 4.6f}},
};
constexpr MatRow<Look> kMats[] = {
    {&Look::bodyMat, {1, 1, 1, 1}},
    {&Look::cabinMat, {0.2f, 0.23f, 0.3f, 1}},  // dark glass: the white number reads on it
    {&Look::tyre, {0.15f, 0.15f, 0.17f, 1}},
    {&Look::lampMat, {1, 0.95f, 0.6f, 1}},
    {&Look::glowMat, {1, 0.95f, 0.55f, 0.5f}, "Sprites/Default"},
    {&Look::shadowMat, {0, 0, 0, 0.25f}, "Sprites/Default"},
    {&Look::ringMat, {1, 1, 1, 1}, "Unlit/Color"},
    {&Look::skin, {1, 0.8f, 0.62f, 1}},
    {&Look::shirt, {1, 1, 1, 1}},
    {&Look::gold, {1, 0.8f, 0.15f, 1}},
};

Look::Look() {
    MakeLook(*this, kBoxes, kMats);
    wheel = WheelMesh(0.45f, 0.35f);
    Msh::Torus(ring, 32, 6, 3.0f, 0.12f, false);
    Msh::UvSphere(head, 10, 6, 0.3f, false);
    Msh::Cone(torso, 8, 0.32f, 0.26f, 0.8f, false);
    Msh::Cone(coin, 16, 0.6f, 0.6f, 0.15f, false);
    // An outline makes a car stand out on the asphalt; it goes when the car parks.
    bodyMat->SetFloat("_OutlineWidth", 2);
    bodyMat->SetColor("_OutlineColor", {0.1f, 0.1f, 0.12f, 1});
}

const Look& L() {
    static const Look look;
    return look;
}

ParticleSystem* Effect(const char* name, Transform* parent, const Vector3& localPos, Color col, int count,
                       float speed, float size) {
    SceneObject* o = SceneObject::Create(name, parent);
    o->transform()->SetLocalPosition(localPos);
    auto* ps = o->AddComponent<ParticleSystem>();
    ps->playOnAwake = false;
    ps->startColor = col;
    ps->burstCount = count;
    ps->startSpeed = speed;
    ps->startSize = size;
    ps->duration = 0.8f;
    ps->startLifetime = 0.7f;
    o->AddComponent<ParticleSystemRenderer>();
    return ps;
}

void Sensor(Transform* parent, const char* tag, const Vector3& center, const Vector3& size) {
    SceneObject* o = SceneObject::Create(tag, parent);
    o->tag = tag;
    o->SetLayer(GameLayers::Sensor);
    o->AddComponent<BoxCollider>(center, size, true);
}

}  // namespace

SceneObject* BuildCar() {
    const Look& look = L();

    SceneObject* root = SceneObject::Create("Car");
    root->tag = "Car";
    root->SetLayer(Layers::IgnoreRaycast);
    Car* car = root->AddComponent<Car>();
    root->AddComponent<BoxCollider>(kBodyCenter, kBodySize, false);
    auto* rb = root->AddComponent<Rigidbody>();
    rb->isKinematic = true;
    rb->useGravity = false;

    // 0: the tap target, with the car's shadow as its first child (shown at its first frame).
    SceneObject* tap = SceneObject::Create("CarChild", root->transform());
    tap->tag = "CarChild";
    tap->SetLayer(GameLayers::Car);
    tap->AddComponent<CarChild>();
    tap->AddComponent<BoxCollider>(kTapCenter, kTapSize, false);
    Piece("Shadow", tap->transform(), look.shadow, look.shadowMat, {0.15f, 0.03f, -0.15f})->SetActive(false);

    // 1: the model.
    SceneObject* model = SceneObject::Create("Model", root->transform());
    model->SetLayer(GameLayers::Car);
    model->AddComponent<BoxCollider>(kModelBoxCenter, kModelBoxSize, false);
    SceneObject* body = Piece("Body", model->transform(), look.body, look.bodyMat, {0, 0.8f, 0});
    SceneObject* parked = Piece("ParkedBody", model->transform(), look.body, look.bodyMat, {0, 0.75f, 0});
    parked->SetActive(false);
    Piece("Cabin", model->transform(), look.cabin, look.cabinMat, {0, 1.62f, -0.2f});
    for (int i = 0; i < 4; ++i) {
        const float x = i % 2 ? 1.15f : -1.15f, z = i < 2 ? 1.35f : -1.35f;
        SceneObject* w = Piece("Wheel", model->transform(), look.wheel, look.tyre, {x, 0.45f, z});
        // Its outer face outwards: the left wheels are the right ones turned about y.
        w->transform()->SetLocalEulerAngles({0, x < 0 ? 180.0f : 0.0f, 90});
    }
    std::vector<Ref<SceneObject>> lights;
    for (float x : {-0.75f, 0.75f}) {
        SceneObject* lamp = Piece(x < 0 ? "LightL" : "LightR", model->transform(), look.lamp, look.lampMat, {x, 0.9f, 2.12f});
        Piece("Glow", lamp->transform(), look.glow, look.glowMat, {0, 0, 0.1f});
        lights.push_back(lamp);
    }
    ParticleSystem* smoke = Effect("Smoke", model->transform(), {0.7f, 0.5f, -2.2f}, {0.85f, 0.85f, 0.9f, 0.7f}, 0, 0.6f, 0.35f);
    smoke->playOnAwake = true;
    smoke->loop = true;
    smoke->rateOverTime = 5;
    smoke->shapeAngle = 15;
    smoke->gravityModifier = -0.1f;
    smoke->transform()->SetLocalEulerAngles({-70, 0, 0});
    lights.push_back(smoke->gameObject());

    // 2: the four contact sensors.
    SceneObject* sensors = SceneObject::Create("PumpSensors", root->transform());
    Sensor(sensors->transform(), "Front", kFrontCenter, kFrontSize);
    Sensor(sensors->transform(), "Back", {kFrontCenter.x, kFrontCenter.y, -kFrontCenter.z}, kFrontSize);
    Sensor(sensors->transform(), "Left", {-kSideCenter.x, kSideCenter.y, kSideCenter.z}, kSideSize);
    Sensor(sensors->transform(), "Right", kSideCenter, kSideSize);

    // 3: the emote holder: waiting, parked, upset, (hidden on parking), was hit.
    SceneObject* emotes = SceneObject::Create("Emotes", root->transform());
    emotes->transform()->SetLocalPosition({0, 3.0f, 0});
    const Color emoteCols[5] = {{1, 1, 1, 0.9f}, {1, 0.35f, 0.55f, 1}, {1, 0.25f, 0.2f, 1}, {0.6f, 0.8f, 1, 1}, {1, 0.9f, 0.2f, 1}};
    for (int i = 0; i < 5; ++i) {
        ParticleSystem* e = Effect("Emote", emotes->transform(), {0, 0, 0}, emoteCols[i], i == 0 ? 3 : 8, 1.5f, 0.4f);
        e->gravityModifier = 0;
        e->shapeAngle = i == 0 ? 10 : 40;
        car->emotes.push_back(e);
    }

    // 4: the number, lying flat on the roof.
    SceneObject* label = SceneObject::Create("Label", root->transform());
    label->transform()->SetLocalPosition({0, 2.02f, -0.2f});
    label->transform()->SetLocalEulerAngles({90, 0, 0});
    auto* txt = label->AddComponent<TextMesh>();
    txt->characterSize = 2.0f;
    txt->color = Color::White();

    // 5: the selection ring.
    SceneObject* ring = Piece("ChooseCircle", root->transform(), look.ring, look.ringMat, {0, 0.15f, 0});
    ring->SetActive(false);

    // 6: the driver, sitting in the cabin (hidden by it); its second child is its body.
    SceneObject* driverGo = SceneObject::Create("Driver", root->transform());
    driverGo->transform()->SetLocalPosition({-0.45f, 0.5f, -0.1f});
    Driver* driver = driverGo->AddComponent<Driver>();
    AddAnimator(driverGo, "Driver");
    // Not drawn while it sits: the cabin hides it whole (Driver::ShowFigure as it gets out).
    Piece("Head", driverGo->transform(), look.head, look.skin, {0, 1.05f, 0})->GetComponent<MeshRenderer>()->SetEnabled(false);
    SceneObject* torso = SceneObject::Create("Torso", driverGo->transform());
    torso->transform()->SetLocalPosition({0, 0.45f, 0});
    auto* skinned = torso->AddComponent<SkinnedMeshRenderer>();
    skinned->sharedMesh = look.torso;
    skinned->SetMaterial(look.shirt);
    skinned->SetEnabled(false);

    // 7: bump effects by side: left, front, right, back.
    SceneObject* bumps = SceneObject::Create("Bumps", root->transform());
    const Vector3 bumpAt[4] = {{-1.4f, 1, 0}, {0, 1, 2.3f}, {1.4f, 1, 0}, {0, 1, -2.3f}};
    for (const Vector3& p : bumpAt) car->psBumps.push_back(Effect("Bump", bumps->transform(), p, {1, 0.85f, 0.3f, 1}, 10, 3, 0.3f));

    // 8: the success burst (put above the car when it parks).
    car->successPs = Effect("Success", root->transform(), {0, 5.5f, 0}, {1, 0.9f, 0.3f, 1}, 30, 5, 0.5f);

    auto* anim = AddAnimator(root, "Car");
    anim->target = "Model";
    anim->SetEnabled(false);  // the car's EnableAnim switches it on after a random moment

    car->modelParent = model->transform();
    car->lotIdTxt = txt;
    car->chooseCircle = ring;
    car->changingMR = body->GetComponent<MeshRenderer>();
    car->pumpSensorParent = sensors->transform();
    car->coinPf = Template{kCoinTemplate, BuildCoin};
    car->lightASmk = lights;
    car->driver = driver;
    car->inParkModel = parked;
    return root;
}

SceneObject* BuildCoin() {
    SceneObject* root = SceneObject::Create("Coin");
    root->AddComponent<Coin>();
    SceneObject* disc = Piece("Disc", root->transform(), L().coin, L().gold, {0, 0, 0});
    disc->transform()->SetLocalEulerAngles({90, 0, 0});
    return root;
}

void RegisterCarTemplates() {
    GameLayers::SetUp();
    World& w = World::Get();
    w.RegisterTemplate(kCarTemplate, BuildCar);
    w.RegisterTemplate(kCoinTemplate, BuildCoin);
}

}  // namespace pl::content
