/*
 * Tests shuffling, picking and removing at random on vectors and deques. One random result proves
 * little, so the tests count outcomes over many runs or compare sorted contents. Where a test
 * passes its own RandomSource, the seed is fixed and the draws repeat from run to run.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/services/RandomSource.h"
#include "game/util/ShuffleListExtensions.h"

namespace stackfort::test {
namespace {

using L = ShuffleListExtensions;

TEST(ShuffleListExtensionsTest, ShortListsStayAsTheyAre) {
    std::vector<int> empty;
    L::Shuffle(empty);
    EXPECT_TRUE(empty.empty());
    std::vector<std::string> one{"only"};
    L::Shuffle(one);
    EXPECT_EQ(one, std::vector<std::string>{"only"});
}

TEST(ShuffleListExtensionsTest, EveryOrderComesUpAboutEquallyOften) {
    // A shuffle that never leaves an element in place, or favours some orders, shows here.
    engine::RandomSource random(5);
    // Keyed by the resulting order, so an order that never comes up is missing from the map and
    // the size check finds it.
    std::map<std::vector<int>, int> seen;
    constexpr int kRuns = 6000;
    for (int i = 0; i < kRuns; ++i) {
        // Begins from the same order in each run; shuffling the last result again would hide a
        // bias.
        std::vector<int> list{1, 2, 3};
        L::Shuffle(list, random);
        ++seen[list];
    }
    ASSERT_EQ(seen.size(), 6u);
    for (const auto& [order, count] : seen) {
        // Each of the 6 orders is expected 1000 times. The standard deviation is about 29, so 120
        // leaves room for chance but not for a lopsided shuffle.
        EXPECT_NEAR(count, kRuns / 6, 120) << order[0] << order[1] << order[2];
    }
}

TEST(ShuffleListExtensionsTest, AShuffleKeepsTheElementsAndASeedReplaysIt) {
    std::deque<int> list;
    for (int i = 0; i < 50; ++i) {
        list.push_back(i);
    }
    std::deque<int> again = list;
    engine::RandomSource first(9);
    engine::RandomSource second(9);
    L::Shuffle(list, first);
    L::Shuffle(again, second);
    EXPECT_EQ(list, again);
    std::deque<int> sorted = list;
    std::sort(sorted.begin(), sorted.end());
    for (int i = 0; i < 50; ++i) {
        EXPECT_EQ(sorted[static_cast<std::size_t>(i)], i);
    }
    // The overload without a source has no known order to compare, so only its contents are
    // checked.
    L::Shuffle(list);
    std::sort(list.begin(), list.end());
    EXPECT_EQ(list, sorted);
}

TEST(ShuffleListExtensionsTest, RandomItemReachesEveryIndex) {
    std::vector<char> list{'a', 'b', 'c', 'd'};
    std::map<char, int> picked;
    // With four items, the chance that 400 fair picks miss one is negligible.
    for (int i = 0; i < 400; ++i) {
        ++picked[L::RandomItem(list)];
    }
    EXPECT_EQ(picked.size(), 4u);
    EXPECT_EQ(list.size(), 4u);
}

TEST(ShuffleListExtensionsTest, RemoveRandomTakesOutTheElementItReturns) {
    std::vector<int> list{10, 20, 30, 40, 50};
    std::vector<int> taken;
    while (!list.empty()) {
        const int item = L::RemoveRandom(list);
        // The values are all different, so a count of 0 shows that the returned element itself was
        // removed.
        EXPECT_EQ(std::count(list.begin(), list.end(), item), 0);
        taken.push_back(item);
    }
    std::sort(taken.begin(), taken.end());
    EXPECT_EQ(taken, (std::vector<int>{10, 20, 30, 40, 50}));
}

TEST(ShuffleListExtensionsTest, AnEmptyListFailsWithAnOutOfRangeErrorThatSaysSo) {
    std::vector<int> empty;
    const auto message = [&](auto operation) -> std::string {
        try {
            operation();
        } catch (const std::out_of_range& e) {
            return e.what();
        }
        // A call that does not throw fails the comparison with this text; an exception of another
        // type is not caught here and fails the test.
        return "no error";
    };
    EXPECT_EQ(message([&] { L::RandomItem(empty); }), "Cannot select a random item from an empty list");
    EXPECT_EQ(message([&] { L::RemoveRandom(empty); }), "Cannot remove a random item from an empty list");
}

}  // namespace
}  // namespace stackfort::test
