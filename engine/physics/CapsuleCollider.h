#pragma once
#include "engine/physics/CapsuleAxis.h"
#include "engine/physics/ColliderOf.h"

namespace engine {

// A capsule around `center` along a local axis: `height` is its whole length, caps included
// (a height below twice the radius gives a sphere). The height scales with the world scale of
// its axis, the radius with the larger of the other two.
class CapsuleCollider : public ColliderOf<CapsuleCollider> {
public:
    static constexpr const char* kTypeName = "CapsuleCollider";
    static void Describe(TypeBuilder<CapsuleCollider>& t);

    float Radius() const { return radius_; }
    void SetRadius(float radius);
    float Height() const { return height_; }
    void SetHeight(float height);
    CapsuleAxis Direction() const { return direction_; }
    void SetDirection(CapsuleAxis direction) {
        direction_ = direction;
        ShapeChanged();
    }

    ColliderShape WorldShape(Vec3 worldScale) const override;

private:
    float radius_ = 0.5f;
    float height_ = 2.0f;
    CapsuleAxis direction_ = CapsuleAxis::Y;
};

}  // namespace engine
