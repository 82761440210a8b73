#pragma once
#include <cstdint>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/TypeBuilderFwd.h"
#include "engine/physics/ColliderShape.h"

namespace engine {

class PhysicsWorld;
class Rigidbody;

// Base of the box, sphere and capsule colliders. A collider takes part in the physics of its
// world's PhysicsWorld while it is enabled and its object active in the hierarchy; switching
// it off (disabling it, deactivating or destroying its object) takes it out at once, with the
// trigger exits described in PhysicsWorld.h.
//
// Solid or trigger: a trigger collides with nothing and reports what overlaps it. A collider
// belongs to the nearest active and enabled Rigidbody on its object or an ancestor (its
// attached rigidbody) and moves with it; without one it is static, placed from its transform
// every physics step. Shapes use the object's world scale; `center` is an offset in the
// object's local space. Changes (sizes, centre, trigger flag, layer, parent) take effect at
// the next physics step.
class Collider : public Component {
public:
    ~Collider() override;

    bool IsTrigger() const { return isTrigger_; }
    void SetTrigger(bool trigger) {
        isTrigger_ = trigger;
        ShapeChanged();
    }
    Vec3 Center() const { return center_; }
    void SetCenter(Vec3 center);

    bool CompareTag(std::string_view tag) const;
    // The Rigidbody on this object or the nearest ancestor that is active and enabled, or null.
    Rigidbody* AttachedRigidbody() const;

    // The shape in world units for an object of world scale `worldScale`.
    virtual ColliderShape WorldShape(Vec3 worldScale) const = 0;

    // Changes whenever a setter changes what WorldShape, Center or IsTrigger give.
    std::uint32_t ShapeVersion() const { return shapeVersion_; }

    // The physics world this collider is registered with, or null while it is switched off.
    PhysicsWorld* Physics() const { return physics_; }

protected:
    Collider() = default;
    Collider(const Collider& other)
        : Component(other), isTrigger_(other.isTrigger_), center_(other.center_) {}

    // The fields every collider authors; call from the concrete class's Describe.
    template <class T>
    static void DescribeCollider(TypeBuilder<T>& t) {
        t.template Field<bool>("isTrigger", &T::isTrigger_);
        t.template Field<Vec3>("center", &T::center_);
    }
    // Logs a rejected value in one line naming the object; the caller keeps a sensible one.
    void ReportBadValue(std::string_view what, float value, float used) const;
    // Every setter of a value WorldShape, Center or IsTrigger reads calls this, so that the
    // physics step need not read them again while nothing has changed.
    // The transform's watcher (the physics world) is told, so that it looks again.
    void ShapeChanged() {
        ++shapeVersion_;
        GetTransform().TellWatch();
    }

private:
    friend class PhysicsWorld;

    void OnEnable() final;
    void OnDisable() final;

    bool isTrigger_ = false;
    Vec3 center_{0.0f};
    PhysicsWorld* physics_ = nullptr;
    int slot_ = -1;
    std::uint32_t shapeVersion_ = 0;
};

}  // namespace engine
