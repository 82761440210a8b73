#include <gtest/gtest.h>

#include <set>
#include <tuple>

#include "engine/audio/AudioTypes.h"
#include "engine/audio/Haptics.h"
#include "engine/core/EnumNames.h"

namespace engine {
namespace {

constexpr HapticPattern kAll[] = {HapticPattern::Success,      HapticPattern::LightImpact,
                                  HapticPattern::MediumImpact, HapticPattern::HeavyImpact,
                                  HapticPattern::RigidImpact,  HapticPattern::SoftImpact};

TEST(Haptics, EveryPatternIsADistinctNamedRumble) {
    std::set<std::tuple<float, float, std::uint32_t>> rumbles;
    std::set<std::string> names;
    for (HapticPattern p : kAll) {
        const HapticRumble r = Haptics::RumbleFor(p);
        SCOPED_TRACE(HapticPatternName(p));
        EXPECT_GT(r.durationMs, 0u);
        EXPECT_GT(r.lowFrequency + r.highFrequency, 0.0f);
        EXPECT_LE(std::max(r.lowFrequency, r.highFrequency), 1.0f);
        rumbles.emplace(r.lowFrequency, r.highFrequency, r.durationMs);
        names.insert(HapticPatternName(p));
    }
    EXPECT_EQ(rumbles.size(), std::size(kAll));
    EXPECT_EQ(names.size(), std::size(kAll));
    // Heavier impacts drive the heavy motor harder.
    EXPECT_LT(Haptics::RumbleFor(HapticPattern::LightImpact).lowFrequency,
              Haptics::RumbleFor(HapticPattern::MediumImpact).lowFrequency);
    EXPECT_LT(Haptics::RumbleFor(HapticPattern::MediumImpact).lowFrequency,
              Haptics::RumbleFor(HapticPattern::HeavyImpact).lowFrequency);
}

TEST(Haptics, NamesAreRegisteredForAuthoring) {
    AudioTypes::Register();
    ASSERT_EQ(EnumNames<HapticPattern>::Get().size(), std::size(kAll));
    const std::string* name = EnumNames<HapticPattern>::NameOf(HapticPattern::RigidImpact);
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(*name, "RigidImpact");
}

// With the device off nothing touches SDL; with it on there is no controller on a test machine
// (and SDL may even fail to start): either way every call is recorded and none is delivered.
class HapticsRecording : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override {
        Haptics::SetDeviceEnabled(GetParam());
        Haptics::ClearRecord();
    }
    void TearDown() override {
        Haptics::Shutdown();
        Haptics::SetDeviceEnabled(true);
        Haptics::ClearRecord();
    }
};

TEST_P(HapticsRecording, RecordsEveryCallInOrderWithItsRumble) {
    const HapticPattern sequence[] = {HapticPattern::LightImpact, HapticPattern::SoftImpact,
                                      HapticPattern::LightImpact, HapticPattern::Success};
    for (HapticPattern p : sequence) {
        Haptics::Play(p);
    }
    const auto& calls = Haptics::Recorded();
    ASSERT_EQ(calls.size(), std::size(sequence));
    for (std::size_t i = 0; i < calls.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(calls[i].pattern, sequence[i]);
        EXPECT_EQ(calls[i].rumble, Haptics::RumbleFor(sequence[i]));
        EXPECT_FALSE(calls[i].delivered);
    }
}

INSTANTIATE_TEST_SUITE_P(DeviceOnAndOff, HapticsRecording, ::testing::Bool());

}  // namespace
}  // namespace engine
