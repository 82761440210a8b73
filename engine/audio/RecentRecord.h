#pragma once
#include <cstddef>
#include <utility>
#include <vector>

namespace engine {

// The record a silent run keeps of what it played (sounds, vibrations), for tests to read. A
// long headless run plays a sound with every bill, so only the latest entries are kept: at
// twice kRecentLimit the older half goes, which keeps the cost per entry constant.
struct RecentRecord {
    static constexpr std::size_t kRecentLimit = 4096;

    template <class T>
    static void Append(std::vector<T>& record, T entry) {
        if (record.size() >= 2 * kRecentLimit) {
            record.erase(record.begin(), record.end() - static_cast<std::ptrdiff_t>(kRecentLimit));
        }
        record.push_back(std::move(entry));
    }
};

}  // namespace engine
