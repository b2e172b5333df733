// Animators: parameters, named states and transitions, with clips written as code.
//
// An AnimatorController (registered by name) lists parameters, states and transitions; an
// Animator on an object runs one. Each frame (Update, or Step in tests) it
//   1. takes the first transition whose conditions hold: transitions from any state first,
//      then those from the current state, in their listed order; a trigger used by the
//      transition taken is consumed;
//   2. advances the state's time; a clip that does not loop moves on to its state's `next`
//      state (if any) when it ends;
//   3. applies the clip's pose to its target transform.
// Clips are additive: they move, turn and scale the target relative to wherever the game puts
// it, so an animated object still moves and a bobbing label still follows its owner. Disabling
// the animator takes its pose change back off. Parameters and states work headless and while
// the animator is disabled; only the pose waits for it to be enabled.
//
// The engine registers no controllers of its own: a game builds them from the clips in
// AnimClips (AnimatorClips.cpp) and registers them by name before its animators ask for them.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Function.h"
#include "engine/core/SceneObject.h"

namespace pl {

// A pose change relative to the target's own pose: moved by `position` (local axes of the
// parent), turned by `rotation` after its own rotation, scaled by `scale` per axis.
struct AnimOffset {
    Vector3 position{0, 0, 0};
    Quaternion rotation{1, 0, 0, 0};
    Vector3 scale{1, 1, 1};
};

struct AnimClip {
    float length = 1;  // seconds of one pass
    bool loop = false;
    // The pose change `t` seconds into the clip (a looping clip gets t within one pass).
    Function<AnimOffset(float t)> sample;
};

struct AnimState {
    std::string name;
    AnimClip clip;
    std::string next;  // the state a finished (non-looping) clip moves on to; empty: stay
    float speed = 1;
};

enum class AnimParamType { Bool, Trigger, Float, Int };

struct AnimParam {
    std::string name;
    AnimParamType type = AnimParamType::Bool;
    float value = 0;
};

// Holds when the bool parameter equals `value`, or when the trigger is set.
struct AnimCondition {
    std::string parameter;
    bool value = true;
};

struct AnimTransition {
    std::string from;  // empty: from any state
    std::string to;
    std::vector<AnimCondition> conditions;  // all must hold; none: once the current clip has played
    bool toSelf = false;                    // an any-state transition may restart its own target state
};

struct AnimatorController {
    std::string name;
    std::string defaultState;
    std::vector<AnimParam> parameters;
    std::vector<AnimState> states;
    std::vector<AnimTransition> transitions;

    const AnimState* FindState(std::string_view state) const;

    // Registers (or replaces) a controller under its name.
    static void Register(AnimatorController controller);
    // The controller of that name (built-ins included), or null.
    static std::shared_ptr<const AnimatorController> Find(std::string_view name);
};

class Animator : public Behaviour {
public:
    Animator() = default;
    explicit Animator(std::string_view controller) { SetController(controller); }

    // Switches to a controller by name, resetting parameters and the state; an unknown name is
    // logged and leaves the animator without a controller.
    void SetController(std::string_view name);
    const std::string& controllerName() const { return controllerName_; }
    bool hasController() const { return bool(controller_); }

    std::string target;  // child path of the animated transform ("Body/Arm"); empty: its own
    float speed = 1;
    // Steps on real time, so a short UI animation still ends while the game's time stands.
    bool unscaledTime = false;

    void SetBool(std::string_view name, bool v);
    bool GetBool(std::string_view name) const;
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    bool IsTriggerSet(std::string_view name) const;
    void SetFloat(std::string_view name, float v);
    float GetFloat(std::string_view name) const;
    void SetInteger(std::string_view name, int v);
    int GetInteger(std::string_view name) const;
    bool HasParameter(std::string_view name) const;

    // Jumps to a state now (unknown: logged, nothing changes); normalizedTime 0..1 into its clip.
    void Play(std::string_view state, int layer = -1, float normalizedTime = 0);
    const std::string& currentState() const { return state_ ? state_->name : empty_; }
    bool IsInState(std::string_view state) const { return state_ && state_->name == state; }
    bool HasState(std::string_view state) const;
    float stateTime() const { return time_; }
    float normalizedTime() const;

    // One frame of dt seconds: transitions, time, pose.
    void Step(float dt);

    void Update() override;
    void OnDisable() override;

private:
    AnimParam* Param(std::string_view name, AnimParamType type);
    const AnimParam* FindParam(std::string_view name) const;
    bool Holds(const AnimTransition& t) const;
    void Enter(const AnimState* s, float t);
    void ApplyPose(const AnimOffset& o);
    Transform* Target() const;

    std::shared_ptr<const AnimatorController> controller_;
    std::string controllerName_;
    std::vector<AnimParam> params_;
    const AnimState* state_ = nullptr;
    float time_ = 0;
    AnimOffset applied_;
    Ref<Transform> appliedTo_;

public:
    // One channel of the pose as last worked out: the target's value, the change taken off and the
    // one put on, and the value they made.
    template <class T> struct Reposing {
        T value{}, from{}, to{}, result{};
        bool made = false;
    };

private:
    Reposing<Vector3> posePosition_, poseScale_;
    Reposing<Quaternion> poseRotation_;
    static inline const std::string empty_;
};

// Clip makers for controllers (all additive, see AnimOffset).
namespace AnimClips {
AnimClip Still();                                          // no change, loops
AnimClip ScalePunch(float amount = 0.3f, float seconds = 0.3f);  // grows by amount and back
AnimClip SwingOpen(Vector3 axis = {0, 0, 1}, float degrees = 80, float open = 0.35f, float hold = 1.0f,
                   float close = 0.35f);                   // turns open, holds, turns back
AnimClip Bob(float height = 0.06f, float period = 0.45f, float swayDegrees = 6);  // a walking bob, loops
AnimClip Tap(float press = 0.18f, float period = 0.8f);    // a finger tapping, loops
AnimClip Pulse(float amount = 0.12f, float period = 0.9f); // gentle breathing scale, loops
AnimClip Shake(float amount = 0.015f, float period = 0.12f);  // a running engine, loops
}  // namespace AnimClips

}  // namespace pl
