#include <gtest/gtest.h>

#include "app/GameIdentity.h"
#include "engine/core/World.h"
#include "engine/publisher/RemoteConfig.h"
#include "engine/services/LogCapture.h"
#include "game/islands/RemoteConfigManager.h"

namespace stackfort::test {
namespace {

// The names a remote settings file may give without a warning are exactly those the game looks
// up: a new lookup left out of the list would be warned about as unknown, a name left in after
// its lookup went would be accepted without effect.
TEST(RemoteSettingNames, AreTheNamesTheGameLooksUp) {
    engine::LogCapture log;
    engine::RemoteConfig::Instance().Clear();
    engine::World world;
    world.CreateObject("Remote").AddComponent<RemoteConfigManager>();
    EXPECT_EQ(engine::RemoteConfig::Instance().NamesAskedFor(), RemoteSettingNames());
}

}  // namespace
}  // namespace stackfort::test
