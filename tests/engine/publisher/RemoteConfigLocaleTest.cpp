/*
 * Proves that remote numbers are read, and defaults are shown in warnings, with a dot whatever
 * locale the process is in. The test writes a settings file, switches to a comma locale, confirms
 * the switch took hold, and only then refreshes and looks values up.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <iostream>
#include <sstream>

#include "engine/publisher/RemoteConfig.h"
#include "engine/services/LogCapture.h"
#include "tests/engine/publisher/CommaLocale.h"
#include "tests/support/TempDirectory.h"
#include "tests/support/TextFile.h"

namespace engine {
namespace {

TEST(RemoteConfigLocaleTest, NumbersReadWithADotUnderACommaLocale) {
    LogCapture log;
    TempDirectory dir;
    const auto file = dir.Path() / "remote-config.json";
    TextFile::Write(file, R"({"expEnemyKill": "0.05", "bridgeUnlockMul": "1e-3", "bridgeUnlockValue": "-2.5",
                              "expTowerUpgrade": "0,3", "levelSystemActive": "true"})");
    CommaLocale comma;
    // The locale must really be in force, or this test would prove nothing.
    std::ostringstream cpp;
    cpp << 0.5;
    ASSERT_EQ(cpp.str(), "0,5");
    if (comma.CLocaleSet()) {
        // Under a comma locale strtod stops at the dot, so "0.5" reads as 0.
        EXPECT_EQ(std::strtod("0.5", nullptr), 0.0) << comma.CName();
    } else {
        std::cout << "[ note ] no comma C locale here; checked the C++ locale only\n";
    }

    RemoteConfig config(file);
    config.Refresh();

    // A locale-bound parser would stop after the first 0 and give 0 instead of 0.05.
    EXPECT_EQ(config.GetFloat("expEnemyKill", 9.0f), 0.05f);
    EXPECT_EQ(config.GetFloat("bridgeUnlockMul", 9.0f), 0.001f);
    EXPECT_EQ(config.GetFloat("bridgeUnlockValue", 9.0f), -2.5f);
    EXPECT_EQ(config.GetFloat("expTowerUpgrade", 0.2f), 0.2f);  // a comma is no decimal point here
    EXPECT_TRUE(config.GetBool("levelSystemActive", false));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "using the default 0.2"))
        << "the default is shown with a dot";
}

}  // namespace
}  // namespace engine
