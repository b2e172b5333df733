// Particle effects: short bursts of coloured quads, simulated on the CPU in the world's frame
// (so play state and lifetimes work headless) and drawn by the backend as camera-facing quads.
//
// One cycle lasts `duration` seconds: `burstCount` particles leave at `burstTime`, and
// `rateOverTime` more per second while the cycle runs; a looping system starts the next cycle
// at once. Particles leave in a cone around the object's up axis, fall with
// `gravityModifier` × 9.81, shrink and fade over their lifetime.
//
// Play state: Play() starts emitting (a system already playing goes on); the system stays
// playing until a non-looping cycle is over and its last particle has died, or until Stop().
// Stop() ends emitting at once and leaves live particles to die (or clears them). A system
// whose object is inactive does not play; deactivating it clears it; activating a system with
// `playOnAwake` plays it.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/render/Renderer.h"

namespace pl {

class ParticleSystem : public Behaviour {
public:
    // Main
    float duration = 1;
    bool loop = false;
    bool playOnAwake = true;
    float startDelay = 0;
    float startLifetime = 0.8f;
    float startSpeed = 3;
    float startSize = 0.3f;
    Color startColor{1, 1, 1, 1};
    float gravityModifier = 0.5f;
    bool useUnscaledTime = false;
    bool worldSpace = true;     // false: particles move with the object
    int maxParticles = 256;
    // Emission
    int burstCount = 12;
    float burstTime = 0;
    float rateOverTime = 0;
    // Shape: a cone around the object's up axis, starting from a disc of shapeRadius
    float shapeAngle = 30;
    float shapeRadius = 0.1f;
    // Over the lifetime: size and alpha at death, as fractions of their start values
    float endSize = 0.3f;
    float endAlpha = 0;
    bool roundParticles = true;  // soft round dots; false draws plain squares
    uint32_t seed = 0;           // 0: a seed from the object's identity

    struct Particle {
        Vector3 position;  // world space, or local with worldSpace false
        Vector3 velocity;
        float age = 0;
        float lifetime = 1;
        float size = 1;
        Color color;
        // Current size and colour, after the over-lifetime changes.
        float CurrentSize(float endSizeFactor) const;
        Color CurrentColor(float endAlphaFactor) const;
    };

    void Play(bool withChildren = true);
    void Stop(bool withChildren = true, bool clear = false);
    void Clear(bool withChildren = true);
    // Emits `count` particles now, playing or not.
    void Emit(int count);
    // Advances the system by dt seconds (the frame does this with the frame time).
    void Simulate(float dt);

    bool isPlaying() const { return playing_; }
    bool isEmitting() const;
    bool isStopped() const { return !playing_; }
    int particleCount() const { return int(particles_.size()); }
    float time() const { return time_; }  // seconds into the current cycle
    const std::vector<Particle>& particles() const { return particles_; }

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    // Every particle system alive, in creation order (the backend draws from it).
    static const std::vector<ParticleSystem*>& All();
    ParticleSystem();
    ~ParticleSystem() override;

private:
    float Random01();
    void EmitOne();
    template <class F> void ForTree(bool withChildren, F&& f);

    std::vector<Particle> particles_;
    float time_ = 0;        // into the current cycle, after the start delay
    float delayLeft_ = 0;
    float rateCarry_ = 0;
    bool playing_ = false;
    bool emitting_ = false;
    bool burstDone_ = false;
    uint32_t rng_ = 0;
};

// Optional: how a particle system on the same object is drawn (its material tints the
// particles and may give them a texture). Without one, particles are drawn untextured.
class ParticleSystemRenderer : public Renderer {};

}  // namespace pl
