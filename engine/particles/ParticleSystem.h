#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/TypeBuilderFwd.h"
#include "engine/particles/Particle.h"
#include "engine/particles/ParticleKeys.h"
#include "engine/particles/ParticleShape.h"

namespace engine {

// Emits and moves particles in OnUpdate with the frame's delta and the engine's Random.
// A cycle lasts `duration` seconds: emission runs at emissionRate particles per second (fractions
// carry over between frames) and each burst fires once per cycle. A looping system starts a new
// cycle at the end of each; a one-shot one stops emitting and lets its particles die out.
// A particle's size is startSize * sizeOverLife, its colour startColor * colorOverLife, both by
// the fraction of its lifetime; it dies when its age reaches its lifetime.
class ParticleSystem : public ComponentOf<ParticleSystem> {
public:
    static constexpr const char* kTypeName = "ParticleSystem";
    static constexpr float kGravity = 9.81f;
    static void Describe(TypeBuilder<ParticleSystem>& t);

    bool looping = true;
    float duration = 5.0f;
    bool playOnAwake = true;
    float emissionRate = 10.0f;
    std::vector<ParticleBurst> bursts;
    float startLifetime = 5.0f;
    float startSpeed = 5.0f;
    float startSize = 1.0f;
    Color startColor;
    std::vector<SizeKey> sizeOverLife;
    std::vector<ColorKey> colorOverLife;
    // Multiple of the downward world gravity (0: none).
    float gravityModifier = 0.0f;
    ParticleShape shape = ParticleShape::Cone;
    float shapeRadius = 1.0f;
    float shapeAngle = 25.0f;
    SimulationSpace simulationSpace = SimulationSpace::Local;
    int maxParticles = 1000;

    void OnCreate() override;
    void OnEnable() override;
    void OnUpdate() override;

    // Starts a new cycle (no change while already emitting).
    void Play();
    // Plays this system and every system on the object's descendants: an effect authored as a
    // root with layered children (dust, sparks, a ring) starts as one.
    void PlayWithChildren();
    // Stops emitting; live particles carry on until they die.
    void Stop();
    // Removes every live particle.
    void Clear();
    // True while emitting.
    bool IsPlaying() const { return emitting_; }
    // True while emitting or while particles are still alive.
    bool IsAlive() const { return emitting_ || !particles_.empty(); }
    // Changes the rate at run time; a negative or non-finite rate is reported and ignored.
    void SetEmissionRate(float particlesPerSecond);
    // Emits `count` particles now (limited by maxParticles).
    void Emit(int count);
    // Advances the system by `deltaTime` seconds (what OnUpdate does with the frame delta).
    void Simulate(float deltaTime);

    const std::vector<Particle>& Particles() const { return particles_; }
    std::size_t ParticleCount() const { return particles_.size(); }
    // Position of a particle in world space, whatever the simulation space.
    Vec3 WorldPosition(const Particle& particle) const;
    // A live particle's size and colour at its age, from the start values and the curves over
    // life; worked out when asked (a renderer, once a drawn frame), not on every step.
    float SizeOf(const Particle& particle) const;
    Color ColorOf(const Particle& particle) const;
    // Seconds into the current cycle.
    float Time() const { return time_; }
    // Particles born since the system was created, for diagnostics.
    std::uint64_t EmittedCount() const { return emitted_; }

private:
    void CheckAuthoredValues();
    void Advance(float deltaTime);
    void EmitOverCycle(float from, float to);
    void Spawn();

    std::vector<Particle> particles_;
    bool emitting_ = false;
    float time_ = 0.0f;
    double rateCarry_ = 0.0;
    std::uint64_t emitted_ = 0;
};

}  // namespace engine
