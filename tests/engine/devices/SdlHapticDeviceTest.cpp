#include <gtest/gtest.h>

#include <memory>

#include "engine/audio/Haptics.h"
#include "engine/devices/SdlHapticDevice.h"

namespace engine {

// A test machine has no game controller (and SDL may not even start its controller subsystem):
// the rumble is not delivered, the call is still recorded, and closing twice or playing again
// after a close is safe.
TEST(SdlHapticDeviceTest, WithoutAControllerNothingIsDeliveredAndClosingIsSafeToRepeat) {
    Haptics::SetDevice(std::make_unique<SdlHapticDevice>());
    Haptics::SetDeviceEnabled(true);
    Haptics::ClearRecord();
    Haptics::Play(HapticPattern::HeavyImpact);
    Haptics::Shutdown();
    Haptics::Shutdown();
    Haptics::Play(HapticPattern::Success);
    ASSERT_EQ(Haptics::Recorded().size(), 2u);
    EXPECT_FALSE(Haptics::Recorded()[0].delivered);
    EXPECT_FALSE(Haptics::Recorded()[1].delivered);
    Haptics::SetDevice(nullptr);
    Haptics::ClearRecord();
}

}  // namespace engine
