#pragma once
#include <cstddef>
#include <stdexcept>
#include <utility>

#include "engine/services/Random.h"
#include "engine/services/RandomSource.h"

namespace stackfort {

// Random operations on any indexable list (size(), operator[], erase(begin() + i)).
class ShuffleListExtensions {
public:
    // Fisher-Yates in place with a generator of its own, seeded from the device.
    template <class List>
    static void Shuffle(List& list) {
        engine::RandomSource random;
        Shuffle(list, random);
    }
    // The same with a given generator, so that a seed replays the order.
    template <class List>
    static void Shuffle(List& list, engine::RandomSource& random) {
        for (std::size_t n = list.size(); n > 1; --n) {
            const auto k = static_cast<std::size_t>(random.Range(0, static_cast<int>(n)));
            using std::swap;
            swap(list[k], list[n - 1]);
        }
    }

    // An element at a uniformly random index; std::out_of_range on an empty list.
    template <class List>
    static auto& RandomItem(List& list) {
        if (list.size() == 0) {
            throw std::out_of_range("Cannot select a random item from an empty list");
        }
        return list[RandomIndex(list.size())];
    }

    // Removes an element at a uniformly random index and returns it; std::out_of_range on an
    // empty list.
    template <class List>
    static auto RemoveRandom(List& list) {
        if (list.size() == 0) {
            throw std::out_of_range("Cannot remove a random item from an empty list");
        }
        const std::size_t index = RandomIndex(list.size());
        auto item = std::move(list[index]);
        list.erase(list.begin() + static_cast<std::ptrdiff_t>(index));
        return item;
    }

private:
    static std::size_t RandomIndex(std::size_t count) {
        return static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(count)));
    }
};

}  // namespace stackfort
