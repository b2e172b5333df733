// The procedural clips that controllers are built from.
#include <algorithm>
#include <cmath>

#include "engine/render/Animator.h"

namespace pl {

namespace {
constexpr float kPi = 3.14159265f;

// Eases in and out with zero slope at both ends: 0.25 gives 0.156, 0.5 gives 0.5. Input outside 0
// to 1 is clamped.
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
    // The lower limit keeps the division by seconds in the sampler away from zero.
    seconds = std::max(seconds, 0.01f);
    return {seconds, false, [=](float t) {
                // Quick rise, slower settle, ending exactly at rest.
                const float x = std::clamp(t / seconds, 0.0f, 1.0f);
                // The square root brings the peak forward to a quarter of the clip: with the
                // defaults, scale 1.3 is reached at 0.075 s of 0.3 s.
                return Scaled(1 + amount * std::sin(kPi * std::sqrt(x)));
            }};
}

AnimClip AnimClips::SwingOpen(Vector3 axis, float degrees, float open, float hold, float close) {
    const float len = open + hold + close;
    // A zero axis cannot be normalised, so it becomes the z axis.
    const Vector3 a = glm::length(axis) > 1e-6f ? glm::normalize(axis) : Vector3(0, 0, 1);
    return {len, false, [=](float t) {
                float k;
                // An opening time of zero counts as fully open instead of dividing by zero;
                // closing does the same.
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
    // The height is back at zero after each period but the sway only after two, so the loop takes
    // two periods to join without a jump.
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
                // With press 0.18, x = 0.55 is halfway through the lift: k = 0.5, so scale 0.91
                // and a turn of -6 degrees.
                if (x < 0.4f) k = Smooth(x / 0.4f);
                else if (x < 0.7f) k = 1 - Smooth((x - 0.4f) / 0.3f);
                AnimOffset o = Scaled(1 - press * k);
                o.rotation = glm::angleAxis(glm::radians(-12.0f * k), Vector3(0, 0, 1));
                return o;
            }};
}

AnimClip AnimClips::Pulse(float amount, float period) {
    period = std::max(period, 0.01f);
    // Runs from 1 up to 1 + amount at half the period and back, so it does not shrink below rest
    // when amount is positive.
    return {period, true, [=](float t) { return Scaled(1 + amount * 0.5f * (1 - std::cos(2 * kPi * t / period))); }};
}

AnimClip AnimClips::Shake(float amount, float period) {
    period = std::max(period, 0.01f);
    return {period, true, [=](float t) {
                AnimOffset o;
                // The sine is zero at both ends of the pass, so the loop joins smoothly.
                o.scale = Vector3(1, 1 + amount * std::sin(2 * kPi * t / period), 1);
                return o;
            }};
}

}  // namespace pl
