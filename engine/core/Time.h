// Frame and physics timing. Written by the world's frame function; read by everyone.
#pragma once

#include <cstdint>

namespace pl {

class Time {
public:
    // Scaled duration of the last frame (capped at maximumDeltaTime); during a physics step it
    // reads fixedDeltaTime, so per-step code may use it too.
    static float deltaTime();
    static float unscaledDeltaTime() { return unscaledDelta_; }
    static float time() { return time_; }                  // scaled seconds since start
    static float unscaledTime() { return unscaledTime_; }  // real seconds since start
    static float fixedTime() { return fixedTime_; }
    static float timeScale() { return timeScale_; }
    static void SetTimeScale(float s) { timeScale_ = s < 0 ? 0 : s; }
    static float fixedDeltaTime() { return fixedDelta_; }
    static void SetFixedDeltaTime(float s) { fixedDelta_ = s > 0.0001f ? s : 0.0001f; }
    static float maximumDeltaTime() { return maxDelta_; }
    static int64_t frameCount() { return frameCount_; }
    static int targetFrameRate() { return targetFrameRate_; }
    static void SetTargetFrameRate(int fps) { targetFrameRate_ = fps; }
    static bool inFixedStep() { return inFixedStep_; }
    // Physics steps run since start (a step wait lasts into a later step).
    static uint64_t stepCount() { return stepCount_; }

private:
    friend class World;
    friend class TimeTestAccess;
    static void Reset();

    static inline float delta_ = 0, unscaledDelta_ = 0, time_ = 0, unscaledTime_ = 0, fixedTime_ = 0;
    static inline float timeScale_ = 1, fixedDelta_ = 0.02f, maxDelta_ = 1.0f / 3.0f;
    static inline float accumulator_ = 0;
    static inline int64_t frameCount_ = 0;
    static inline uint64_t stepCount_ = 0;
    static inline int targetFrameRate_ = 60;
    static inline bool inFixedStep_ = false;
};

inline float Time::deltaTime() { return inFixedStep_ ? fixedDelta_ : delta_; }

}  // namespace pl
