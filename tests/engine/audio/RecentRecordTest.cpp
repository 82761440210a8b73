#include "engine/audio/RecentRecord.h"

#include <gtest/gtest.h>

#include "engine/audio/AudioClip.h"
#include "engine/audio/Haptics.h"
#include "engine/audio/SilentBackend.h"

namespace engine {
namespace {

constexpr std::size_t kLong = 5 * RecentRecord::kRecentLimit + 7;

// A long headless run plays a sound and a vibration with every bill: the records keep the latest
// entries, in order, and stay bounded however long the run goes on.
TEST(RecentRecordTest, TheSilentBackendKeepsTheLatestOneShotsInOrder) {
    SilentBackend silent;
    const AudioClip clip("Sounds/collect", 1, 22050, 16, std::vector<std::uint8_t>(64, 0));
    for (std::size_t i = 0; i < kLong; ++i) {
        silent.PlayOneShot(clip, 1.0f, 1.0f, static_cast<double>(i));
    }
    const auto& played = silent.Played();
    ASSERT_GE(played.size(), RecentRecord::kRecentLimit);
    ASSERT_LE(played.size(), 2 * RecentRecord::kRecentLimit);
    for (std::size_t k = 0; k < played.size(); ++k) {
        EXPECT_EQ(played[k].time, static_cast<double>(kLong - played.size() + k)) << k;
    }
    EXPECT_EQ(played.back().clip, "Sounds/collect");
}

TEST(RecentRecordTest, HapticsKeepTheLatestCallsInOrder) {
    Haptics::ClearRecord();
    for (std::size_t i = 0; i < kLong; ++i) {
        Haptics::Play(i % 2 == 0 ? HapticPattern::LightImpact : HapticPattern::SoftImpact);
    }
    const auto& calls = Haptics::Recorded();
    ASSERT_GE(calls.size(), RecentRecord::kRecentLimit);
    ASSERT_LE(calls.size(), 2 * RecentRecord::kRecentLimit);
    // The last call was number kLong - 1, an even one: a light impact; they alternate before it.
    for (std::size_t k = 0; k < calls.size(); ++k) {
        const std::size_t number = kLong - calls.size() + k;
        EXPECT_EQ(calls[k].pattern, number % 2 == 0 ? HapticPattern::LightImpact : HapticPattern::SoftImpact)
            << k;
    }
    Haptics::ClearRecord();
}

TEST(RecentRecordTest, ShortRecordsKeepEverything) {
    std::vector<int> record;
    for (int i = 0; i < 100; ++i) {
        RecentRecord::Append(record, i);
    }
    ASSERT_EQ(record.size(), 100u);
    EXPECT_EQ(record.front(), 0);
    EXPECT_EQ(record.back(), 99);
}

}  // namespace
}  // namespace engine
