/*
 * Checks when HapticsManager passes a pattern on to the engine, by setting "vibration" in the
 * fixture's settings and reading the engine's record of patterns. With 1 or with no setting at all
 * both patterns are recorded; with 0, 2 or -1 nothing is.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/audio/Haptics.h"
#include "game/presentation/HapticsManager.h"
#include "tests/game/presentation/PresentationFixture.h"

namespace stackfort::test {
namespace {

class HapticsManagerTest : public PresentationFixture {};

struct VibrationCase {
    std::optional<int> vibration;  // none: the key is absent
    bool plays;
};

TEST_F(HapticsManagerTest, OnlyAVibrationSettingOfExactlyOnePlaysThePattern) {
    const VibrationCase cases[] = {{1, true}, {0, false}, {2, false}, {-1, false}, {std::nullopt, true}};
    for (const VibrationCase& c : cases) {
        SCOPED_TRACE(c.vibration ? std::to_string(*c.vibration) : "absent");
        // Removes the value of the previous case; without this the last case would find -1 instead
        // of an absent key.
        settings.DeleteAll();
        if (c.vibration) {
            settings.SetInt("vibration", *c.vibration);
        }
        engine::Haptics::ClearRecord();
        HapticsManager::Haptic(engine::HapticPattern::SoftImpact);
        // The longer form with its extra arguments must obey the same setting as the short one
        // above.
        HapticsManager::Haptic(engine::HapticPattern::Success, true, true, nullptr, 3);
        if (c.plays) {
            // Fatal, because the lines below index the record and would read past its end if a
            // pattern were missing.
            ASSERT_EQ(engine::Haptics::Recorded().size(), 2u);
            EXPECT_EQ(engine::Haptics::Recorded()[0].pattern, engine::HapticPattern::SoftImpact);
            EXPECT_EQ(engine::Haptics::Recorded()[1].pattern, engine::HapticPattern::Success);
        } else {
            EXPECT_TRUE(engine::Haptics::Recorded().empty());
        }
    }
}

}  // namespace
}  // namespace stackfort::test
