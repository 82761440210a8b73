#pragma once
#include "engine/physics/ColliderOf.h"

namespace engine {

// A sphere of `radius` around `center`, scaled by the largest axis of the object's world scale.
// The radius may change at run time; the physics takes it at the next step.
class SphereCollider : public ColliderOf<SphereCollider> {
public:
    static constexpr const char* kTypeName = "SphereCollider";
    static void Describe(TypeBuilder<SphereCollider>& t);

    float Radius() const { return radius_; }
    // A negative or non-finite radius is logged and replaced by 0.
    void SetRadius(float radius);

    ColliderShape WorldShape(Vec3 worldScale) const override;

private:
    float radius_ = 0.5f;
};

}  // namespace engine
