/*
 * Fires pooled projectiles at targets and steers them until they arrive, time out or lose their
 * target. Setup hands over the shooters, targets and pools; each Update then runs the shot timers
 * first and moves the flights second, so a new shot already moves in the update that fired it. A
 * projectile passes from its idle list to a flight and back to the same list.
 */
#include "samples/demo/StressVolley.h"

#include <algorithm>
#include <limits>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/particles/TrailRenderer.h"

namespace samples {

namespace {
// Aimed at the target's middle, not its feet.
const engine::Vec3 kAimLift(0.0f, 0.8f, 0.0f);
}  // namespace

void StressVolley::Setup(std::vector<Shooter> shooters, std::vector<engine::SceneObject*> targets,
                         std::vector<std::vector<engine::SceneObject*>> pools, Settings settings) {
    shooters_ = std::move(shooters);
    targets_ = std::move(targets);
    idle_ = std::move(pools);
    settings_ = settings;
    // Without this floor an interval of zero would make every shooter fire at every update.
    settings_.shotInterval = std::max(settings_.shotInterval, 0.05f);
    flights_.clear();
    timers_.clear();
    // Out of step, so that the shots spread over the interval instead of coming all at once.
    for (std::size_t i = 0; i < shooters_.size(); ++i) {
        // With an interval of 0.8 and four shooters the timers start at 0, 0.2, 0.4 and 0.6, so
        // the last shooter fires first.
        timers_.push_back(settings_.shotInterval * static_cast<float>(i) /
                          static_cast<float>(shooters_.size()));
    }
}

void StressVolley::Update(float deltaTime) {
    for (std::size_t i = 0; i < shooters_.size(); ++i) {
        timers_[i] += deltaTime;
        if (timers_[i] >= settings_.shotInterval) {
            // Subtracting keeps the overshoot: a timer at 0.83 with interval 0.8 goes on from
            // 0.03, not from zero.
            timers_[i] -= settings_.shotInterval;
            Fire(shooters_[i]);
        }
    }
    flights_.erase(std::remove_if(flights_.begin(), flights_.end(),
                                  [&](Flight& flight) { return !Fly(flight, deltaTime); }),
                   flights_.end());
}

void StressVolley::Fire(const Shooter& shooter) {
    engine::SceneObject* target = NearestTarget(shooter.muzzle);
    // A shot that finds no active target or no idle projectile is dropped; the timer has already
    // been reduced, so the shooter waits for its next interval.
    if (target == nullptr || shooter.pool >= idle_.size() || idle_[shooter.pool].empty()) {
        return;
    }
    std::vector<engine::SceneObject*>& idle = idle_[shooter.pool];
    engine::SceneObject* projectile = idle.back();
    idle.pop_back();
    projectile->GetTransform().SetPosition(shooter.muzzle);
    // A pooled trail would otherwise streak from where its last flight ended.
    if (auto* trail = projectile->GetComponent<engine::TrailRenderer>()) {
        trail->Clear();
    }
    projectile->SetActive(true);
    flights_.push_back(Flight{projectile, target, shooter.pool, 0.0f});
    ++shotsFired_;
}

engine::SceneObject* StressVolley::NearestTarget(engine::Vec3 from) const {
    engine::SceneObject* nearest = nullptr;
    float best = std::numeric_limits<float>::max();
    for (engine::SceneObject* target : targets_) {
        if (!target->ActiveInHierarchy()) {
            continue;
        }
        const float distance = glm::distance(from, target->GetTransform().Position());
        // On equal distances the earlier target in the list wins.
        if (distance < best) {
            best = distance;
            nearest = target;
        }
    }
    return nearest;
}

bool StressVolley::Fly(Flight& flight, float deltaTime) {
    flight.age += deltaTime;
    engine::Transform& transform = flight.projectile->GetTransform();
    const bool targetGone = !flight.target->ActiveInHierarchy();
    if (!targetGone) {
        const engine::Vec3 aim = flight.target->GetTransform().Position() + kAimLift;
        const engine::Vec3 toAim = aim - transform.Position();
        const float distance = glm::length(toAim);
        const float step = settings_.projectileSpeed * deltaTime;
        // Almost at the aim point there is no usable direction, so the projectile keeps its last
        // rotation.
        if (distance > 1e-4f) {
            transform.SetRotation(engine::LookRotation(toAim / distance));
        }
        // Landing on the aim when the step covers the distance prevents overshooting, and a
        // distance of zero never reaches the division.
        transform.SetPosition(distance <= step ? aim : transform.Position() + toAim * (step / distance));
        // The distance was measured before the move, so the step is taken off: 0.45 away with a
        // step of 0.2 leaves 0.25, which counts as arrived at an arrival distance of 0.3.
        if (distance - step > settings_.arrivalDistance && flight.age < settings_.maxFlightSeconds) {
            return true;
        }
    }
    flight.projectile->SetActive(false);
    idle_[flight.pool].push_back(flight.projectile);
    return false;
}

}  // namespace samples
