#include "engine/physics/TriggerPairs.h"

#include <algorithm>

namespace engine {

namespace {
std::uint64_t KeyOf(std::uint32_t low, std::uint32_t high) {
    return (std::uint64_t{low} << 32) | high;
}
bool ByKey(const TriggerPair& a, const TriggerPair& b) {
    return a.key < b.key;
}
}  // namespace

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
    const auto it = std::lower_bound(touching_.begin(), touching_.end(), probe, ByKey);
    return it != touching_.end() && it->key == key && !it->ended;
}

void TriggerPairs::Clear() {
    touching_.clear();
    found_.clear();
}

}  // namespace engine
