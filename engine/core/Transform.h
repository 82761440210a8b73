#pragma once
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "engine/core/Math.h"
#include "engine/core/TransformWatch.h"

namespace engine {

class SceneObject;

// Pose of a scene object relative to its parent, and the hierarchy links.
// Every SceneObject has exactly one Transform; the object owns its children, so the hierarchy
// is also the ownership tree. World values are derived from the parent chain:
// position = parent.position + parent.rotation * (parent.lossyScale * localPosition),
// rotation = parent.rotation * localRotation, lossyScale = parent.lossyScale * localScale.
// They are computed once per change and kept: a change of the local pose or of the parent marks
// this transform and its descendants stale, and the next read recomputes them from the parent's.
// A stale transform's descendants are all stale too, so marking stops at one already stale, and
// it visits only children that have been read since they were last marked.
// The kept values are the same arithmetic on the same inputs, so they are bit for bit what a
// walk up the parents gives. Reads write the cache: one object is read by one thread at a time.
//
// Change stamps: every change of the local pose or of the parent takes a new stamp from one
// process-wide counter. A reader that kept the world values of a transform together with
// LatestStamp() at the time can later ask ChangedSince whether they may differ now, without
// recomputing them: nothing on the parent chain has a newer stamp means nothing has moved.
//
// Watching: a transform may name one TransformWatch, which hears of every change of its local
// pose or parent, and of a descendant when an ancestor's change makes its kept pose stale. A
// descendant whose pose has not been read since the last such change is stale already and hears
// nothing more, so a watcher reads the pose of every transform it has heard of.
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
    void SetLocalPosition(Vec3 value) { Assign(localPosition_, value); }
    Quat LocalRotation() const { return localRotation_; }
    void SetLocalRotation(Quat value) { Assign(localRotation_, glm::normalize(value)); }
    Vec3 LocalScale() const { return localScale_; }
    void SetLocalScale(Vec3 value) { Assign(localScale_, value); }
    Vec3 LocalEulerAngles() const { return QuatToEuler(localRotation_); }
    void SetLocalEulerAngles(Vec3 degrees) { Assign(localRotation_, EulerToQuat(degrees)); }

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

    // One watcher at a time, with its tag for this transform; nullptr stops the watching.
    void SetWatch(TransformWatch* watch, int tag) {
        watch_ = watch;
        watchTag_ = tag;
    }
    TransformWatch* Watch() const { return watch_; }
    int WatchTag() const { return watchTag_; }
    // Tells the watcher that something else about the object it keeps has changed.
    void TellWatch() const {
        if (watch_ != nullptr) {
            watch_->Changed(watchTag_);
        }
    }

    // The newest stamp handed out so far, to keep with values read now.
    static std::uint64_t LatestStamp() { return stampCounter_.load(std::memory_order_relaxed); }
    // Whether this transform or any ancestor has changed after `stamp` was the latest.
    bool ChangedSince(std::uint64_t stamp) const {
        // A kept pose computed no later than `stamp`: nothing on the chain has changed since it
        // was computed (a change marks it stale), so nothing has changed after `stamp` either.
        if (!poseStale_ && poseComputedAt_ <= stamp) {
            return false;
        }
        for (const Transform* t = this; t != nullptr; t = t->parent_) {
            if (t->stamp_ > stamp) {
                return true;
            }
        }
        return false;
    }

private:
    friend class SceneObject;
    friend class World;

    // Every write of a local value or the parent link goes through these, so none misses its
    // stamp; writing the very value already held (bit for bit, so -0 still replaces 0) is no
    // change. Objects may be built on a loading thread while the main thread runs, hence the
    // atomic counter.
    template <class T>
    void Assign(T& field, const T& value) {
        if (std::memcmp(&field, &value, sizeof(T)) != 0) {
            field = value;
            Touch();
        }
    }
    void LinkParent(Transform* parent) { Assign(parent_, parent); }
    // The kept world pose of a transform with a parent, recomputed first when stale.
    void RefreshWorldPose() const {
        if (poseStale_) {
            ComputeWorldPose();
        }
    }
    void ComputeWorldPose() const;
    void Touch() {
        stamp_ = stampCounter_.fetch_add(1, std::memory_order_relaxed) + 1;
        TellWatch();
        if (!poseStale_) {
            MarkPoseStale();
        }
    }
    // Marks this transform and every descendant that still holds a kept pose.
    void MarkPoseStale();

    static inline std::atomic<std::uint64_t> stampCounter_{0};

    SceneObject& owner_;
    Transform* parent_ = nullptr;
    TransformWatch* watch_ = nullptr;
    int watchTag_ = -1;
    std::uint64_t stamp_ = 0;
    Vec3 localPosition_{0.0f};
    Quat localRotation_ = IdentityQuat();
    Vec3 localScale_{1.0f};
    // The world pose, valid while !poseStale_ (for a root it is the local pose).
    mutable bool poseStale_ = true;
    // False: every child is stale, so marking stops here. Set when a child keeps its pose.
    mutable bool keptBelow_ = false;
    // LatestStamp() when the kept pose was computed.
    mutable std::uint64_t poseComputedAt_ = 0;
    mutable Vec3 worldPosition_{0.0f};
    mutable Quat worldRotation_ = IdentityQuat();
    mutable Vec3 worldScale_{1.0f};
};

}  // namespace engine
