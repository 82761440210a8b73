/*
 * Keeps scene objects in a tree and turns local poses into world poses. A structural change moves
 * the owning pointer out of the old parent object, or out of the world for a root, and inserts it
 * at the new place. World reads refresh a cached pose by pulling the parent's cached pose first,
 * so a read goes up the chain only as far as something is stale. World writes are converted into
 * local values and stored through Assign, which stamps the change, tells the watcher and marks the
 * cached poses below as stale.
 */
#include "engine/core/Transform.h"

#include <utility>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/services/Log.h"

namespace engine {

Transform& Transform::Root() {
    Transform* t = this;
    while (t->parent_ != nullptr) {
        t = t->parent_;
    }
    return *t;
}

// The walk starts at this transform, so it counts as a child of itself; SetParent relies on that
// to refuse parenting an object to itself.
bool Transform::IsChildOf(const Transform& ancestor) const {
    for (const Transform* t = this; t != nullptr; t = t->parent_) {
        if (t == &ancestor) {
            return true;
        }
    }
    return false;
}

void Transform::SetParent(Transform* parent, bool keepWorldPose) {
    if (parent == parent_) {
        return;
    }
    if (parent != nullptr && parent->IsChildOf(*this)) {
        Log::Error("Cannot parent '" + owner_.Name() + "' under its own descendant '" +
                   parent->Object().Name() + "'");
        return;
    }
    World* world = owner_.GetWorld();
    // With neither a parent nor a world there is no owner here to take the object's unique_ptr
    // from.
    if (parent_ == nullptr && world == nullptr) {
        Log::Error("Cannot reparent the detached root '" + owner_.Name() +
                   "': add it with SceneObject::AddChild");
        return;
    }
    // Read while the old parent is still linked; after the move the same calls would go through
    // the new chain.
    const Vec3 worldPosition = Position();
    const Quat worldRotation = Rotation();
    const Vec3 worldScale = LossyScale();

    std::unique_ptr<SceneObject> self =
        parent_ != nullptr ? parent_->Object().DetachChild(owner_) : world->DetachRoot(owner_);
    if (parent != nullptr) {
        parent->Object().InsertChild(std::move(self), parent->ChildCount());
    } else {
        world->InsertRoot(std::move(self), world->RootCount());
    }
    // SetPosition and SetRotation already work against the new parent here. Scale is divided per
    // axis: a world scale of 6 under a parent scale of 2 gives a local 3, and an axis where the
    // parent scale is 0 takes the world value as it is.
    if (keepWorldPose) {
        SetPosition(worldPosition);
        SetRotation(worldRotation);
        const Vec3 parentScale = parent_ != nullptr ? parent_->LossyScale() : Vec3(1.0f);
        Assign(localScale_, Vec3(parentScale.x != 0.0f ? worldScale.x / parentScale.x : worldScale.x,
                                 parentScale.y != 0.0f ? worldScale.y / parentScale.y : worldScale.y,
                                 parentScale.z != 0.0f ? worldScale.z / parentScale.z : worldScale.z));
    }
    // Comes last, so that hooks run by a change of activation read the final pose.
    if (World* w = owner_.GetWorld()) {
        w->RefreshActivation(owner_);
    }
}

std::size_t Transform::ChildCount() const {
    return owner_.ChildCount();
}

Transform* Transform::GetChild(std::size_t index) const {
    if (index >= owner_.ChildCount()) {
        return nullptr;
    }
    return &owner_.Child(index).GetTransform();
}

std::size_t Transform::SiblingIndex() const {
    if (parent_ != nullptr) {
        const auto& siblings = parent_->Object().children_;
        for (std::size_t i = 0; i < siblings.size(); ++i) {
            if (siblings[i].get() == &owner_) {
                return i;
            }
        }
    } else if (World* world = owner_.GetWorld()) {
        for (std::size_t i = 0; i < world->RootCount(); ++i) {
            if (&world->Root(i) == &owner_) {
                return i;
            }
        }
    }
    return 0;
}

// The object is detached before the index is clamped, so the index is its final place: moving A to
// 2 in A B C D gives B C A D.
void Transform::SetSiblingIndex(std::size_t index) {
    if (parent_ != nullptr) {
        SceneObject& parentObject = parent_->Object();
        auto self = parentObject.DetachChild(owner_);
        parentObject.InsertChild(std::move(self), std::min(index, parentObject.ChildCount()));
    } else if (World* world = owner_.GetWorld()) {
        auto self = world->DetachRoot(owner_);
        world->InsertRoot(std::move(self), std::min(index, world->RootCount()));
    }
}

void Transform::SetAsLastSibling() {
    // The cast gives the largest size_t, which the clamp turns into the last place.
    SetSiblingIndex(static_cast<std::size_t>(-1));
}

// Takes the first child with a matching name at each level and never backtracks: if the first of
// two "Panel" children has no "Text", "Panel/Text" gives null. An empty path gives this transform.
Transform* Transform::Find(std::string_view path) const {
    const Transform* current = this;
    while (!path.empty() && current != nullptr) {
        const std::size_t slash = path.find('/');
        const std::string_view name = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        const Transform* next = nullptr;
        for (std::size_t i = 0; i < current->ChildCount(); ++i) {
            if (current->GetChild(i)->Object().Name() == name) {
                next = current->GetChild(i);
                break;
            }
        }
        current = next;
    }
    return const_cast<Transform*>(current);
}

void Transform::ComputeWorldPose() const {
    if (parent_ == nullptr) {
        worldPosition_ = localPosition_;
        worldRotation_ = localRotation_;
        worldScale_ = localScale_;
    } else {
        parent_->RefreshWorldPose();
        // Lets a later change of the parent reach this pose; without the flag marking would stop
        // at the parent and this pose would stay outdated.
        parent_->keptBelow_ = true;
        worldPosition_ =
            parent_->worldPosition_ + parent_->worldRotation_ * (parent_->worldScale_ * localPosition_);
        worldRotation_ = glm::normalize(parent_->worldRotation_ * localRotation_);
        worldScale_ = parent_->worldScale_ * localScale_;
    }
    poseStale_ = false;
    poseComputedAt_ = LatestStamp();
}

void Transform::MarkPoseStale() {
    poseStale_ = true;
    if (!keptBelow_) {
        return;
    }
    // Cleared because every child is stale after the loop; further changes then stop here until a
    // child is read again. Children get no stamp of their own, since ChangedSince finds the
    // changed ancestor by walking up.
    keptBelow_ = false;
    for (const auto& child : owner_.children_) {
        Transform& t = child->transform_;
        if (!t.poseStale_) {
            t.TellWatch();
            t.MarkPoseStale();
        }
    }
}

Vec3 Transform::Position() const {
    if (parent_ == nullptr) {
        return localPosition_;
    }
    RefreshWorldPose();
    return worldPosition_;
}

// Inverts the world position formula: world x 12 under an unrotated parent at x 10 with scale 2
// gives local x 1. An axis with parent scale 0 gets local 0, as dividing is impossible there.
void Transform::SetPosition(Vec3 world) {
    if (parent_ == nullptr) {
        Assign(localPosition_, world);
        return;
    }
    parent_->RefreshWorldPose();
    const Vec3 scale = parent_->worldScale_;
    const Vec3 unrotated = glm::inverse(parent_->worldRotation_) * (world - parent_->worldPosition_);
    Assign(localPosition_, Vec3(scale.x != 0.0f ? unrotated.x / scale.x : 0.0f,
                                scale.y != 0.0f ? unrotated.y / scale.y : 0.0f,
                                scale.z != 0.0f ? unrotated.z / scale.z : 0.0f));
}

Quat Transform::Rotation() const {
    if (parent_ == nullptr) {
        return localRotation_;
    }
    RefreshWorldPose();
    return worldRotation_;
}

void Transform::SetRotation(Quat world) {
    world = glm::normalize(world);
    Assign(localRotation_,
           parent_ == nullptr ? world : glm::normalize(glm::inverse(parent_->Rotation()) * world));
}

Vec3 Transform::LossyScale() const {
    if (parent_ == nullptr) {
        return localScale_;
    }
    RefreshWorldPose();
    return worldScale_;
}

void Transform::SetPositionAndRotation(Vec3 position, Quat rotation) {
    SetPosition(position);
    SetRotation(rotation);
}

void Transform::LookAt(Vec3 worldTarget, Vec3 worldUp) {
    const Vec3 direction = worldTarget - Position();
    // Closer than this there is no usable direction, so the rotation stays.
    if (glm::length(direction) < 1e-6f) {
        return;
    }
    SetRotation(LookRotation(direction, worldUp));
}

Vec3 Transform::TransformPoint(Vec3 local) const {
    RefreshWorldPose();
    return worldPosition_ + worldRotation_ * (worldScale_ * local);
}

Vec3 Transform::InverseTransformPoint(Vec3 world) const {
    RefreshWorldPose();
    const Vec3 scale = worldScale_;
    const Vec3 p = glm::inverse(worldRotation_) * (world - worldPosition_);
    return Vec3(scale.x != 0.0f ? p.x / scale.x : 0.0f, scale.y != 0.0f ? p.y / scale.y : 0.0f,
                scale.z != 0.0f ? p.z / scale.z : 0.0f);
}

Mat4 Transform::LocalToWorldMatrix() const {
    RefreshWorldPose();
    // Translation, rotation, then scale, so the matrix maps a point as TransformPoint does.
    Mat4 m = glm::translate(Mat4(1.0f), worldPosition_) * glm::mat4_cast(worldRotation_);
    return glm::scale(m, worldScale_);
}

}  // namespace engine
