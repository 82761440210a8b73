#pragma once
#include <cstddef>
#include <string_view>

#include "engine/core/Math.h"

namespace engine {

class SceneObject;

// Pose of a scene object relative to its parent, and the hierarchy links.
// Every SceneObject has exactly one Transform; the object owns its children, so the hierarchy
// is also the ownership tree. World values are derived from the parent chain on each call:
// position = parent.position + parent.rotation * (parent.lossyScale * localPosition),
// rotation = parent.rotation * localRotation, lossyScale = parent.lossyScale * localScale.
class Transform {
public:
    explicit Transform(SceneObject& owner) : owner_(owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    SceneObject& Object() const { return owner_; }
    Transform* Parent() const { return parent_; }
    Transform& Root();

    // Moves this object under `parent` (nullptr: a root of its world), as the last child.
    // With keepWorldPose the world position, rotation and scale are kept; otherwise the local ones.
    void SetParent(Transform* parent, bool keepWorldPose = true);
    std::size_t ChildCount() const;
    Transform* GetChild(std::size_t index) const;
    std::size_t SiblingIndex() const;
    void SetSiblingIndex(std::size_t index);
    void SetAsLastSibling();
    // Descendant by a "/"-separated path of names relative to this transform ("Panel/Text").
    Transform* Find(std::string_view path) const;
    bool IsChildOf(const Transform& ancestor) const;

    Vec3 LocalPosition() const { return localPosition_; }
    void SetLocalPosition(Vec3 value) { localPosition_ = value; }
    Quat LocalRotation() const { return localRotation_; }
    void SetLocalRotation(Quat value) { localRotation_ = glm::normalize(value); }
    Vec3 LocalScale() const { return localScale_; }
    void SetLocalScale(Vec3 value) { localScale_ = value; }
    Vec3 LocalEulerAngles() const { return QuatToEuler(localRotation_); }
    void SetLocalEulerAngles(Vec3 degrees) { localRotation_ = EulerToQuat(degrees); }

    Vec3 Position() const;
    void SetPosition(Vec3 world);
    Quat Rotation() const;
    void SetRotation(Quat world);
    Vec3 EulerAngles() const { return QuatToEuler(Rotation()); }
    void SetEulerAngles(Vec3 degrees) { SetRotation(EulerToQuat(degrees)); }
    Vec3 LossyScale() const;
    void SetPositionAndRotation(Vec3 position, Quat rotation);

    Vec3 Forward() const { return Rotation() * kForward; }
    Vec3 Right() const { return Rotation() * kRight; }
    Vec3 Up() const { return Rotation() * kUp; }
    // Turns the forward axis towards a world point (no change when the point is this position).
    void LookAt(Vec3 worldTarget, Vec3 worldUp = kUp);

    Vec3 TransformPoint(Vec3 local) const;
    Vec3 InverseTransformPoint(Vec3 world) const;
    Vec3 TransformDirection(Vec3 local) const { return Rotation() * local; }
    Vec3 InverseTransformDirection(Vec3 world) const { return glm::inverse(Rotation()) * world; }
    Mat4 LocalToWorldMatrix() const;

private:
    friend class SceneObject;
    friend class World;
    SceneObject& owner_;
    Transform* parent_ = nullptr;
    Vec3 localPosition_{0.0f};
    Quat localRotation_ = IdentityQuat();
    Vec3 localScale_{1.0f};
};

}  // namespace engine
