/*
 * Checks what GameManager does to the settings store, the save file and the live record when it
 * boots on a fresh, partly filled, old or already running game. A test prepares the store and file
 * through SaveFixture, attaches the component with Boot, and reads the outcome back through the
 * static getters, the store and DataController::gameData. The table of settings drives the tests
 * that go through every key.
 */
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <functional>
#include <string>

#include "engine/core/World.h"
#include "game/core/DataController.h"
#include "game/core/GameManager.h"
#include "game/save/SaveGameCodec.h"
#include "game/save/SaveGameMembers.h"
#include "tests/game/core/SaveFixture.h"
#include "tests/game/save/SaveDocumentBuilder.h"
#include "tests/game/save/TestRecords.h"

namespace stackfort::test {
namespace {

namespace fs = std::filesystem;

struct Setting {
    const char* key;
    std::int32_t bootDefault;
    // What the getter returns while the key is missing. It can differ from the boot default:
    // soundLevel reads 0 before boot, but boot stores 1.
    std::int32_t readWhileAbsent;
    std::function<std::int32_t()> read;
};

const std::array<Setting, 10>& AllSettings() {
    static const std::array<Setting, 10> settings = {{
        {"level", 1, 1, GameManager::Level},
        {"vibration", 1, 1, GameManager::Vibration},
        {"soundLevel", 1, 0, GameManager::Sound},
        {"upgradeOneLevel", 1, 0, GameManager::UpgradeOneLevel},
        {"upgradeTwoLevel", 1, 0, GameManager::UpgradeTwoLevel},
        {"upgradeThreeLevel", 1, 0, GameManager::UpgradeThreeLevel},
        {"coin", 0, 0, GameManager::Coin},
        {"firstTimeLoad", 0, 0, GameManager::FirstTimeLoad},
        {"fieldCount", 26, 26, GameManager::FieldCount},
        {"tutorialCounter", 0, 0, GameManager::TutorialCounter},
    }};
    return settings;
}

class GameManagerTest : public SaveFixture {
protected:
    // Boot work is done inside AddComponent, so tests look at the results without stepping the
    // world.
    GameManager& Boot(const std::string& name) {
        return world.CreateObject(name).AddComponent<GameManager>();
    }

    engine::World world;
};

TEST_F(GameManagerTest, AFreshInstallEndsBootWithEveryDefaultAndASaveFile) {
    Boot("Boot");

    for (const Setting& setting : AllSettings()) {
        ASSERT_TRUE(Settings().HasKey(setting.key)) << setting.key;
        // Two keys end boot past their default: firstTimeLoad goes from 0 to 1 and fieldCount from
        // 26 to 48.
        const std::int32_t expected = std::string(setting.key) == "firstTimeLoad" ? 1
                                      : std::string(setting.key) == "fieldCount"  ? 48
                                                                                  : setting.bootDefault;
        EXPECT_EQ(Settings().GetInt(setting.key), expected) << setting.key;
    }
    ASSERT_TRUE(fs::exists(SaveFile()));
    EXPECT_TRUE(SaveGameMembers::Equal(DataController::gameData, Defaults()));
}

TEST_F(GameManagerTest, ReadsBeforeBootFallBackWithoutWritingAnything) {
    for (const Setting& setting : AllSettings()) {
        EXPECT_EQ(setting.read(), setting.readWhileAbsent) << setting.key;
        // A getter must not store its fallback, or boot would find the key present and keep 0
        // where it should write 1.
        EXPECT_FALSE(Settings().HasKey(setting.key)) << setting.key;
    }
}

TEST_F(GameManagerTest, BootKeepsTheValuesTheStoreHolds) {
    Settings().SetInt("level", 7);
    Settings().SetInt("soundLevel", 0);
    // A negative amount shows that boot keeps a stored value as it is, without clamping it.
    Settings().SetInt("coin", -3);

    Boot("Boot");

    EXPECT_EQ(GameManager::Level(), 7);
    EXPECT_EQ(GameManager::Sound(), 0);
    EXPECT_EQ(GameManager::Coin(), -3);
    EXPECT_EQ(GameManager::Vibration(), 1);
}

TEST_F(GameManagerTest, AStoreWithoutAMemberCountMigratesTheFirstReleaseFile) {
    SaveDocumentBuilder firstRelease;
    // Leaves out the members from index 26 on, in line with the count of 26 that is read while
    // fieldCount is absent.
    for (std::size_t i = 26; i < SaveGameMembers::kCount; ++i) {
        firstRelease.Omit(std::string(SaveGameMembers::All()[i].name));
    }
    const SaveGameData stored = TestRecords::Varied(33);
    WriteSaveFile(firstRelease.Bytes(stored));
    Settings().SetInt("firstTimeLoad", 1);

    Boot("Boot");

    EXPECT_EQ(GameManager::FieldCount(), 48);
    EXPECT_TRUE(LogLines().Contains(engine::LogLevel::Info, "S A "));
    // A member the old file holds keeps its stored value, while one left out of it is filled from
    // the default record.
    EXPECT_EQ(DataController::gameData.bridgeAffordable, stored.bridgeAffordable);
    EXPECT_EQ(*DataController::gameData.baseRepairCosts, *Defaults().baseRepairCosts);
}

TEST_F(GameManagerTest, ALaterCopyDestroysItselfAndReadsTheSaveFileAgain) {
    GameManager& first = Boot("Boot");
    ASSERT_EQ(GameManager::instance, &first);
    EXPECT_TRUE(first.Object().SurvivesSceneLoads());

    // The edit goes into a deep copy, so the live record can only show it if the file is read
    // again.
    SaveGameData changed = SaveGameMembers::DeepCopy(DataController::gameData);
    changed.lastIslandIndex = 3;
    WriteSaveFile(SaveGameCodec::Encode(changed));
    // Emptying the store gives the second boot missing keys to write, such as level.
    Settings().DeleteAll();
    Settings().SetInt("firstTimeLoad", 1);
    Settings().SetInt("fieldCount", 48);

    GameManager& copy = Boot("Boot again");
    EXPECT_TRUE(copy.Object().IsDestroyed());
    EXPECT_EQ(GameManager::instance, &first);
    EXPECT_EQ(DataController::gameData.lastIslandIndex, 3);
    EXPECT_TRUE(Settings().HasKey("level")) << "the copy did not write the missing settings";

    world.Step(1.0 / 60.0);
    EXPECT_EQ(world.Find("Boot again"), nullptr);
    EXPECT_NE(world.Find("Boot"), nullptr);
    EXPECT_EQ(GameManager::instance, &first);
}

}  // namespace
}  // namespace stackfort::test
