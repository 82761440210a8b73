/*
 * Checks the rumble that belongs to each haptic pattern and how Haptics::Play records and delivers
 * it. Play looks up the rumble, offers it to the installed device if output is enabled, and
 * records the call together with whether the device took it. Device, enabled flag and record are
 * shared by the process, so the fixtures set them before each test and reset them afterwards.
 */
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <tuple>
#include <vector>

#include "engine/audio/AudioTypes.h"
#include "engine/audio/HapticDevice.h"
#include "engine/audio/Haptics.h"
#include "engine/core/EnumNames.h"

namespace engine {
namespace {

// Has to list every pattern. The name test compares its length with the registered names, so a
// pattern registered but not added here makes that test fail.
constexpr HapticPattern kAll[] = {HapticPattern::Success,      HapticPattern::LightImpact,
                                  HapticPattern::MediumImpact, HapticPattern::HeavyImpact,
                                  HapticPattern::RigidImpact,  HapticPattern::SoftImpact};

TEST(Haptics, EveryPatternIsADistinctNamedRumble) {
    // Sets drop duplicates, so two patterns with the same motor strengths and duration, or the
    // same name, leave fewer entries than kAll and fail the size checks.
    std::set<std::tuple<float, float, std::uint32_t>> rumbles;
    std::set<std::string> names;
    for (HapticPattern p : kAll) {
        const HapticRumble r = Haptics::RumbleFor(p);
        SCOPED_TRACE(HapticPatternName(p));
        EXPECT_GT(r.durationMs, 0u);
        // At least one of the two motors has to run, and neither may go above full strength, 1.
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

// Without a device installed, on or off, every call is recorded and none is delivered.
class HapticsRecording : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override {
        // GetParam is the enabled flag, so each test here runs once with output on and once with
        // it off.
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
    // LightImpact appears twice on purpose: repeated patterns must stay separate entries in the
    // record.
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

// A device that takes every rumble while `accepting`, and counts what it was asked.
class FakeHapticDevice : public HapticDevice {
public:
    // Kept outside the device because Haptics takes ownership of the device itself. The test can
    // read the counts, and change accepting, without a pointer to it.
    struct Counts {
        std::vector<HapticRumble> rumbles;
        int closes = 0;
        bool accepting = true;
    };
    explicit FakeHapticDevice(Counts& counts) : counts_(counts) {}
    bool Rumble(const HapticRumble& rumble) override {
        counts_.rumbles.push_back(rumble);
        return counts_.accepting;
    }
    void Close() override { ++counts_.closes; }

private:
    // Refers to the fixture's counts, which have to outlive the device.
    Counts& counts_;
};

class HapticsOnADevice : public ::testing::Test {
protected:
    void SetUp() override {
        Haptics::SetDevice(std::make_unique<FakeHapticDevice>(counts_));
        Haptics::SetDeviceEnabled(true);
        Haptics::ClearRecord();
    }
    void TearDown() override {
        // Removes the device while counts_ still exists, as the device holds a reference to it.
        Haptics::SetDevice(nullptr);
        Haptics::SetDeviceEnabled(true);
        Haptics::ClearRecord();
    }

    FakeHapticDevice::Counts counts_;
};

TEST_F(HapticsOnADevice, TheDeviceGetsThePatternsRumbleAndSaysWhetherItWasDelivered) {
    Haptics::Play(HapticPattern::HeavyImpact);
    // The device still receives the second rumble but turns it down, so the call is recorded as
    // not delivered.
    counts_.accepting = false;
    Haptics::Play(HapticPattern::Success);
    ASSERT_EQ(counts_.rumbles.size(), 2u);
    EXPECT_EQ(counts_.rumbles[0], Haptics::RumbleFor(HapticPattern::HeavyImpact));
    EXPECT_EQ(counts_.rumbles[1], Haptics::RumbleFor(HapticPattern::Success));
    ASSERT_EQ(Haptics::Recorded().size(), 2u);
    EXPECT_TRUE(Haptics::Recorded()[0].delivered);
    EXPECT_FALSE(Haptics::Recorded()[1].delivered);
}

TEST_F(HapticsOnADevice, SwitchedOffTheDeviceIsClosedAndNeverAskedButCallsAreRecorded) {
    Haptics::SetDeviceEnabled(false);
    // Closed by the switch itself, before any further Play, so a rumble in progress need not wait
    // for the next call.
    EXPECT_EQ(counts_.closes, 1);
    Haptics::Play(HapticPattern::LightImpact);
    EXPECT_TRUE(counts_.rumbles.empty());
    ASSERT_EQ(Haptics::Recorded().size(), 1u);
    EXPECT_FALSE(Haptics::Recorded()[0].delivered);
}

TEST_F(HapticsOnADevice, ShutdownClosesTheDeviceAndKeepsItForTheNextPlay) {
    Haptics::Shutdown();
    EXPECT_EQ(counts_.closes, 1);
    // No new SetDevice in between: the device that was closed gets this rumble, so Shutdown must
    // not discard it.
    Haptics::Play(HapticPattern::RigidImpact);
    EXPECT_EQ(counts_.rumbles.size(), 1u);
    EXPECT_TRUE(Haptics::Recorded().back().delivered);
}

}  // namespace
}  // namespace engine
