/*
 * Runs particle effects on the CPU: play state, emission over a timed cycle, and the ageing and
 * motion of live particles. Update hands the scaled or unscaled frame time to Simulate, which
 * moves and removes old particles first, then uses up the start delay and walks the cycle, calling
 * Emit for the burst and the steady rate. Play, Stop and Clear reach child systems through ForTree
 * and only set state, so a played system's first particles come with a later Simulate. Each system
 * stays in one shared list from constructor to destructor.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"

namespace pl {

namespace {
// A function-local static is built on first use, so a system constructed during static
// initialisation still finds the list ready.
std::vector<ParticleSystem*>& LiveSystems() {
    static std::vector<ParticleSystem*> list;
    return list;
}
constexpr float kGravity = 9.81f;
}  // namespace

ParticleSystem::ParticleSystem() { LiveSystems().push_back(this); }

ParticleSystem::~ParticleSystem() {
    auto& v = LiveSystems();
    v.erase(std::remove(v.begin(), v.end(), this), v.end());
}

const std::vector<ParticleSystem*>& ParticleSystem::All() { return LiveSystems(); }

float ParticleSystem::Particle::CurrentSize(float endSizeFactor) const {
    // A lifetime of zero or less counts as fully aged, which avoids dividing by zero. Size 0.3
    // with factor 0.3 at half its life gives 0.3 × (1 - 0.7 × 0.5) = 0.195.
    const float k = lifetime > 0 ? std::clamp(age / lifetime, 0.0f, 1.0f) : 1;
    return size * (1 + (endSizeFactor - 1) * k);
}

Color ParticleSystem::Particle::CurrentColor(float endAlphaFactor) const {
    const float k = lifetime > 0 ? std::clamp(age / lifetime, 0.0f, 1.0f) : 1;
    Color c = color;
    c.a *= 1 + (endAlphaFactor - 1) * k;
    return c;
}

template <class F>
void ParticleSystem::ForTree(bool withChildren, F&& f) {
    f(this);
    if (!withChildren || !gameObject()) return;
    gameObject()->ForEachComponentInChildren<ParticleSystem>(false, [&](ParticleSystem* ps) {
        if (ps != this) f(ps);
    });
}

bool ParticleSystem::isEmitting() const { return playing_ && emitting_; }

void ParticleSystem::Play(bool withChildren) {
    ForTree(withChildren, [](ParticleSystem* ps) {
        if (!ps->gameObject() || !ps->gameObject()->activeInHierarchy()) return;
        // Only a system still emitting is left alone. One whose cycle has ended restarts from time
        // 0, and its live particles stay.
        if (ps->playing_ && ps->emitting_) return;
        ps->playing_ = true;
        ps->emitting_ = true;
        ps->burstDone_ = false;
        ps->time_ = 0;
        ps->rateCarry_ = 0;
        ps->delayLeft_ = std::max(0.0f, ps->startDelay);
    });
}

void ParticleSystem::Stop(bool withChildren, bool clear) {
    ForTree(withChildren, [clear](ParticleSystem* ps) {
        ps->playing_ = false;
        ps->emitting_ = false;
        if (clear) ps->particles_.clear();
    });
}

void ParticleSystem::Clear(bool withChildren) {
    ForTree(withChildren, [](ParticleSystem* ps) { ps->particles_.clear(); });
}

float ParticleSystem::Random01() {
    // Zero would stay zero under xorshift, so it marks "not seeded yet" and `| 1u` keeps the
    // derived seed off it. A change of `seed` after the first draw has no effect.
    if (rng_ == 0) rng_ = seed ? seed : uint32_t(InstanceId() * 2654435761u) | 1u;
    // xorshift32: cheap, and the game's own random stream stays untouched.
    rng_ ^= rng_ << 13;
    rng_ ^= rng_ >> 17;
    rng_ ^= rng_ << 5;
    // The top 24 bits fit a float exactly, so the result stays below 1.
    return float(rng_ >> 8) / float(1u << 24);
}

void ParticleSystem::EmitOne() {
    if (int(particles_.size()) >= std::max(0, maxParticles)) return;
    Particle p;
    const float yaw = Random01() * 6.2831853f;
    const float tilt = glm::radians(shapeAngle) * std::sqrt(Random01());
    // The square root spreads starts evenly over the disc; a plain random radius would crowd the
    // centre. Sharing yaw with the direction makes particles lean outward from where they start.
    const float r = shapeRadius * std::sqrt(Random01());
    const Vector3 dirLocal(std::sin(tilt) * std::cos(yaw), std::cos(tilt), std::sin(tilt) * std::sin(yaw));
    const Vector3 offLocal(std::cos(yaw) * r, 0, std::sin(yaw) * r);
    const float speed = startSpeed * (0.75f + 0.5f * Random01());
    if (worldSpace && transform()) {
        const Quaternion q = transform()->rotation();
        // Placed once at birth, so moving the object later leaves the particle behind. The
        // object's scale widens the disc but not the speed.
        p.position = transform()->position() + q * (offLocal * transform()->lossyScale());
        p.velocity = q * dirLocal * speed;
    } else {
        p.position = offLocal;
        p.velocity = dirLocal * speed;
    }
    p.lifetime = std::max(0.01f, startLifetime * (0.8f + 0.4f * Random01()));
    p.size = startSize * (0.8f + 0.4f * Random01());
    p.color = startColor;
    particles_.push_back(p);
}

void ParticleSystem::Emit(int count) {
    for (int i = 0; i < count; ++i) EmitOne();
}

void ParticleSystem::Simulate(float dt) {
    if (dt < 0) dt = 0;
    // Age and move what is alive first, so a particle born this frame starts at age 0.
    const Vector3 g(0, -kGravity * gravityModifier, 0);
    for (size_t i = 0; i < particles_.size();) {
        Particle& p = particles_[i];
        p.age += dt;
        if (p.age >= p.lifetime) {
            // The last particle fills the gap and the index stays put, so the moved one is aged
            // too. Particle order is not kept.
            p = particles_.back();
            particles_.pop_back();
            continue;
        }
        p.velocity += g * dt;
        p.position += p.velocity * dt;
        ++i;
    }
    if (!playing_) return;

    float left = dt;
    if (delayLeft_ > 0) {
        // Time beyond the delay goes to the cycle: 0.1 s of delay and a 0.25 s step leave 0.15 s.
        const float used = std::min(delayLeft_, left);
        delayLeft_ -= used;
        left -= used;
        if (delayLeft_ > 0) return;
    }
    // The floor keeps a looping system with zero duration from spinning forever on empty steps.
    const float cycle = std::max(duration, 0.0001f);
    while (emitting_ && left >= 0) {
        const float step = std::min(left, cycle - time_);
        const float t0 = time_, t1 = time_ + step;
        // The burst test excludes the step's end, so a burst set at the very end of the cycle is
        // pulled just inside it.
        const float bt = std::clamp(burstTime, 0.0f, cycle * 0.999f);
        if (!burstDone_ && bt >= t0 && bt < t1) {
            burstDone_ = true;
            Emit(burstCount);
        }
        if (rateOverTime > 0) {
            // Fractions carry over: 10 per second over 0.25 s is 2.5, so 2 leave now and 0.5 waits
            // for the next step.
            rateCarry_ += rateOverTime * step;
            const int n = int(rateCarry_);
            rateCarry_ -= float(n);
            Emit(n);
        }
        time_ = t1;
        left -= step;
        if (time_ < cycle) break;
        if (loop) {
            time_ = 0;
            burstDone_ = false;
            if (left <= 0) break;
        } else {
            emitting_ = false;
        }
    }
    if (!emitting_ && particles_.empty()) playing_ = false;
}

void ParticleSystem::OnEnable() {
    if (playOnAwake) {
        // Resetting the flag gets past Play's early return, so enabling starts a fresh cycle.
        playing_ = false;
        Play(false);
    }
}

void ParticleSystem::OnDisable() {
    playing_ = false;
    emitting_ = false;
    particles_.clear();
}

void ParticleSystem::Update() { Simulate(useUnscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime()); }

}  // namespace pl
