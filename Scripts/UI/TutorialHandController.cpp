/*
 * Moves the tutorial's hands. The main hand decides at start whether its picture shows, then waits
 * until the spawner reports the cars set and is placed once over a car, whose world position goes
 * through the camera because the hand lives in screen points. Later moves come through
 * HandToDirection and ChangeCarHand. The two decorative hands run on their own: one pulses its
 * scale, the other follows a resampled loop by distance travelled.
 */
#include "Scripts/UI/TutorialHandController.h"

#include <algorithm>
#include <cmath>

#include "Scripts/Main/A.h"
#include "Scripts/Main/LevelSpawner.h"
#include "Scripts/Other/Crv.h"
#include "Scripts/Other/Extentions/ExtensionTypeCast.h"
#include "Scripts/UI/CanvasController.h"
#include "engine/core/Camera.h"
#include "engine/core/Time.h"
#include "engine/render/Animator.h"
#include "engine/ui/Graphic.h"

namespace pl {

// ---------------------------------------------------------------------------------------------
// TutorialHandController

void TutorialHandController::Awake() {
    handImage = go()->GetComponentInChildren<Image>(true);
    animator = GetComponent<Animator>();
    levelSpawner = A::LS();
}

void TutorialHandController::Start() {
    const int level = ExtensionTypeCast::I(Data::Level);
    if (Image* img = handImage.Get()) img->SetEnabled(level == 1 || level == 3);
}

void TutorialHandController::Update() {
    const LevelSpawner* ls = levelSpawner.Get();
    if (doOnce && ls && ls->isCarSet) {
        BeforeStart();
        // There is one attempt only: the flag is cleared even when BeforeStart returned early
        // without placing the hand.
        doOnce = false;
    }
}

void TutorialHandController::HandToDirection(const Vector3& targetPos) { tf()->SetPosition(targetPos); }

void TutorialHandController::ChangeCarHand(const Vector3& targetPos) {
    if (Animator* a = animator.Get()) a->SetBool("isClick", false);
    tf()->SetPosition(targetPos);
    if (Image* img = handImage.Get())
        if (!img->enabled()) img->SetEnabled(true);
}

void TutorialHandController::BeforeStart() {
    const int level = ExtensionTypeCast::I(Data::Level);
    const Camera* cam = A::Cam();
    const LevelSpawner* ls = levelSpawner.Get();
    if (!cam || !ls) return;
    // The tutorial levels are authored with enough cars; a short list just leaves the hand.
    if (level == 1) {
        // The empty test must come first, since back() on an empty list is undefined.
        if (ls->cars.empty() || !ls->cars.back()) return;
        HandToDirection(cam->WorldToScreenPoint(ls->cars.back()->tf()->position()));
    } else if (level == 3) {
        const auto& cars = A::LS()->cars;
        if (cars.size() < 4 || !cars[3]) return;
        HandToDirection(cam->WorldToScreenPoint(cars[3]->tf()->position()));
        // Reached only once the hand has been placed; the early returns above leave the flag as it
        // was.
        A::CC()->isTuto = true;
    }
}

// ---------------------------------------------------------------------------------------------
// HandBlink

void HandBlink::Update() {
    Transform* t = transform();
    const float step = scaleSpeed * Time::deltaTime();
    const Vector3 s = t->localScale();
    if (isScalingUp) {
        t->SetLocalScale(s + Vector3(step));
        // The x scale alone decides the turn, while the step changes all three axes alike. At 0.1
        // per second, one way from 1.0 to 1.2 takes about two seconds.
        if (t->localScale().x >= 1.2f) isScalingUp = false;
    } else {
        t->SetLocalScale(s - Vector3(step));
        if (t->localScale().x <= 1.0f) isScalingUp = true;
    }
}

// ---------------------------------------------------------------------------------------------
// TutorialHand

void TutorialHand::Start() { lis = Crv::CatmullRomSpline(points, smooth, spacing, true); }

void TutorialHand::Update() {
    if (Transform* h = handTf.Get()) h->SetPosition(tf()->TransformPoint(GetPoint(dis)));
    dis += Time::deltaTime() * speed;
}

Vector3 TutorialHand::GetPoint(float d) const {
    const int n = int(lis.size());
    // Guards the remainder by n and the divisions by spacing below.
    if (n == 0 || spacing <= 0) return {0, 0, 0};
    const long long whole = static_cast<long long>(std::floor(d / spacing));
    // The second remainder keeps the index within 0 to n - 1 even when whole is negative: for n =
    // 4, -1 becomes 3.
    const int i = int(((whole % n) + n) % n);
    // Wraps to the first point, which closes the loop. With four points 10 apart, d = 35 gives i =
    // 3, j = 0 and t = 0.5, halfway between the last point and the first.
    const int j = (i + 1) % n;
    const float t = std::clamp(std::fmod(d, spacing) / spacing, 0.0f, 1.0f);
    return glm::mix(lis[size_t(i)], lis[size_t(j)], t);
}

}  // namespace pl
