/*
 * Runs a particle effect: authored values are repaired on creation, Play opens a cycle, and each
 * update goes through Simulate, which ages and moves the live particles before emitting new ones.
 * Emission cuts the frame into stretches of the cycle, counts the births due in each, and passes
 * the count through Emit, where the particle limit applies, to Spawn. The cycle time, the
 * fractional carry and the particle list persist between frames. A system with nothing to emit or
 * move marks itself idle, and playing or emitting wakes it.
 */
#include "engine/particles/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Clock.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/services/Log.h"
#include "engine/services/Random.h"

namespace engine {

namespace {
constexpr float kTwoPi = 6.28318530718f;
// A frame far longer than the cycle wraps at most this often, so a tiny duration cannot stall.
constexpr int kMaxCyclesPerFrame = 64;

// A height drawn evenly along the axis, with an even angle around it, covers the unit sphere
// evenly. The height fixes the ring's radius: z = 0.6 gives r = 0.8.
Vec3 RandomDirection() {
    const float z = Random::Range(-1.0f, 1.0f);
    const float phi = Random::Range(0.0f, kTwoPi);
    const float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
    return Vec3(r * std::cos(phi), r * std::sin(phi), z);
}

Color Multiply(Color a, Color b) {
    return Color{a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

template <class Key>
bool SortedByTime(const std::vector<Key>& keys) {
    return std::is_sorted(keys.begin(), keys.end(),
                          [](const Key& a, const Key& b) { return a.time < b.time; });
}
}  // namespace

void ParticleSystem::Describe(TypeBuilder<ParticleSystem>& t) {
    t.Field("looping", &ParticleSystem::looping);
    t.Field("duration", &ParticleSystem::duration);
    t.Field("playOnAwake", &ParticleSystem::playOnAwake);
    t.Field("emissionRate", &ParticleSystem::emissionRate);
    t.Field("bursts", &ParticleSystem::bursts);
    t.Field("startLifetime", &ParticleSystem::startLifetime);
    t.Field("startSpeed", &ParticleSystem::startSpeed);
    t.Field("startSize", &ParticleSystem::startSize);
    t.Field("startColor", &ParticleSystem::startColor);
    t.Field("sizeOverLife", &ParticleSystem::sizeOverLife);
    t.Field("colorOverLife", &ParticleSystem::colorOverLife);
    t.Field("gravityModifier", &ParticleSystem::gravityModifier);
    t.Field("shape", &ParticleSystem::shape);
    t.Field("shapeRadius", &ParticleSystem::shapeRadius);
    t.Field("shapeAngle", &ParticleSystem::shapeAngle);
    t.Field("simulationSpace", &ParticleSystem::simulationSpace);
    t.Field("maxParticles", &ParticleSystem::maxParticles);
}

// Repairs the fields in place, so the simulation can rely on them afterwards. The tests are
// negated comparisons so that NaN fails them as well.
void ParticleSystem::CheckAuthoredValues() {
    const std::string where = "ParticleSystem on '" + Object().Path() + "': ";
    // Simulate needs a positive duration: with 0 each emission step would have no length and use
    // up none of the frame.
    if (!(duration > 0.0f) || !std::isfinite(duration)) {
        Log::Warning(where + "duration " + std::to_string(duration) + " must be positive; using 1");
        duration = 1.0f;
    }
    if (!(emissionRate >= 0.0f) || !std::isfinite(emissionRate)) {
        Log::Warning(where + "emissionRate " + std::to_string(emissionRate) + " must be >= 0; using 0");
        emissionRate = 0.0f;
    }
    if (!(startLifetime > 0.0f) || !std::isfinite(startLifetime)) {
        Log::Warning(where + "startLifetime " + std::to_string(startLifetime) + " must be positive; using 1");
        startLifetime = 1.0f;
    }
    if (maxParticles < 0) {
        Log::Warning(where + "maxParticles " + std::to_string(maxParticles) + " must be >= 0; using 0");
        maxParticles = 0;
    }
    if (!(shapeRadius >= 0.0f) || !std::isfinite(shapeRadius)) {
        Log::Warning(where + "shapeRadius " + std::to_string(shapeRadius) + " must be >= 0; using 0");
        shapeRadius = 0.0f;
    }
    if (!(shapeAngle >= 0.0f && shapeAngle <= 180.0f)) {
        Log::Warning(where + "shapeAngle " + std::to_string(shapeAngle) + " must be in [0, 180]; clamping");
        // std::clamp would hand NaN back unchanged, so NaN is replaced by 0 first.
        shapeAngle = std::isnan(shapeAngle) ? 0.0f : std::clamp(shapeAngle, 0.0f, 180.0f);
    }
    for (const ParticleBurst& burst : bursts) {
        // Emission windows exclude their end, so with a duration of 5 a burst at exactly 5 is
        // never reached. It is only reported, and stays in the list.
        if (burst.time >= duration) {
            Log::Warning(where + "a burst at " + std::to_string(burst.time) +
                         " s lies beyond the duration of " + std::to_string(duration) + " s and never fires");
        }
    }
    if (!SortedByTime(sizeOverLife)) {
        Log::Warning(where + "sizeOverLife keys are out of time order; sorting them");
        // Curve evaluation searches the keys in order. A stable sort keeps keys with equal times
        // in their authored order, which decides the direction of a jump between them.
        std::stable_sort(sizeOverLife.begin(), sizeOverLife.end(),
                         [](const SizeKey& a, const SizeKey& b) { return a.time < b.time; });
    }
    if (!SortedByTime(colorOverLife)) {
        Log::Warning(where + "colorOverLife keys are out of time order; sorting them");
        std::stable_sort(colorOverLife.begin(), colorOverLife.end(),
                         [](const ColorKey& a, const ColorKey& b) { return a.time < b.time; });
    }
}

void ParticleSystem::OnCreate() {
    CheckAuthoredValues();
}

void ParticleSystem::OnEnable() {
    if (playOnAwake) {
        Play();
    }
}

void ParticleSystem::OnUpdate() {
    Simulate(Clock::Current().DeltaTime());
}

void ParticleSystem::Play() {
    // A repeated call must not rewind the cycle, or its early bursts would fire again. Particles
    // left from an earlier run are kept.
    if (emitting_) {
        return;
    }
    emitting_ = true;
    time_ = 0.0f;
    rateCarry_ = 0.0;
    SetFrameIdle(false);
}

void ParticleSystem::PlayWithChildren() {
    for (ParticleSystem* system : Object().GetComponentsInChildren<ParticleSystem>()) {
        system->Play();
    }
}

void ParticleSystem::Stop() {
    emitting_ = false;
}

void ParticleSystem::Clear() {
    particles_.clear();
}

void ParticleSystem::SetEmissionRate(float particlesPerSecond) {
    // Unlike the check on creation, which falls back to 0, a bad rate here leaves the current one
    // running.
    if (!(particlesPerSecond >= 0.0f) || !std::isfinite(particlesPerSecond)) {
        Log::Warning("ParticleSystem on '" + Object().Path() + "': emission rate " +
                     std::to_string(particlesPerSecond) + " must be >= 0; keeping " +
                     std::to_string(emissionRate));
        return;
    }
    emissionRate = particlesPerSecond;
}

void ParticleSystem::Simulate(float deltaTime) {
    // An idle system (most hit and muzzle effects, most of the time) has nothing to move; the
    // frame skips it until it plays or emits again.
    if (!IsAlive()) {
        SetFrameIdle(true);
        return;
    }
    if (!(deltaTime > 0.0f) || !std::isfinite(deltaTime)) {
        return;
    }
    // Moving comes before emission, so particles born in this frame keep age 0 and their birth
    // position until the next step.
    Advance(deltaTime);
    if (!emitting_) {
        SetFrameIdle(particles_.empty());
        return;
    }
    // Splits the frame at cycle ends: with a duration of 5, a cycle time of 4.9 and a frame of
    // 0.3, it emits over 4.9 to 5, wraps, then emits over 0 to 0.2. If the cycle limit is reached,
    // the rest of the frame emits nothing.
    float remaining = deltaTime;
    for (int cycles = 0; emitting_ && remaining > 0.0f && cycles <= kMaxCyclesPerFrame;) {
        const float step = std::min(remaining, duration - time_);
        EmitOverCycle(time_, time_ + step);
        time_ += step;
        remaining -= step;
        if (time_ >= duration) {
            if (looping) {
                time_ = 0.0f;
                ++cycles;
            } else {
                // A one-shot system rests at the end of its cycle. Its remaining particles keep it
                // alive, and a later Simulate marks it idle once they are gone.
                time_ = duration;
                emitting_ = false;
            }
        }
    }
}

void ParticleSystem::Advance(float deltaTime) {
    Vec3 gravity(0.0f, -kGravity * gravityModifier, 0.0f);
    // No gravity stays none in any space: the walk up the parents would find only zeros.
    if (simulationSpace == SimulationSpace::Local && gravityModifier != 0.0f) {
        // Local particles store velocity in the system's own axes, so world gravity has to be
        // brought into them before it is added.
        gravity = GetTransform().InverseTransformDirection(gravity);
    }
    // Particles that reach their lifetime in this step are removed before the move, so no work is
    // spent on them.
    std::erase_if(particles_, [deltaTime](Particle& p) {
        p.age += deltaTime;
        return p.age >= p.lifetime;
    });
    for (Particle& p : particles_) {
        // Velocity changes first and the move uses the new value: from rest, with a modifier of 1
        // and a step of 0.1, velocity becomes -0.981 and height drops by 0.0981.
        p.velocity += gravity * deltaTime;
        p.position += p.velocity * deltaTime;
    }
}

void ParticleSystem::EmitOverCycle(float from, float to) {
    int count = 0;
    for (const ParticleBurst& burst : bursts) {
        // The start counts and the end does not, so a burst on the border of two steps fires in
        // the second one only.
        if (burst.time >= from && burst.time < to) {
            count += burst.count;
        }
    }
    // At 10 particles per second and steps of 0.016, each step adds 0.16; the seventh reaches
    // 1.12, so one particle is born and 0.12 is carried on. The carry lasts across cycle wraps and
    // is reset by Play.
    rateCarry_ += static_cast<double>(emissionRate) * static_cast<double>(to - from);
    const double whole = std::floor(rateCarry_);
    rateCarry_ -= whole;
    // The cap comes before the cast because converting a double beyond int's range is undefined.
    // Whole particles above the cap are dropped, not carried.
    count += static_cast<int>(std::min(whole, 1e6));
    Emit(count);
}

void ParticleSystem::Emit(int count) {
    // The limit is tested before each birth, and births it refuses are not made up later. A
    // negative maxParticles is raised to 0, since casting it to size_t would give a huge limit.
    for (int i = 0; i < count && particles_.size() < static_cast<std::size_t>(std::max(maxParticles, 0));
         ++i) {
        Spawn();
    }
    // Emit also works on a system that is not playing; waking it lets the new particles move and
    // die.
    if (!particles_.empty()) {
        SetFrameIdle(false);
    }
}

void ParticleSystem::Spawn() {
    Vec3 position(0.0f);
    Vec3 direction(0.0f, 0.0f, 1.0f);
    switch (shape) {
        case ParticleShape::Point:
            direction = RandomDirection();
            break;
        case ParticleShape::Sphere:
            direction = RandomDirection();
            // The cube root spreads births evenly by volume: a draw of 0.125 gives half the
            // radius, which encloses an eighth of the sphere.
            position = direction * (shapeRadius * std::cbrt(Random::Value()));
            break;
        case ParticleShape::Cone: {
            const float around = Random::Range(0.0f, kTwoPi);
            // The square root does the same for the disc's area: a draw of 0.25 gives half the
            // radius.
            const float r = shapeRadius * std::sqrt(Random::Value());
            position = Vec3(r * std::cos(around), r * std::sin(around), 0.0f);
            // Drawing the cosine evenly, not the angle, keeps directions from crowding around +Z.
            // An angle of 0 gives +Z alone and 180 gives all directions. The tilt does not depend
            // on where on the disc the particle starts.
            const float cosTilt = Random::Range(std::cos(glm::radians(shapeAngle)), 1.0f);
            const float sinTilt = std::sqrt(std::max(0.0f, 1.0f - cosTilt * cosTilt));
            const float phi = Random::Range(0.0f, kTwoPi);
            direction = Vec3(sinTilt * std::cos(phi), sinTilt * std::sin(phi), cosTilt);
            break;
        }
    }
    Particle p;
    if (simulationSpace == SimulationSpace::World) {
        // World particles take the transform once, at birth, and later movement of the object
        // leaves them alone.
        p.position = GetTransform().TransformPoint(position);
        p.velocity = GetTransform().TransformDirection(direction) * startSpeed;
    } else {
        p.position = position;
        p.velocity = direction * startSpeed;
    }
    // Lifetime and size are copied into the particle, so changing the system's values affects
    // later births only.
    p.lifetime = startLifetime;
    p.startSize = startSize;
    particles_.push_back(p);
    ++emitted_;
}

namespace {
// A newborn particle is at the start of its life, whatever its lifetime (0 included).
float LifeOf(const Particle& particle) {
    return particle.age > 0.0f ? particle.age / particle.lifetime : 0.0f;
}
}  // namespace

float ParticleSystem::SizeOf(const Particle& particle) const {
    return particle.startSize * EvaluateSize(sizeOverLife, LifeOf(particle));
}

Color ParticleSystem::ColorOf(const Particle& particle) const {
    // The start colour is read from the system at each call, so changing it recolours live
    // particles too, unlike the start size.
    return Multiply(startColor, EvaluateColor(colorOverLife, LifeOf(particle)));
}

Vec3 ParticleSystem::WorldPosition(const Particle& particle) const {
    // Local positions go through the current transform on each call, so they follow the object as
    // it moves.
    return simulationSpace == SimulationSpace::World ? particle.position
                                                     : GetTransform().TransformPoint(particle.position);
}

}  // namespace engine
