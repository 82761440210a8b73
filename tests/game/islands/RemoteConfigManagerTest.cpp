/*
 * Checks how the remote settings file in the data folder replaces fields of a RemoteConfigManager,
 * and when. Values are taken in as the component is created, so a test writes the JSON first and
 * creates the component second; a file written later counts only for a component made after the
 * scene is unloaded. Results are read from the component's fields, the static instance and the
 * captured log lines.
 */
#include "game/islands/RemoteConfigManager.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/core/World.h"
#include "engine/publisher/RemoteConfig.h"
#include "tests/game/core/SaveFixture.h"
#include "tests/support/TextFile.h"

namespace stackfort::test {
namespace {

class RemoteConfigManagerTest : public SaveFixture {
protected:
    void SetUp() override {
        SaveFixture::SetUp();
        // WriteRemote puts its file straight into this folder, so it has to exist first. Creating
        // a folder that is already there is no error.
        std::filesystem::create_directories(DataDir());
    }
    void TearDown() override {
        // Destroying the component also clears RemoteConfigManager::instance, so the next test
        // does not start with a pointer to a dead object.
        world.UnloadScene();
        SaveFixture::TearDown();
    }

    void WriteRemote(std::string_view json) {
        engine::TextFile::Write(DataDir() / "remote-config.json", json);
    }

    // A component whose fields are authored by `author` before it is created, as a scene's are.
    RemoteConfigManager& Create(const std::function<void(RemoteConfigManager&)>& author = {}) {
        engine::SceneObject& object = world.CreateObject("RemoteConfigManager");
        // An inactive object holds back the component's creation until SetActive(true). That
        // leaves room for `author` to set fields first, so the remote values land on top of the
        // authored ones and not the other way round.
        object.SetActive(false);
        RemoteConfigManager& manager = object.AddComponent<RemoteConfigManager>();
        if (author) {
            author(manager);
        }
        object.SetActive(true);
        return manager;
    }

    engine::World world;
};

TEST_F(RemoteConfigManagerTest, WithoutRemoteSettingsTheGameRunsOnTheDefaults) {
    const RemoteConfigManager& manager = Create();

    EXPECT_EQ(RemoteConfigManager::instance, &manager);
    EXPECT_EQ(manager.islandUnlockType, "timebased");
    EXPECT_FALSE(manager.islandUnlockDependencyActive);
    EXPECT_FLOAT_EQ(manager.bridgeUnlockValue, 2.0f);
    EXPECT_FLOAT_EQ(manager.bridgeUnlockMul, 2.0f);
    EXPECT_TRUE(manager.levelSystemActive);
    EXPECT_FLOAT_EQ(manager.expEnemyKill, 0.05f);
    EXPECT_FLOAT_EQ(manager.expTowerUpgrade, 0.2f);
    EXPECT_FLOAT_EQ(manager.expBridgeUnlock, 0.4f);
    EXPECT_FLOAT_EQ(manager.mouseSensivity, 2.0f);
    // A missing file is an ordinary case, logged as information and not as a warning.
    EXPECT_TRUE(LogLines().Contains(engine::LogLevel::Info, "no remote settings file"));
}

TEST_F(RemoteConfigManagerTest, RemoteValuesReplaceOnlyTheFieldsThatHaveARemoteName) {
    // Numbers and switches travel as JSON strings. Every value here differs from its default, so a
    // field that was skipped by mistake would show.
    WriteRemote(R"({"islandUnlockType": "TowerBased", "islandUnlockDependencyActive": "true",
                    "bridgeUnlockValue": "3.5", "bridgeUnlockMul": "1.5", "levelSystemActive": "false",
                    "expBridgeUnlock": "0.25", "expTowerUpgrade": "0.1",
                    "mouseSensivity": "9", "expEnemyKill": "0.5"})");
    const RemoteConfigManager& manager = Create();

    EXPECT_EQ(manager.islandUnlockType, "TowerBased");  // the unlock rule compares ignoring case
    EXPECT_TRUE(manager.islandUnlockDependencyActive);
    EXPECT_FLOAT_EQ(manager.bridgeUnlockValue, 3.5f);
    EXPECT_FLOAT_EQ(manager.bridgeUnlockMul, 1.5f);
    EXPECT_FALSE(manager.levelSystemActive);
    EXPECT_FLOAT_EQ(manager.expBridgeUnlock, 0.25f);
    EXPECT_FLOAT_EQ(manager.expTowerUpgrade, 0.1f);
    // No remote names: these keep their values whatever the file says.
    EXPECT_FLOAT_EQ(manager.mouseSensivity, 2.0f);
    EXPECT_FLOAT_EQ(manager.expEnemyKill, 0.05f);
}

TEST_F(RemoteConfigManagerTest, ATextThatDoesNotReadKeepsTheAuthoredValue) {
    // One bad text per kind: a word for a number, "1" for a switch, a decimal comma, and a bare
    // JSON number where a string is expected. Reading "0,3" only up to the comma would give 0, not
    // the authored 0.3.
    WriteRemote(R"({"bridgeUnlockValue": "two", "islandUnlockDependencyActive": "1",
                    "expTowerUpgrade": "0,3", "bridgeUnlockMul": 4})");
    const RemoteConfigManager& manager = Create([](RemoteConfigManager& m) {
        // These differ from the defaults, so falling back to a default (2.0 for bridgeUnlockValue)
        // would fail as well.
        m.bridgeUnlockValue = 5.0f;
        m.islandUnlockDependencyActive = true;
        m.expTowerUpgrade = 0.3f;
        m.bridgeUnlockMul = 3.0f;
    });

    EXPECT_FLOAT_EQ(manager.bridgeUnlockValue, 5.0f);
    EXPECT_TRUE(manager.islandUnlockDependencyActive);
    EXPECT_FLOAT_EQ(manager.expTowerUpgrade, 0.3f);
    EXPECT_FLOAT_EQ(manager.bridgeUnlockMul, 3.0f);
    // A string that cannot be parsed is a warning, a value of the wrong JSON type an error; both
    // name the key.
    EXPECT_TRUE(LogLines().Contains(engine::LogLevel::Warning, "\"bridgeUnlockValue\""));
    EXPECT_TRUE(LogLines().Contains(engine::LogLevel::Error, "\"bridgeUnlockMul\""));
}

TEST_F(RemoteConfigManagerTest, EachLoadOfTheSceneReadsTheSettingsOnceAndKeepsThem) {
    WriteRemote(R"({"islandUnlockType": "killbased"})");
    RemoteConfigManager& first = Create();
    // The file changes under a living component, and the frame that follows must not read it
    // again.
    WriteRemote(R"({"islandUnlockType": "towerbased"})");
    world.Step(1.0 / 60.0);
    EXPECT_EQ(first.islandUnlockType, "killbased");

    // `first` refers to a destroyed component from here on.
    world.UnloadScene();  // the scene is loaded again
    EXPECT_EQ(RemoteConfigManager::instance, nullptr);
    const RemoteConfigManager& second = Create();
    EXPECT_EQ(RemoteConfigManager::instance, &second);
    EXPECT_EQ(second.islandUnlockType, "towerbased");
}

}  // namespace
}  // namespace stackfort::test
