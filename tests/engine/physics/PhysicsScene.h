#pragma once
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

// Writes every trigger call it receives into a shared log as "Receiver:Enter:Other" (object
// names), and can run an action inside each kind of call.
class TriggerProbe : public engine::ComponentOf<TriggerProbe> {
public:
    static constexpr const char* kTypeName = "TriggerProbe";
    TriggerProbe() = default;
    explicit TriggerProbe(std::vector<std::string>* log) : log_(log) {}

    void OnTriggerEnter(engine::Collider& other) override { Record("Enter", other, onEnter); }
    void OnTriggerStay(engine::Collider& other) override { Record("Stay", other, onStay); }
    void OnTriggerExit(engine::Collider& other) override { Record("Exit", other, onExit); }

    std::function<void(engine::Collider&)> onEnter;
    std::function<void(engine::Collider&)> onStay;
    std::function<void(engine::Collider&)> onExit;
    std::vector<float> deltas;  // Clock::DeltaTime() in each call

private:
    void Record(const char* kind, engine::Collider& other,
                const std::function<void(engine::Collider&)>& action) {
        deltas.push_back(engine::Clock::Current().DeltaTime());
        if (log_ != nullptr) {
            log_->push_back(Object().Name() + ":" + kind + ":" + other.Object().Name());
        }
        if (action) {
            // A copy: the action may destroy this component's object.
            auto run = action;
            run(other);
        }
    }
    std::vector<std::string>* log_ = nullptr;
};

inline TriggerProbe& ProbeOf(engine::SceneObject& object) {
    auto* probe = object.GetComponent<TriggerProbe>();
    if (probe == nullptr) {
        throw std::logic_error("no TriggerProbe on " + object.Name());
    }
    return *probe;
}

// A world with physics and helpers to place colliders. Physics steps are frames of exactly
// one fixed step.
class PhysicsScene {
public:
    engine::World world;
    engine::PhysicsWorld physics{world};
    std::vector<std::string> log;

    engine::SceneObject& Object(const std::string& name, engine::Vec3 position,
                                engine::Transform* parent = nullptr) {
        engine::SceneObject& object = world.CreateObject(name, parent);
        object.GetTransform().SetPosition(position);
        return object;
    }
    // A sphere collider (solid unless `trigger`) on a new object with a probe.
    engine::SphereCollider& Sphere(const std::string& name, engine::Vec3 position, float radius,
                                   bool trigger = false, engine::Transform* parent = nullptr) {
        engine::SceneObject& object = Object(name, position, parent);
        return AddSphere(object, radius, trigger);
    }
    engine::SphereCollider& AddSphere(engine::SceneObject& object, float radius, bool trigger) {
        auto& sphere = object.AddComponent<engine::SphereCollider>();
        sphere.SetRadius(radius);
        sphere.SetTrigger(trigger);
        object.AddComponent<TriggerProbe>(&log);
        return sphere;
    }
    engine::BoxCollider& Box(const std::string& name, engine::Vec3 position, engine::Vec3 size,
                             bool trigger = false) {
        engine::SceneObject& object = Object(name, position);
        auto& box = object.AddComponent<engine::BoxCollider>();
        box.SetSize(size);
        box.SetTrigger(trigger);
        object.AddComponent<TriggerProbe>(&log);
        return box;
    }
    // A wide static box whose top face is at y = 0.
    engine::BoxCollider& Ground(int layer = 0) {
        engine::SceneObject& ground = Object("Ground", engine::Vec3(0.0f, -0.5f, 0.0f));
        ground.SetLayer(layer);
        auto& box = ground.AddComponent<engine::BoxCollider>();
        box.SetSize(engine::Vec3(40.0f, 1.0f, 40.0f));
        return box;
    }
    // A dynamic box body.
    engine::Rigidbody& BodyBox(const std::string& name, engine::Vec3 position, engine::Vec3 size,
                               float mass = 1.0f) {
        engine::SceneObject& object = Object(name, position);
        object.AddComponent<engine::BoxCollider>().SetSize(size);
        auto& body = object.AddComponent<engine::Rigidbody>();
        body.SetMass(mass);
        return body;
    }

    void Step(int steps = 1) {
        for (int i = 0; i < steps; ++i) {
            world.Step(world.GetClock().FixedDeltaTime());
        }
    }
    // Log entries added since `mark`.
    std::vector<std::string> Since(std::size_t mark) const {
        return std::vector<std::string>(log.begin() + static_cast<std::ptrdiff_t>(mark), log.end());
    }
};
