#pragma once
#include <vector>

#include "engine/core/Math.h"

namespace engine {
class SceneObject;
}  // namespace engine

namespace samples {

// The render-stress field's shooting, without game logic: every shooter fires a projectile from
// its pool at the nearest target on a fixed interval (shooters start out of step), and the
// projectile homes in on it nose first at a constant speed and goes back to its pool when it
// arrives or its target is gone. Positions are world positions.
class StressVolley {
public:
    struct Settings {
        float shotInterval = 0.8f;
        float projectileSpeed = 12.0f;
        // A flight that has not arrived by then is given up.
        float maxFlightSeconds = 3.0f;
        float arrivalDistance = 0.3f;
    };

    struct Shooter {
        engine::Vec3 muzzle{0.0f};
        // Index into the pools.
        std::size_t pool = 0;
    };

    void Setup(std::vector<Shooter> shooters, std::vector<engine::SceneObject*> targets,
               std::vector<std::vector<engine::SceneObject*>> pools, Settings settings);
    void Update(float deltaTime);

    int ShotsFired() const { return shotsFired_; }
    int InFlight() const { return static_cast<int>(flights_.size()); }

private:
    struct Flight {
        engine::SceneObject* projectile = nullptr;
        engine::SceneObject* target = nullptr;
        std::size_t pool = 0;
        float age = 0.0f;
    };
    void Fire(const Shooter& shooter);
    engine::SceneObject* NearestTarget(engine::Vec3 from) const;
    // Moves the flight on; false once it is over and its projectile is back in the pool.
    bool Fly(Flight& flight, float deltaTime);

    std::vector<Shooter> shooters_;
    std::vector<float> timers_;
    std::vector<engine::SceneObject*> targets_;
    // The idle projectiles of each pool.
    std::vector<std::vector<engine::SceneObject*>> idle_;
    std::vector<Flight> flights_;
    Settings settings_;
    int shotsFired_ = 0;
};

}  // namespace samples
