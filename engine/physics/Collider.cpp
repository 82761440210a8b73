/*
 * Ties a collider to its physics world: enabling adds it, and disabling or destruction removes it
 * if it is still registered. It also looks up the rigidbody a collider belongs to and reports
 * rejected values for the concrete shapes.
 */
#include "engine/physics/Collider.h"

#include <cmath>
#include <string>

#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/services/Log.h"

namespace engine {

Collider::~Collider() {
    // Only reached while registered when the world is torn down without hooks: leave quietly.
    if (physics_ != nullptr) {
        physics_->RemoveCollider(*this, false);
    }
}

void Collider::SetCenter(Vec3 center) {
    for (int axis = 0; axis < 3; ++axis) {
        // Only finiteness is checked, since a negative offset is valid.
        if (!std::isfinite(center[axis])) {
            ReportBadValue("center", center[axis], 0.0f);
            center[axis] = 0.0f;
        }
    }
    center_ = center;
    ShapeChanged();
}

bool Collider::CompareTag(std::string_view tag) const {
    return Object().CompareTag(tag);
}

Rigidbody* Collider::AttachedRigidbody() const {
    // Starts at the collider's own object and climbs. An inactive or disabled body does not end
    // the search, so an active one further up can still be found.
    for (const SceneObject* o = &Object(); o != nullptr; o = o->ParentObject()) {
        for (const auto& component : o->Components()) {
            auto* body = dynamic_cast<Rigidbody*>(component.get());
            if (body != nullptr && body->IsActiveAndEnabled()) {
                return body;
            }
        }
    }
    return nullptr;
}

void Collider::ReportBadValue(std::string_view what, float value, float used) const {
    Log::Warning(std::string(TypeName()) + " on '" + Object().Path() + "': " + std::string(what) + " " +
                 std::to_string(value) + " is not a finite non-negative number; using " +
                 std::to_string(used));
}

void Collider::OnEnable() {
    // In a world without physics nothing is registered, and OnDisable then has nothing to undo.
    if (PhysicsWorld* physics = PhysicsWorld::Of(Object().GetWorld())) {
        physics->AddCollider(*this);
    }
}

void Collider::OnDisable() {
    if (physics_ != nullptr) {
        physics_->RemoveCollider(*this, true);
    }
}

}  // namespace engine
