#pragma once
#include "engine/physics/ColliderOf.h"

namespace engine {

// A box of `size` (full edge lengths, in local space) around `center`, scaled per axis by the
// object's world scale.
class BoxCollider : public ColliderOf<BoxCollider> {
public:
    static constexpr const char* kTypeName = "BoxCollider";
    static void Describe(TypeBuilder<BoxCollider>& t);

    Vec3 Size() const { return size_; }
    // Negative or non-finite edges are logged and replaced by 0.
    void SetSize(Vec3 size);

    ColliderShape WorldShape(Vec3 worldScale) const override;

private:
    Vec3 size_{1.0f};
};

}  // namespace engine
