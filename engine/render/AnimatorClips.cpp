// The procedural clips and the game's built-in animator controllers.
#include <algorithm>
#include <cmath>

#include "engine/render/Animator.h"

namespace pl {

namespace detail {
void RegisterBuiltinAnimators();
}

namespace {
constexpr float kPi = 3.14159265f;

float Smooth(float x) {
    x = std::clamp(x, 0.0f, 1.0f);
    return x * x * (3 - 2 * x);
}

AnimOffset Scaled(float k) {
    AnimOffset o;
    o.scale = Vector3(k);
    return o;
}
}  // namespace

// ---------------------------------------------------------------------------------------------
// Clips

AnimClip AnimClips::Still() { return {1, true, [](float) { return AnimOffset{}; }}; }

AnimClip AnimClips::ScalePunch(float amount, float seconds) {
    seconds = std::max(seconds, 0.01f);
    return {seconds, false, [=](float t) {
                // Quick rise, slower settle, ending exactly at rest.
                const float x = std::clamp(t / seconds, 0.0f, 1.0f);
                return Scaled(1 + amount * std::sin(kPi * std::sqrt(x)));
            }};
}

AnimClip AnimClips::SwingOpen(Vector3 axis, float degrees, float open, float hold, float close) {
    const float len = open + hold + close;
    const Vector3 a = glm::length(axis) > 1e-6f ? glm::normalize(axis) : Vector3(0, 0, 1);
    return {len, false, [=](float t) {
                float k;
                if (t < open) k = Smooth(open > 0 ? t / open : 1);
                else if (t < open + hold) k = 1;
                else k = 1 - Smooth(close > 0 ? (t - open - hold) / close : 1);
                AnimOffset o;
                o.rotation = glm::angleAxis(glm::radians(degrees * k), a);
                return o;
            }};
}

AnimClip AnimClips::Bob(float height, float period, float swayDegrees) {
    period = std::max(period, 0.01f);
    return {period * 2, true, [=](float t) {
                const float ph = t / period * kPi;
                AnimOffset o;
                o.position.y = height * std::abs(std::sin(ph));
                o.rotation = glm::angleAxis(glm::radians(swayDegrees * std::sin(ph * 0.5f)), Vector3(0, 0, 1));
                return o;
            }};
}

AnimClip AnimClips::Tap(float press, float period) {
    period = std::max(period, 0.01f);
    return {period, true, [=](float t) {
                // Press during the first 40 %, lift during the next 30 %, rest.
                const float x = t / period;
                float k = 0;
                if (x < 0.4f) k = Smooth(x / 0.4f);
                else if (x < 0.7f) k = 1 - Smooth((x - 0.4f) / 0.3f);
                AnimOffset o = Scaled(1 - press * k);
                o.rotation = glm::angleAxis(glm::radians(-12.0f * k), Vector3(0, 0, 1));
                return o;
            }};
}

AnimClip AnimClips::Pulse(float amount, float period) {
    period = std::max(period, 0.01f);
    return {period, true, [=](float t) { return Scaled(1 + amount * 0.5f * (1 - std::cos(2 * kPi * t / period))); }};
}

AnimClip AnimClips::Shake(float amount, float period) {
    period = std::max(period, 0.01f);
    return {period, true, [=](float t) {
                AnimOffset o;
                o.scale = Vector3(1, 1 + amount * std::sin(2 * kPi * t / period), 1);
                return o;
            }};
}

// ---------------------------------------------------------------------------------------------
// Controllers

void detail::RegisterBuiltinAnimators() {
    using T = AnimParamType;
    // The move counter punches once per spent move, also when moves are spent quickly.
    AnimatorController::Register({"MoveCounter",
                                  "Idle",
                                  {{"TurnMinus", T::Trigger, 0}},
                                  {{"Idle", AnimClips::Still(), "", 1}, {"TurnMinus", AnimClips::ScalePunch(0.35f, 0.3f), "Idle", 1}},
                                  {{"", "TurnMinus", {{"TurnMinus", true}}, true}}});
    // The entrance gate swings its barrier up about its z axis and back down.
    AnimatorController::Register({"Gate",
                                  "Closed",
                                  {{"Open", T::Trigger, 0}},
                                  {{"Closed", AnimClips::Still(), "", 1}, {"Open", AnimClips::SwingOpen(), "Closed", 1}},
                                  {{"", "Open", {{"Open", true}}, false}}});
    AnimatorController::Register({"Driver",
                                  "Idle",
                                  {{"Walk", T::Bool, 0}},
                                  {{"Idle", AnimClips::Still(), "", 1}, {"Walk", AnimClips::Bob(), "", 1}},
                                  {{"Idle", "Walk", {{"Walk", true}}, false}, {"Walk", "Idle", {{"Walk", false}}, false}}});
    AnimatorController::Register({"TutorialHand",
                                  "Idle",
                                  {{"isClick", T::Bool, 0}},
                                  {{"Idle", AnimClips::Pulse(0.06f, 1.2f), "", 1}, {"Click", AnimClips::Tap(), "", 1}},
                                  {{"Idle", "Click", {{"isClick", true}}, false},
                                   {"Click", "Idle", {{"isClick", false}}, false}}});
    // Level-bar markers: played by name ("Stage" + the state's name).
    AnimatorController::Register({"Stage",
                                  "StageNone",
                                  {},
                                  {{"StageNone", AnimClips::Still(), "", 1},
                                   {"StageSelected", AnimClips::Pulse(0.15f, 0.9f), "", 1},
                                   {"StageDone", AnimClips::ScalePunch(0.25f, 0.3f), "", 1}},
                                  {}});
    AnimatorController::Register({"Car", "Idle", {}, {{"Idle", AnimClips::Shake(), "", 1}}, {}});
}

}  // namespace pl
