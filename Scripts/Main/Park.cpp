/*
 * Start copies the space's number and lot colour to its car, label, marking, outline and effect;
 * Update then drives the highlight and the filled look. While gTarget is set, each frame eases the
 * outline on and starts another StartPs. Shakes move the space around the rest position taken in
 * Start, and the shared counter shakeRun_ lets only the latest one write.
 */
#include "Scripts/Main/Park.h"

#include <cmath>
#include <cstring>
#include <string>

#include "Scripts/Main/A.h"
#include "Scripts/Main/Car.h"
#include "Scripts/Main/GameController.h"
#include "Scripts/Main/LevelSpawner.h"
#include "Scripts/Other/Extentions/ExtensionTypeCast.h"
#include "Scripts/UI/CanvasController.h"
#include "engine/core/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextMesh.h"

namespace pl {

namespace {

Color LotColour(int id) {
    const std::vector<Color>& cols = A::LS()->cols;
    // A number outside the colour list gives white instead of an index past its end.
    return id >= 0 && size_t(id) < cols.size() ? cols[size_t(id)] : Color::White();
}

Color LessAlpha(Color c) {
    c.a -= 0.1f;
    return c;
}

Vector3 Towards(const Vector3& s, const Vector3& target, float k) { return s + (target - s) * k; }

}  // namespace

void Park::Start() {
    targetScale = {1.5f, 1.1f, 1};
    if (TextMesh* t = idTxt.Get()) t->text = std::to_string(id);
    // A space without a parent has no cell, and Update then leaves out the isDone test.
    cell = tf()->parent() ? tf()->parent()->gameObject()->GetComponent<Cell>() : nullptr;
    // ShakeCor offsets from this position and returns to it, so an interrupted shake cannot make
    // the space drift.
    restPosition_ = tf()->localPosition();
    if (Car* c = car.Get()) {
        c->lotId = id;
        c->gameObject()->SetActive(true);
    }
    levelNumber = ExtensionTypeCast::I(Data::Level);

    const Color col = LotColour(id);
    if (SceneObject* g = colorGo.Get())
        if (MeshRenderer* mr = g->GetComponent<MeshRenderer>())
            if (auto m = mr->material()) m->color = col;
    if (SpriteRenderer* s = colorSprite.Get()) s->color = LessAlpha(col);
    if (ParticleSystem* ps = successPs.Get()) ps->startColor = LessAlpha(col);
}

void Park::Update() {
    if (TextMesh* t = idTxt.Get()) LayFlatUpright(t->transform(), idPose_);
    if (SceneObject* highlight = goPs.Get()) {
        const Car* selected = A::GC()->hoveringCar.Get();
        const bool off = !selected || selected->lotId != id || (cell && cell->isDone) || A::CC()->isTuto;
        highlight->SetActive(!off);
    }
    if (gTarget) {
        // A filled space shows no number: it reads as taken also where its car does not cover
        // it (the numbered half of a double-length space).
        if (TextMesh* t = idTxt.Get()) t->gameObject()->SetActive(false);
        // Closes 35% of the remaining gap a frame: an x scale of 1 goes to 1.175, then to about
        // 1.289, on its way to 1.5.
        if (SpriteRenderer* s = colorSprite.Get())
            s->transform()->SetLocalScale(Towards(s->transform()->localScale(), targetScale, 0.35f));
        StartRoutine(StartPs());
    }
}

Routine Park::StartPs() {
    co_await Wait(0.01f);
    if (ParticleSystem* ps = successPs.Get()) {
        ps->gameObject()->SetActive(true);
        ps->transform()->SetLocalScale(Towards(ps->transform()->localScale(), {1.3f, 0.01f, 1.5f}, 0.2f));
    }
}

void Park::LayFlatUpright(Transform* label, LabelPose& kept) {
    const Camera* cam = A::Cam();
    const Vector3 f = cam ? cam->transform()->forward() : Vector3(0);
    Transform* parent = label->parent();
    const Quaternion pr = parent ? parent->rotation() : Quaternion(1, 0, 0, 0);
    // Compares bytes, so a mere 0 against -0 counts as a change and only costs one more write.
    auto same = [](const auto& a, const auto& b) { return std::memcmp(&a, &b, sizeof a) == 0; };
    const Quaternion now = label->localRotation();
    if (kept.label == label && kept.parent == parent && kept.camera == bool(cam) && same(kept.cameraForward, f) &&
        same(kept.parentRotation, pr) && same(kept.written, now))
        return;  // the rotation below would come out as the one the label has
    float yaw = 0;
    // A camera looking straight down has no direction along the ground, so yaw stays 0; a forward
    // of (1, 0, 0) gives 90.
    if (cam && f.x * f.x + f.z * f.z > 1e-8f) yaw = glm::degrees(std::atan2(f.x, f.z));
    label->SetEulerAngles({90, yaw, 0});
    // The rotation is read back after the write because the next call compares it bit for bit with
    // what the label holds.
    kept = {label, parent, f, pr, label->localRotation(), bool(cam)};
}

void Park::Shake() {
    if (!gameObject()->activeInHierarchy()) return;
    // Raising the counter first makes a shake still running end at its next step.
    StartRoutine(ShakeCor(++shakeRun_));
}

Routine Park::ShakeCor(int run) {
    // Across the screen, whatever way the space faces: along the camera's right on the ground.
    Vector3 side{1, 0, 0};
    if (const Camera* cam = A::Cam()) {
        const Vector3 r = cam->transform()->right();
        if (r.x * r.x + r.z * r.z > 1e-8f) side = glm::normalize(Vector3(r.x, 0, r.z));
    }
    Transform* parent = tf()->parent();
    // The offset is applied to the local position, so the world direction is first turned into the
    // parent's space.
    const Vector3 localSide = parent ? parent->InverseTransformDirection(side) : side;
    for (float t = 0; t < kShakeTime; t += DT()) {
        if (run != shakeRun_) co_return;  // a newer shake took over
        const float fade = 1 - t / kShakeTime;
        // The swing fades linearly from 0.35: halfway, at 0.175 s, it reaches at most 0.175 to
        // either side.
        tf()->SetLocalPosition(restPosition_ + localSide * (0.35f * fade * std::sin(t * 60.0f)));
        co_await NextFrame();
    }
    // The last step seldom ends exactly at rest, so the position is set back here unless a newer
    // shake owns it.
    if (run == shakeRun_) tf()->SetLocalPosition(restPosition_);
}

}  // namespace pl
