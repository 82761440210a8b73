/*
 * Compares a world's bookkeeping lists with its object tree and returns the first disagreement as
 * text, or an empty string when they agree. Walk first gathers the objects and components that the
 * roots reach, checking back pointers on the way. Check then sorts those pointers and uses them as
 * the reference for the live list, the waiting starts, the hook lists and the pending destroys, in
 * that order. The order matters: the live list is looked up by later passes, so it has to be
 * proven and sorted before them. The world is only read.
 */
#include "engine/core/WorldValidator.h"

#include <algorithm>

#include <unordered_set>
#include <utility>
#include <vector>

#include "engine/core/World.h"

namespace engine {

namespace {

// Follows the component and its object, so call it only once the pointer has been found in the
// hierarchy. The result reads like: Type on 'Root/Child'.
std::string Describe(const Component& component) {
    return std::string(component.TypeName()) + " on '" + component.Object().Path() + "'";
}

// The objects and components reachable from the roots, each with the checks that need only it.
// Sorted vectors rather than hash sets: the check runs after every world operation in tests, on
// worlds of many thousand objects, and a node allocation per entry dominated its cost.
struct Reachable {
    // Both vectors are in walk order until Check sorts them; Holds and Repeated give wrong answers
    // before that. A non-empty problem means the walk stopped early and the vectors are
    // incomplete.
    std::vector<const SceneObject*> objects;
    std::vector<const Component*> components;
    std::string problem;
};

// Compares addresses only and never follows item, so it may be asked about a pointer to a deleted
// object.
template <class T>
bool Holds(const std::vector<const T*>& sorted, const T* item) {
    return std::binary_search(sorted.begin(), sorted.end(), item);
}

// The first entry that stands twice in a sorted vector, or null.
template <class T>
const T* Repeated(const std::vector<const T*>& sorted) {
    // Looking at neighbours is enough because sorting puts equal pointers side by side.
    const auto twice = std::adjacent_find(sorted.begin(), sorted.end());
    return twice != sorted.end() ? *twice : nullptr;
}

// Depth first; parent is the transform the object was reached from, null for a root. The first
// problem is kept: calls made after it return at once, so the loops over siblings and roots need
// no check of their own.
void Walk(const World& world, const SceneObject& object, const Transform* parent, Reachable& found) {
    if (!found.problem.empty()) {
        return;
    }
    if (object.GetWorld() != &world) {
        found.problem = "object '" + object.Path() + "' is in the hierarchy but names another world";
        return;
    }
    if (object.GetTransform().Parent() != parent) {
        found.problem = "object '" + object.Path() + "' does not point back at its parent";
        return;
    }
    // An object listed twice is found once the walk is over. The walk ends anyway: every object
    // reached points back at the one it was reached from, so a path from a root cannot loop.
    found.objects.push_back(&object);
    for (const auto& component : object.Components()) {
        if (&component->Object() != &object) {
            found.problem = "a component of '" + object.Path() + "' names another object as its own";
            return;
        }
        found.components.push_back(component.get());
    }
    for (std::size_t i = 0; i < object.ChildCount(); ++i) {
        Walk(world, object.Child(i), &object.GetTransform(), found);
    }
}

}  // namespace

std::string WorldValidator::Check(const World& world) {
    Reachable found;
    for (const auto& root : world.roots_) {
        Walk(world, *root, nullptr, found);
    }
    // Has to come before any lookup: after a broken walk the vectors lack objects, and sound list
    // entries would be reported as dangling.
    if (!found.problem.empty()) {
        return "world: " + found.problem;
    }
    std::sort(found.objects.begin(), found.objects.end());
    if (const SceneObject* twice = Repeated(found.objects)) {
        return "world: object '" + twice->Path() + "' appears twice in the hierarchy";
    }
    std::sort(found.components.begin(), found.components.end());

    // Pointers are compared before they are followed: a dangling entry is reported, not read.
    std::vector<const Component*> live;
    live.reserve(world.liveCount_);
    std::size_t holes = 0;
    for (const auto& [order, bucket] : world.live_) {
        for (std::size_t i = 0; i < bucket.size(); ++i) {
            const Component* c = bucket[i];
            // Builds its text only when a check fails, so a sound entry costs no string work.
            const auto where = [&, order = order] {
                return "live list entry " + std::to_string(i) + " of execution order " +
                       std::to_string(order);
            };
            if (c == nullptr) {
                ++holes;
                continue;
            }
            if (!Holds(found.components, c)) {
                return "world: " + where() + " is on no object of the world (dangling)";
            }
            live.push_back(c);
            if (!c->created_ || c->destroyed_) {
                return "world: " + where() + " (" + Describe(*c) + ") is " +
                       (c->destroyed_ ? "destroyed" : "not created");
            }
            if (c->ExecutionOrder() != order) {
                return "world: " + where() + " (" + Describe(*c) + ") has execution order " +
                       std::to_string(c->ExecutionOrder());
            }
        }
    }
    // Sorted for Repeated here and for the Holds lookups in the start and hook passes below.
    std::sort(live.begin(), live.end());
    if (const Component* twice = Repeated(live)) {
        // Named by its second place in the list, where a scan in order meets it again.
        bool seen = false;
        for (const auto& [order, bucket] : world.live_) {
            for (std::size_t i = 0; i < bucket.size(); ++i) {
                // The exchange runs only on a match: the first one sets seen and yields false, the
                // second yields true. With the component at entries 1 and 4, entry 4 is reported.
                if (bucket[i] == twice && std::exchange(seen, true)) {
                    return "world: live list entry " + std::to_string(i) + " of execution order " +
                           std::to_string(order) + " (" + Describe(*twice) + ") is listed twice";
                }
            }
        }
    }
    // A bucket of five slots with two nulls must be matched by a live count of 3 and a hole count
    // of 2.
    if (live.size() != world.liveCount_ || holes != world.liveHoles_) {
        return "world: the live list holds " + std::to_string(live.size()) + " components and " +
               std::to_string(holes) + " holes, but counts " + std::to_string(world.liveCount_) + " and " +
               std::to_string(world.liveHoles_);
    }

    // One set serves both lists, so a component that stands in pendingStarts_ and in startBatch_
    // also counts as waiting twice.
    std::unordered_set<const Component*> waiting;
    for (const auto* list : {&world.pendingStarts_, &world.startBatch_}) {
        for (const Component* c : *list) {
            if (c == nullptr) {
                continue;
            }
            if (!Holds(found.components, c)) {
                return "world: a pending start is on no object of the world (dangling)";
            }
            if (!waiting.insert(c).second) {
                return "world: " + Describe(*c) + " waits to start twice";
            }
            if (!c->startQueued_ || c->destroyed_) {
                return "world: " + Describe(*c) + " waits to start but is " +
                       (c->destroyed_ ? "destroyed" : "not marked as queued");
            }
        }
    }
    // The opposite direction: the passes above show that listed components belong there, this one
    // that no component of the tree is missing from its list.
    for (const Component* c : found.components) {
        if (c->created_ && !c->destroyed_ && !Holds(live, c)) {
            return "world: " + Describe(*c) + " is created but missing from the live list";
        }
        if (c->startQueued_ && !waiting.contains(c)) {
            return "world: " + Describe(*c) + " is marked as queued to start but waits in no list";
        }
    }

    // The per-hook lists: exactly the live enabled components whose class overrides that hook,
    // in creation order.
    for (std::size_t hook = 0; hook < world.hooked_.size(); ++hook) {
        // Summed over all execution orders, since the expected number below is too.
        std::size_t listed = 0;
        for (const auto& [order, list] : world.hooked_[hook]) {
            const Component* previous = nullptr;
            for (const Component* c : list) {
                const auto where = [&, order = order] {
                    return "hook list " + std::to_string(hook) + " of execution order " +
                           std::to_string(order);
                };
                if (c == nullptr) {
                    return "world: the " + where() + " has an empty entry";
                }
                if (!Holds(live, c)) {
                    return "world: an entry of the " + where() + " is not live (dangling or destroyed)";
                }
                // Hook 2, the late update list, tests the mask 1u << 2, which is 4.
                if ((c->frameHooks_ & (1u << hook)) == 0 || c->ExecutionOrder() != order ||
                    !c->enableCalled_) {
                    return "world: " + Describe(*c) + " is in the " + where() + " it does not belong to";
                }
                // Equal sequences fail too, so a component listed twice in a row is caught here.
                // The comparison restarts with each execution order.
                if (previous != nullptr && previous->sequence_ >= c->sequence_) {
                    return "world: " + Describe(*c) + " is out of creation order in the " + where();
                }
                previous = c;
                ++listed;
            }
        }
        // Listed entries are already known to be live, in the right list and free of repeats, so
        // equal counts mean that none is missing. Three matching components with two listed is a
        // failure.
        const auto expected =
            static_cast<std::size_t>(std::count_if(live.begin(), live.end(), [&](const Component* c) {
                return (c->frameHooks_ & (1u << hook)) != 0 && c->enableCalled_;
            }));
        if (listed != expected) {
            return "world: the hook list " + std::to_string(hook) + " holds " + std::to_string(listed) +
                   " components, but " + std::to_string(expected) + " live enabled ones override that hook";
        }
    }

    // Entry i of one vector belongs to entry i of the other, so the lengths must agree before the
    // loops below index both.
    if (world.pendingDestroyObjects_.size() != world.pendingDestroyObjectPtrs_.size() ||
        world.pendingDestroyComponents_.size() != world.pendingDestroyComponentTokens_.size()) {
        return "world: a pending destroy list and its tokens differ in length";
    }
    for (std::size_t i = 0; i < world.pendingDestroyObjectPtrs_.size(); ++i) {
        // An expired token means the target is already gone. That is no error, but the raw pointer
        // beside it must not be followed.
        if (world.pendingDestroyObjects_[i].expired()) {
            continue;
        }
        const SceneObject* o = world.pendingDestroyObjectPtrs_[i];
        if (!Holds(found.objects, o)) {
            return "world: a pending object destroy names an object outside the world (dangling)";
        }
        if (!o->IsDestroyed()) {
            return "world: '" + o->Path() + "' waits to be destroyed but is not marked destroyed";
        }
    }
    std::unordered_set<const Component*> doomed;
    for (std::size_t i = 0; i < world.pendingDestroyComponents_.size(); ++i) {
        if (world.pendingDestroyComponentTokens_[i].expired()) {
            continue;
        }
        const Component* c = world.pendingDestroyComponents_[i];
        if (!Holds(found.components, c)) {
            return "world: a pending component destroy names a component outside the world (dangling)";
        }
        if (!doomed.insert(c).second) {
            return "world: " + Describe(*c) + " waits to be destroyed twice";
        }
    }
    return {};
}

}  // namespace engine
