#pragma once
#include <vector>

#include "engine/core/TransformWatch.h"

namespace engine {

class Transform;

// The transforms of a physics world's colliders and bodies, watched, so that a step looks only
// at the slots whose transforms have changed since the last one instead of at every slot: most
// colliders are scenery, and most bodies bills lying still. Several slots may share a transform
// (a body and the collider on its object, or colliders side by side).
class MovedTransforms final : public TransformWatch {
public:
    MovedTransforms() = default;
    // Stops watching every transform still watched; they must all still exist.
    ~MovedTransforms();
    MovedTransforms(const MovedTransforms&) = delete;
    MovedTransforms& operator=(const MovedTransforms&) = delete;

    void AddCollider(Transform& transform, int slot);
    void RemoveCollider(Transform& transform, int slot);
    void AddBody(Transform& transform, int slot);
    void RemoveBody(Transform& transform, int slot);

    // Appends the collider and body slots on transforms changed since the last call, and forgets them.
    void Take(std::vector<int>& colliders, std::vector<int>& bodies);
    // Whether the transform has changed since the last Take.
    bool Told(const Transform& transform) const;

    void Changed(int tag) override;

private:
    struct Entry {
        Transform* transform = nullptr;
        std::vector<int> colliders;
        int body = -1;
        bool told = false;
    };

    Entry& Watch(Transform& transform);
    void ReleaseIfUnused(Entry& entry);

    std::vector<Entry> entries_;
    std::vector<int> free_;
    std::vector<int> told_;
};

}  // namespace engine
