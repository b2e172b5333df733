/*
 * Runs a small state machine over a shared controller and lays its pose on a transform as a change
 * that can be taken off again. Step is the core: it takes at most one listed transition, advances
 * the clip time and hands the sampled offset to ApplyPose, which removes the last change before it
 * adds the new one. This lets the game move the same transform between frames without the
 * animation piling up. Parameters are copied per animator, while states stay inside the
 * controller, which controller_ keeps alive as long as state_ points into it.
 */
#include "engine/render/Animator.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>

#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace pl {

// ---------------------------------------------------------------------------------------------
// Controllers

namespace {
std::map<std::string, std::shared_ptr<const AnimatorController>, std::less<>>& Controllers() {
    static std::map<std::string, std::shared_ptr<const AnimatorController>, std::less<>> m;
    return m;
}
}  // namespace

const AnimState* AnimatorController::FindState(std::string_view s) const {
    for (const AnimState& st : states)
        if (st.name == s) return &st;
    return nullptr;
}

void AnimatorController::Register(AnimatorController c) {
    // The key is copied first because the assignment below moves c, name included.
    std::string key = c.name;
    // Replacing an entry does not disturb animators already running: they hold the old controller
    // until their next SetController.
    Controllers()[key] = std::make_shared<const AnimatorController>(std::move(c));
}

std::shared_ptr<const AnimatorController> AnimatorController::Find(std::string_view name) {
    auto it = Controllers().find(name);
    return it == Controllers().end() ? nullptr : it->second;
}

// ---------------------------------------------------------------------------------------------
// Parameters

void Animator::SetController(std::string_view name) {
    // The old pose comes off first, so that switching controllers leaves the transform as the game
    // placed it. During construction Target finds no object, and this does nothing.
    ApplyPose(AnimOffset{});
    controllerName_ = std::string(name);
    controller_ = AnimatorController::Find(name);
    params_.clear();
    state_ = nullptr;
    time_ = 0;
    if (!controller_) {
        if (!name.empty()) Log::Warning("Animator: no controller named '" + controllerName_ + "'");
        return;
    }
    params_ = controller_->parameters;
    state_ = controller_->FindState(controller_->defaultState);
    // A missing or misspelt default state falls back to the first one listed; with no states at
    // all, state_ stays null.
    if (!state_ && !controller_->states.empty()) state_ = &controller_->states.front();
}

// The type counts only when the parameter is new; an existing one keeps its own. The pointer is
// good until the next parameter is added, since params_ may then move.
AnimParam* Animator::Param(std::string_view name, AnimParamType type) {
    for (AnimParam& p : params_)
        if (p.name == name) return &p;
    // Parameters the controller does not declare are kept too, so game code never fails on them.
    params_.push_back({std::string(name), type, 0});
    return &params_.back();
}

const AnimParam* Animator::FindParam(std::string_view name) const {
    for (const AnimParam& p : params_)
        if (p.name == name) return &p;
    return nullptr;
}

void Animator::SetBool(std::string_view name, bool v) { Param(name, AnimParamType::Bool)->value = v ? 1.0f : 0.0f; }
bool Animator::GetBool(std::string_view name) const {
    const AnimParam* p = FindParam(name);
    return p && p->value != 0;
}
void Animator::SetTrigger(std::string_view name) { Param(name, AnimParamType::Trigger)->value = 1; }
void Animator::ResetTrigger(std::string_view name) { Param(name, AnimParamType::Trigger)->value = 0; }
bool Animator::IsTriggerSet(std::string_view name) const { return GetBool(name); }
void Animator::SetFloat(std::string_view name, float v) { Param(name, AnimParamType::Float)->value = v; }
float Animator::GetFloat(std::string_view name) const {
    const AnimParam* p = FindParam(name);
    return p ? p->value : 0;
}
void Animator::SetInteger(std::string_view name, int v) { Param(name, AnimParamType::Int)->value = float(v); }
// Truncates toward zero: a stored 2.9 reads as 2 and -2.9 as -2.
int Animator::GetInteger(std::string_view name) const { return int(GetFloat(name)); }
bool Animator::HasParameter(std::string_view name) const { return FindParam(name) != nullptr; }

// ---------------------------------------------------------------------------------------------
// States

bool Animator::HasState(std::string_view s) const { return controller_ && controller_->FindState(s); }

float Animator::normalizedTime() const {
    // A clip without length would divide by zero.
    if (!state_ || state_->clip.length <= 0) return 0;
    return time_ / state_->clip.length;
}

void Animator::Enter(const AnimState* s, float t) {
    state_ = s;
    time_ = t;
}

void Animator::Play(std::string_view s, int, float normalizedTime) {
    const AnimState* st = controller_ ? controller_->FindState(s) : nullptr;
    if (!st) {
        Log::Warning("Animator.Play: state '" + std::string(s) + "' could not be found on '" +
                     (gameObject() ? gameObject()->name : std::string()) + "'");
        return;
    }
    // Negative starts are raised to 0, but values above 1 pass through: 0.5 into a 2 s clip starts
    // at 1 s.
    Enter(st, std::max(0.0f, normalizedTime) * st->clip.length);
}

bool Animator::Holds(const AnimTransition& t) const {
    if (t.conditions.empty()) {
        // An exit transition: when the current clip has played once.
        return state_ && time_ >= state_->clip.length;
    }
    for (const AnimCondition& c : t.conditions) {
        const AnimParam* p = FindParam(c.parameter);
        if (!p) return false;
        const bool on = p->value != 0;
        // A trigger ignores the condition's value and just has to be set. A parameter that does
        // not exist fails the transition above, even where false was wanted.
        if (p->type == AnimParamType::Trigger ? !on : on != c.value) return false;
    }
    return true;
}

void Animator::Step(float dt) {
    if (!controller_) return;
    // 1. one transition per frame
    auto take = [&](const AnimTransition& t) {
        const AnimState* to = controller_->FindState(t.to);
        // Without toSelf, a transition into the current state is refused; otherwise an any-state
        // transition whose bool stays true would restart its clip every frame. Refusing comes
        // before the triggers are cleared, so an unused trigger waits for a later frame.
        if (!to || (to == state_ && !t.toSelf) || !Holds(t)) return false;
        for (const AnimCondition& c : t.conditions)
            for (AnimParam& p : params_)
                if (p.name == c.parameter && p.type == AnimParamType::Trigger) p.value = 0;
        Enter(to, 0);
        return true;
    };
    bool moved = false;
    for (const AnimTransition& t : controller_->transitions)
        if (t.from.empty() && (moved = take(t))) break;
    if (!moved && state_)
        for (const AnimTransition& t : controller_->transitions)
            if (!t.from.empty() && t.from == state_->name && take(t)) break;

    // 2. time
    if (!state_) return;
    time_ += std::max(0.0f, dt) * speed * state_->speed;
    const AnimClip& clip = state_->clip;
    // The time past the end is dropped: a 0.3 s clip that reaches 0.31 s enters its next state at
    // 0. The pose below then comes from that new state.
    if (!clip.loop && clip.length > 0 && time_ >= clip.length && !state_->next.empty()) {
        if (const AnimState* n = controller_->FindState(state_->next)) Enter(n, 0);
    }

    // 3. pose
    const AnimClip& c = state_->clip;
    float t = time_;
    // A looping clip 2.5 s in with a length of 1 s is sampled at 0.5; one that does not loop holds
    // its last pose.
    if (c.length > 0) t = c.loop ? std::fmod(time_, c.length) : std::min(time_, c.length);
    ApplyPose(c.sample ? c.sample(t) : AnimOffset{});
}

Transform* Animator::Target() const {
    if (!gameObject()) return nullptr;
    Transform* t = transform();
    return target.empty() ? t : t->Find(target);
}

namespace {
template <class T>
bool SameBits(const T& a, const T& b) {
    // Comparing bits rather than values tells 0 from -0 and lets a NaN match itself, so a kept
    // answer is reused only for identical input.
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

// The value of one channel after taking `from` off and putting `to` on, as `work` makes it;
// the last inputs and answer are kept, as the same inputs make the same answer.
template <class T, class F>
T Reposed(Animator::Reposing<T>& kept, const T& value, const T& from, const T& to, F&& work) {
    if (kept.made && SameBits(kept.value, value) && SameBits(kept.from, from) && SameBits(kept.to, to)) return kept.result;
    kept = {value, from, to, work(), true};
    return kept.result;
}
}  // namespace

void Animator::ApplyPose(const AnimOffset& o) {
    AnimOffset n = o;
    // A scale of zero could not be divided back out on the next call, so tiny values are pushed
    // out to 0.0001 with their sign kept.
    for (int i = 0; i < 3; ++i)
        if (std::abs(n.scale[i]) < 1e-4f) n.scale[i] = n.scale[i] < 0 ? -1e-4f : 1e-4f;
    Transform* prev = appliedTo_.Get();
    Transform* t = Target();
    if (prev && prev == t) {
        // The same transform: each channel's value after the change came off and the new one went
        // on, worked out as the two steps below work it out, written once. A settled clip (a still
        // one, or a shake that only scales) puts back what it took off, which the kept answers
        // give without the arithmetic.
        const Vector3 p = t->localPosition(), s = t->localScale();
        const Quaternion r = t->localRotation();
        const Vector3 np = Reposed(posePosition_, p, applied_.position, n.position,
                                   [&] { return (p - applied_.position) + n.position; });
        const Quaternion nr = Reposed(poseRotation_, r, applied_.rotation, n.rotation, [&] {
            return glm::normalize(glm::normalize(r * glm::inverse(applied_.rotation)) * n.rotation);
        });
        const Vector3 ns = Reposed(poseScale_, s, applied_.scale, n.scale, [&] {
            Vector3 unscaled;
            for (int i = 0; i < 3; ++i)
                unscaled[i] = std::abs(applied_.scale[i]) > 1e-6f ? s[i] / applied_.scale[i] : s[i];
            return unscaled * n.scale;
        });
        if (!SameBits(np, p)) t->SetLocalPosition(np);
        // SetLocalRotation normalises what it is given, as the second step's write did.
        if (!SameBits(nr, r)) t->SetLocalRotation(glm::normalize(r * glm::inverse(applied_.rotation)) * n.rotation);
        if (!SameBits(ns, s)) t->SetLocalScale(ns);
        applied_ = n;
        return;
    }
    // Take the last change off the transform it went on, then put the new one on.
    if (prev) {
        // Each channel is undone by its inverse: scale by division, rotation by the inverse turn,
        // position by subtraction. What the game changed meanwhile stays in.
        const Vector3 s = prev->localScale();
        Vector3 unscaled;
        for (int i = 0; i < 3; ++i) unscaled[i] = std::abs(applied_.scale[i]) > 1e-6f ? s[i] / applied_.scale[i] : s[i];
        prev->SetLocalScale(unscaled);
        prev->SetLocalRotation(prev->localRotation() * glm::inverse(applied_.rotation));
        prev->SetLocalPosition(prev->localPosition() - applied_.position);
    }
    // Cleared before the null check, so when the target is gone nothing is left recorded to take
    // off a second time.
    applied_ = AnimOffset{};
    appliedTo_.Reset();
    if (!t) return;
    t->SetLocalPosition(t->localPosition() + n.position);
    t->SetLocalRotation(t->localRotation() * n.rotation);
    t->SetLocalScale(t->localScale() * n.scale);
    applied_ = n;
    appliedTo_ = t;
}

void Animator::Update() { Step(unscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime()); }

// The identity offset removes the pose and adds nothing.
void Animator::OnDisable() { ApplyPose(AnimOffset{}); }

}  // namespace pl
