// AnimationCurve: a value over time through keyframes, each with its incoming and outgoing
// slope; between two keys the value follows the cubic Hermite segment of their values and
// slopes. Before the first key it holds the first value, after the last the last one.
#pragma once

#include <vector>

namespace pl {

struct Keyframe {
    float time = 0;
    float value = 0;
    float inTangent = 0;   // slope arriving at the key
    float outTangent = 0;  // slope leaving it
};

class AnimationCurve {
public:
    std::vector<Keyframe> keys;  // in time order

    AnimationCurve() = default;
    explicit AnimationCurve(std::vector<Keyframe> k) : keys(std::move(k)) {}

    // The value at `time`; 0 for a curve without keys.
    float Evaluate(float time) const;

    // From (t0, v0) to (t1, v1), flat at both ends: v0 + (v1 - v0) (3u² - 2u³).
    static AnimationCurve EaseInOut(float t0, float v0, float t1, float v1);
    // A straight line from (t0, v0) to (t1, v1).
    static AnimationCurve Linear(float t0, float v0, float t1, float v1);
};

}  // namespace pl
