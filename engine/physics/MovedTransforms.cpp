/*
 * Keeps one entry per watched transform, holding the slots on it; the entry's index is the tag
 * given to SetWatch and expected by Changed. Changed queues a tag, with the told flag blocking
 * repeats, and Take turns the queue into slot lists and empties it. Entries are made by the first
 * Add on a transform and freed by the last Remove.
 */
#include "engine/physics/MovedTransforms.h"

#include <algorithm>
#include <cstddef>

#include "engine/core/Transform.h"

namespace engine {

// Unhooks the transforms, which would otherwise keep a pointer to a destroyed watcher; free
// entries have none.
MovedTransforms::~MovedTransforms() {
    for (Entry& entry : entries_) {
        if (entry.transform != nullptr) {
            entry.transform->SetWatch(nullptr, -1);
        }
    }
}

MovedTransforms::Entry& MovedTransforms::Watch(Transform& transform) {
    if (transform.Watch() == this) {
        return entries_[static_cast<std::size_t>(transform.WatchTag())];
    }
    int tag = 0;
    if (!free_.empty()) {
        tag = free_.back();
        free_.pop_back();
    } else {
        tag = static_cast<int>(entries_.size());
        // May move the entries, so a reference from an earlier Watch call must not be used after
        // this.
        entries_.emplace_back();
    }
    Entry& entry = entries_[static_cast<std::size_t>(tag)];
    entry.transform = &transform;
    // New to the step: it reads the pose of a new slot anyway.
    entry.told = false;
    transform.SetWatch(this, tag);
    return entry;
}

void MovedTransforms::ReleaseIfUnused(Entry& entry) {
    // A shared transform stays watched until its last collider and its body are gone.
    if (!entry.colliders.empty() || entry.body >= 0) {
        return;
    }
    // Read before SetWatch, which replaces the tag with -1.
    const int tag = entry.transform->WatchTag();
    entry.transform->SetWatch(nullptr, -1);
    entry.transform = nullptr;
    // A tag still in told_ is skipped by Take while its entry is free, and harmless once reused.
    free_.push_back(tag);
}

void MovedTransforms::AddCollider(Transform& transform, int slot) {
    Watch(transform).colliders.push_back(slot);
}

void MovedTransforms::RemoveCollider(Transform& transform, int slot) {
    if (transform.Watch() != this) {
        return;
    }
    Entry& entry = entries_[static_cast<std::size_t>(transform.WatchTag())];
    std::erase(entry.colliders, slot);
    ReleaseIfUnused(entry);
}

void MovedTransforms::AddBody(Transform& transform, int slot) {
    Watch(transform).body = slot;
}

void MovedTransforms::RemoveBody(Transform& transform, int slot) {
    if (transform.Watch() != this) {
        return;
    }
    Entry& entry = entries_[static_cast<std::size_t>(transform.WatchTag())];
    // Removing a slot that AddBody has since replaced leaves the newer body in place.
    if (entry.body == slot) {
        entry.body = -1;
    }
    ReleaseIfUnused(entry);
}

void MovedTransforms::Changed(int tag) {
    Entry& entry = entries_[static_cast<std::size_t>(tag)];
    if (!entry.told) {
        entry.told = true;
        told_.push_back(tag);
    }
}

bool MovedTransforms::Told(const Transform& transform) const {
    return transform.Watch() == this && entries_[static_cast<std::size_t>(transform.WatchTag())].told;
}

void MovedTransforms::Take(std::vector<int>& colliders, std::vector<int>& bodies) {
    for (const int tag : told_) {
        Entry& entry = entries_[static_cast<std::size_t>(tag)];
        if (!entry.told) {
            continue;  // freed since, or already taken
        }
        entry.told = false;
        if (entry.transform == nullptr) {
            continue;
        }
        colliders.insert(colliders.end(), entry.colliders.begin(), entry.colliders.end());
        if (entry.body >= 0) {
            bodies.push_back(entry.body);
        }
    }
    told_.clear();
}

}  // namespace engine
