#include "Scripts/UI/CameraController.h"

#include <algorithm>

#include "Scripts/Main/A.h"
#include "Scripts/Main/LevelSpawner.h"
#include "Scripts/Other/Rnd.h"
#include "engine/core/Camera.h"
#include "engine/core/Time.h"

namespace pl {

Vector3 CameraController::Viewpoint(int type) {
    // I to IV are the rig's own; V to VIII are the scene's, placed by the level that uses them
    // (wider and taller boards, seen from farther along the same line of sight).
    static constexpr float kPoints[8][3] = {{0, 80, -24},  {0, 100, -30}, {0, 105, -32}, {0, 117, -36},
                                            {0, 140, -45}, {0, 160, -52}, {0, 200, -66}, {0, 240, -80}};
    const int i = std::clamp(type, 0, 7);
    return {kPoints[i][0], kPoints[i][1], kPoints[i][2]};
}

Vector3 CameraController::FollowPos() const {
    // The scene sets followTf; without one the rig follows the origin.
    const Transform* f = followTf.Get();
    return f ? f->position() : Vector3(0, 0, 0);
}

void CameraController::Start() {
    IsZoom = false;
    offset = tf()->position() - FollowPos();
    deltaOffset = {0, 0, 0};
}

void CameraController::Update() {
    const Level* level = A::LS()->currentLevel.Get();
    if (!level) return;
    const int type = int(level->type);
    if (type >= int(LevelType::I) && type <= int(LevelType::IV)) tf()->SetPosition(Viewpoint(type));
}

void CameraController::Shake() { StartRoutine(Shake(shakeDuration, shakeMagnitude)); }

Routine CameraController::Shake(float duration, float magnitude) {
    const Ref<Camera> cam = A::Cam();
    for (float t = 0; t < duration; t += Time::deltaTime()) {
        if (Camera* c = cam.Get())
            c->transform()->SetLocalPosition(tf()->rotation() * Vector3(Rnd::Val1() * magnitude, Rnd::Val1() * magnitude, 0));
        co_await NextFrame();
    }
    if (Camera* c = cam.Get()) c->transform()->SetLocalPosition({0, 0, 0});
}

float CameraController::ZoomTime(const Vector3& pos) const {
    return glm::distance(tf()->position(), pos) / zoomMagnitude * zoomDuration;
}

void CameraController::Zoom(const Vector3& pos) { StartRoutine(Zoom(pos, ZoomTime(pos))); }

Routine CameraController::Zoom(Vector3 pos, float duration) {
    if (IsZoom) co_return;
    IsZoom = true;
    const Vector3 start = tf()->position();
    for (float t = 0; t < duration; t += Time::deltaTime()) {
        tf()->SetPosition(glm::mix(start, pos, std::clamp(t / duration, 0.0f, 1.0f)));
        co_await NextFrame();
    }
    tf()->SetPosition(pos);
    IsZoom = false;
}

void CameraController::OffsetZoom(const Vector3& pos) { StartRoutine(OffsetZoom(pos, ZoomTime(pos))); }

Routine CameraController::OffsetZoom(Vector3 pos, float duration) {
    const Vector3 target = tf()->position() - (offset + FollowPos());
    for (float t = 0; t < duration; t += Time::deltaTime()) {
        // From the current value each frame, so it eases in.
        deltaOffset = glm::mix(deltaOffset, target, std::clamp(t / duration, 0.0f, 1.0f));
        co_await NextFrame();
    }
    tf()->SetPosition(pos);
}

}  // namespace pl
