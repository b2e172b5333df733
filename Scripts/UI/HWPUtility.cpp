#include "Scripts/UI/HWPUtility.h"

#include <cmath>

#include "Scripts/Other/M.h"
#include "Scripts/UI/HWPManager.h"
#include "engine/core/Camera.h"
#include "engine/input/Input.h"

namespace pl {

Camera* HWPUtility::mCamera() { return Camera::main(); }

Vector3 HWPUtility::ScreenPosition(const Transform* t) {
    const Camera* cam = mCamera();
    if (!cam || !t) return {0.5f, 0.5f, 0.5f};
    const Vector3 p = cam->WorldToScreenPoint(t->position());
    return {p.x / float(Screen::width()), p.y / float(Screen::height()), t->position().z};
}

bool HWPUtility::isOnScreen(const Vector3& pos, const Transform* t) {
    if (pos.x < 0.001f || pos.x > 0.999f || pos.y < 0.001f || pos.y > 0.999f) return false;
    const Camera* cam = mCamera();
    if (!cam || !t) return true;
    // The projection mirrors points behind the camera into the screen: only "in front" counts.
    const Transform* c = cam->transform();
    return glm::dot(t->position() - c->position(), c->forward()) > 0;
}

Vector2 HWPUtility::GetPivot(float h, float v, float size) {
    const float W = float(Screen::width()), H = float(Screen::height());
    const float hh = h - W / 2, vv = v - H / 2, r = size / 2;
    // A point at the very centre has no direction (a target straight behind the camera
    // projects there): it goes to the bottom centre, the way back.
    if (hh == 0 && vv == 0) return {W / 2, H - r};
    const float slope = vv / hh;
    if (slope > H / W || slope < -H / W) {
        const float y = vv < 0 ? r : H - r;
        const float k = (H / 2 - r) / std::abs(vv);
        return {hh * k + W / 2, y};
    }
    const float x = hh < 0 ? r : W - r;
    const float k = (W / 2 - r) / std::abs(hh);
    return {x, vv * k + H / 2};
}

float HWPUtility::RetineAspect() {
    const HWPManager* m = HWPManager::Instance();
    if (!m) return 1;
    return RetineAspect({float(Screen::width()), float(Screen::height())}, m->m_ReferenceResolution,
                        m->m_MatchWidthOrHeight);
}

float HWPUtility::RetineAspect(Vector2 screen, Vector2 reference, float match) {
    const float logW = std::log2(screen.x / reference.x);
    const float logH = std::log2(screen.y / reference.y);
    return std::pow(2.0f, logW + (logH - logW) * M::Clamp01(match));
}

}  // namespace pl
