/*
 * Keeps the sorted list of trigger pairs that touch and works out what a new scan changes. Add
 * only gathers pairs in found_; Commit sorts them, walks them beside the previous list and swaps
 * the two vectors. After the swap found_ holds the old list, so BeginScan has to run before the
 * next Add. Contains and Validate read the list Commit left behind.
 */
#include "engine/physics/TriggerPairs.h"

#include <algorithm>

#include "engine/physics/PhysicsRoster.h"

namespace engine {

namespace {
// Widened before the shift, since shifting a 32-bit value by 32 is undefined; ids 3 and 7 give 3 *
// 2^32 + 7.
std::uint64_t KeyOf(std::uint32_t low, std::uint32_t high) {
    return (std::uint64_t{low} << 32) | high;
}
bool ByKey(const TriggerPair& a, const TriggerPair& b) {
    return a.key < b.key;
}
}  // namespace

// Slots travel with their ids: Add(7, 2, 3, 5) stores ids 3 and 7 with slotA 5 and slotB 2, so
// either order gives the same key.
void TriggerPairs::Add(std::uint32_t idA, int slotA, std::uint32_t idB, int slotB) {
    TriggerPair pair;
    if (idA < idB) {
        pair.key = KeyOf(idA, idB);
        pair.slotA = slotA;
        pair.slotB = slotB;
    } else {
        pair.key = KeyOf(idB, idA);
        pair.slotA = slotB;
        pair.slotB = slotA;
    }
    found_.push_back(pair);
}

void TriggerPairs::Commit(std::vector<TriggerPair>& ended, std::vector<int>& began,
                          std::vector<int>& continued) {
    ended.clear();
    began.clear();
    continued.clear();
    std::sort(found_.begin(), found_.end(), ByKey);
    found_.erase(std::unique(found_.begin(), found_.end(),
                             [](const TriggerPair& a, const TriggerPair& b) { return a.key == b.key; }),
                 found_.end());
    // Both lists ascend by key, so one pass is enough: old keys 1, 2, 4 against found keys 2, 3, 4
    // end 1, continue 2 and 4, and begin 3.
    std::size_t old = 0;
    for (std::size_t i = 0; i < found_.size(); ++i) {
        TriggerPair& now = found_[i];
        while (old < touching_.size() && touching_[old].key < now.key) {
            if (!touching_[old].ended) {
                ended.push_back(touching_[old]);
            }
            ++old;
        }
        if (old < touching_.size() && touching_[old].key == now.key && !touching_[old].ended) {
            // A found pair starts with both flags false; without this copy a continuing pair would
            // get no Stay and later no Exit.
            now.announcedA = touching_[old].announcedA;
            now.announcedB = touching_[old].announcedB;
            continued.push_back(static_cast<int>(i));
            ++old;
        } else {
            if (old < touching_.size() && touching_[old].key == now.key) {
                ++old;  // the same ids cannot return once ended; skip the stale entry
            }
            began.push_back(static_cast<int>(i));
        }
    }
    for (; old < touching_.size(); ++old) {
        if (!touching_[old].ended) {
            ended.push_back(touching_[old]);
        }
    }
    touching_.swap(found_);
}

bool TriggerPairs::Contains(std::uint32_t idA, std::uint32_t idB) const {
    const std::uint64_t key = idA < idB ? KeyOf(idA, idB) : KeyOf(idB, idA);
    TriggerPair probe;
    probe.key = key;
    // Marking a pair ended leaves its key alone, so the order this search needs holds between
    // commits.
    const auto it = std::lower_bound(touching_.begin(), touching_.end(), probe, ByKey);
    return it != touching_.end() && it->key == key && !it->ended;
}

void TriggerPairs::Clear() {
    touching_.clear();
    found_.clear();
}

std::string TriggerPairs::Validate(const PhysicsRoster& roster) const {
    for (std::size_t i = 0; i < touching_.size(); ++i) {
        const TriggerPair& pair = touching_[i];
        const std::string name = "trigger pair " + std::to_string(i) + " (ids " + std::to_string(pair.IdA()) +
                                 " and " + std::to_string(pair.IdB()) + ")";
        if (i > 0 && touching_[i - 1].key >= pair.key) {
            return "trigger pairs: " + name +
                   (touching_[i - 1].key == pair.key ? " is listed twice" : " is out of order");
        }
        if (pair.IdA() == 0 || pair.IdA() >= pair.IdB()) {
            return "trigger pairs: " + name + " does not name the first registered collider first";
        }
        // Ended pairs are exempt, as their collider may already have left its slot.
        if (!pair.ended && (!roster.ColliderValid(pair.slotA, pair.IdA()) ||
                            !roster.ColliderValid(pair.slotB, pair.IdB()))) {
            return "trigger pairs: " + name + " still touches, but slots " + std::to_string(pair.slotA) +
                   " and " + std::to_string(pair.slotB) + " no longer hold both colliders";
        }
    }
    return {};
}

}  // namespace engine
