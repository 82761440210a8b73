#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/physics/TriggerPair.h"

namespace engine {

class PhysicsRoster;

// The touching trigger pairs of the last step, and the difference a new step makes.
// Allocation-free once its vectors have grown to the scene's size.
class TriggerPairs {
public:
    void BeginScan() { found_.clear(); }
    // A touching pair found in this step's contacts (either order, duplicates allowed).
    void Add(std::uint32_t idA, int slotA, std::uint32_t idB, int slotB);
    // Makes the found pairs current: `ended` gets copies of pairs that no longer touch, `began`
    // and `continued` indices into Touching() of new pairs and of pairs that touched before.
    void Commit(std::vector<TriggerPair>& ended, std::vector<int>& began, std::vector<int>& continued);

    std::vector<TriggerPair>& Touching() { return touching_; }
    const std::vector<TriggerPair>& Touching() const { return touching_; }
    bool Contains(std::uint32_t idA, std::uint32_t idB) const;
    void Clear();

    // The first inconsistency in the touching pairs, empty when there is none: pairs out of key
    // order or repeated, ids in the wrong order, and pairs still touching whose slots no longer
    // hold the registrations their ids name.
    std::string Validate(const PhysicsRoster& roster) const;

private:
    std::vector<TriggerPair> touching_;  // sorted by key
    std::vector<TriggerPair> found_;
};

}  // namespace engine
