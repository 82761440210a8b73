/*
 * Runs the set-up of a whole island chain against the live save record and checks both directions
 * of the link between them. Going in, costs, levels, opened bridges and the last island reached
 * shape the slots, bridges and character during the first step. Coming back, crossings, purchases
 * and unlocks change the record and are read again from the save file. Tests mostly edit the
 * record, build an IslandWorld and step it once, in that order, because set-up takes the record as
 * it finds it; recording components then show what each island handed out.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/services/LogCapture.h"
#include "engine/ui/Text.h"
#include "game/core/DataController.h"
#include "game/core/EventManager.h"
#include "game/islands/AreaController.h"
#include "game/islands/Bridge.h"
#include "game/islands/BridgeMeshes.h"
#include "game/islands/CanvasControl.h"
#include "game/islands/EnvironmentController.h"
#include "game/islands/IslandPassChecher.h"
#include "game/save/SaveGameCodec.h"
#include "game/save/SaveGameMembers.h"
#include "tests/game/core/GameAssetRoot.h"
#include "tests/game/core/SaveFixture.h"
#include "tests/game/islands/IslandWorld.h"

namespace stackfort::test {
namespace {

using engine::Vec3;

// The shipped default record as the live record, and an island chain shaped like it: island 0
// with three slots, the others with four.
class IslandSetupTest : public SaveFixture {
protected:
    // The base set-up runs first, then the live record is replaced by a deep copy, so a test can
    // edit its lists without changing Defaults(), which later checks compare against.
    void SetUp() override {
        SaveFixture::SetUp();
        GameAssetRoot::RegisterComponents();
        DataController::gameData = SaveGameMembers::DeepCopy(Defaults());
    }

    SaveGameData& Record() { return DataController::gameData; }
    // The record in the save file, as the next launch reads it.
    SaveGameData Saved() {
        // Decodes the file anew on each call, so a result kept from earlier does not follow later
        // saves. A file that does not decode fails the test and yields a default-built record.
        auto decoded = SaveGameCodec::Decode(ReadSaveFile());
        EXPECT_TRUE(decoded) << "the save file does not decode";
        return decoded ? *decoded : SaveGameData{};
    }
    // Looks only at whether the file exists, so it can show that nothing was saved only as long as
    // no earlier step of the test has saved.
    bool SaveWritten() const { return std::filesystem::exists(SaveFile()); }
};

const std::vector<int> kSixIslands{3, 4, 4, 4, 4, 4};

TEST_F(IslandSetupTest, IslandsAreListedInHierarchyOrderAndSetUpFromTheRecord) {
    (*Record().turretCosts1)[2] = 13;
    (*Record().turretLevels1)[2] = 2;
    IslandWorld islands(IslandWorld::Chain(kSixIslands));
    islands.Step();

    // The static instance has to be the controller of this world, not one left from an earlier
    // test.
    EXPECT_EQ(EnvironmentController::instance, &islands.Islands());
    ASSERT_EQ(islands.Islands()._areas.size(), 6u);
    for (std::size_t i = 0; i < 6; ++i) {
        const AreaController& area = islands.Area(i);
        EXPECT_EQ(area.index, static_cast<int>(i));
        ASSERT_EQ(area.turrets.size(), static_cast<std::size_t>(kSixIslands[i]));
        // The island holds the record's own lists, so a slot's change is the record's.
        EXPECT_EQ(area.turretCosts, *SaveGameMembers::AreaList(Record(), "turretCosts", static_cast<int>(i)));
        EXPECT_EQ(area.turretLevels,
                  *SaveGameMembers::AreaList(Record(), "turretLevels", static_cast<int>(i)));
        EXPECT_EQ(islands.Generator(i).area, &area);
        EXPECT_EQ(islands.Generator(i).starts, 1);
        EXPECT_EQ(islands.BridgeOf(i)._area, &area);
        EXPECT_EQ(islands.BridgeOf(i).cost, (*Record().bridgeCosts)[i]);
    }
    // Place 2 of island 1 is where the record was edited above, so 13 and 2 show that the slot was
    // fed from the live record and not from the defaults.
    const RecordingSlot& slot = islands.Slot(1, 2);
    EXPECT_EQ(slot.cost, 13);
    EXPECT_EQ(slot.level, 2);
    EXPECT_EQ(slot.myIndex, 2);
    EXPECT_EQ(slot.area, &islands.Area(1));
    EXPECT_EQ(slot.starts, 1);
    // Spawners wait for the spawn check.
    EXPECT_EQ(islands.Spawner(0).starts, 0);
    EXPECT_EQ(islands.Generator(0).productions, 0);
}

TEST_F(IslandSetupTest, ActiveSlotsAreNumberedByTheirPlaceAmongTheirSiblingsNotByName) {
    IslandPlan plan;
    plan.slots = {"C", "A", "B"};
    // IslandWorld adds inactive slots after the active ones, so the parent has four children while
    // the island should list three.
    plan.inactiveSlots = {"Spare"};
    *Record().turretCosts0 = {10, 25, 40};
    // The names are out of alphabetical order on purpose: C, A and B have to get 10, 25 and 40,
    // whereas sorting by name would give A the 10.
    IslandWorld islands({plan});
    islands.Step();

    const AreaController& area = islands.Area(0);
    ASSERT_EQ(area.turrets.size(), 3u);
    const std::vector<std::string> expected{"C", "A", "B"};
    for (std::size_t p = 0; p < 3; ++p) {
        EXPECT_EQ(area.turrets[p]->SlotObject().Name(), expected[p]);
        EXPECT_EQ(islands.Slot(0, p).myIndex, static_cast<int>(p));
        EXPECT_EQ(islands.Slot(0, p).cost, (*Record().turretCosts0)[p]);
    }
}

TEST_F(IslandSetupTest, TheCharacterStartsBesideTheGeneratorOfTheIslandReachedLast) {
    struct Case {
        int lastIslandIndex;
        int island;
        bool warned;
    };
    // The last two rows lie outside the six islands: 6 is pulled back to 5 and -3 up to 0, each
    // with a warning.
    for (const Case& c :
         std::vector<Case>{{0, 0, false}, {2, 2, false}, {5, 5, false}, {6, 5, true}, {-3, 0, true}}) {
        Record().lastIslandIndex = c.lastIslandIndex;
        // A capture per case, so the warning for 6 cannot be mistaken for one in a later row.
        const engine::LogCapture caseLog;
        IslandWorld islands(IslandWorld::Chain(kSixIslands));
        islands.Step();

        const Vec3 generator = islands.Generator(static_cast<std::size_t>(c.island)).GeneratorPosition();
        // The size is asserted before the first entry is read; it also rules out a second
        // placement in the same step.
        ASSERT_EQ(islands.Character().placements.size(), 1u) << c.lastIslandIndex;
        // For island 2 the chain puts the generator at (1, 0, 40), so the character has to stand
        // at (-2, 0, 45).
        EXPECT_EQ(islands.Character().placements[0], generator + Vec3(-3.0f, 0.0f, 5.0f))
            << c.lastIslandIndex;
        const std::string named = "lastIslandIndex " + std::to_string(c.lastIslandIndex);
        EXPECT_EQ(caseLog.Contains(engine::LogLevel::Warning, named), c.warned) << c.lastIslandIndex;
        // The corrected index is written back: after the row with 6 the record holds 5.
        EXPECT_EQ(Record().lastIslandIndex, c.island);
    }
}

TEST_F(IslandSetupTest, TheCurrentBridgeIsTheOneAfterTheOpenedOnes) {
    struct Case {
        std::vector<bool> unlocked;
        int island;  // -1: none
    };
    // The third row sets the rule: with bridges 0 and 2 open the answer is 2, the number of open
    // bridges, and not 1, the first closed one. Six open bridges give 6, which is past the last
    // island, hence none.
    const std::vector<Case> cases{{{false, false, false, false, false, false}, 0},
                                  {{true, true, false, false, false, false}, 2},
                                  {{true, false, true, false, false, false}, 2},
                                  {{true, true, true, true, true, true}, -1}};
    // One world serves all rows. The record changes after set-up, so CurrentBridge() has to read
    // it at the time of the call.
    IslandWorld islands(IslandWorld::Chain(kSixIslands));
    islands.Step();
    for (const Case& c : cases) {
        *Record().bridgeUnlocked = c.unlocked;
        const Bridge* expected =
            c.island < 0 ? nullptr : &islands.BridgeOf(static_cast<std::size_t>(c.island));
        EXPECT_EQ(islands.Islands().CurrentBridge(), expected) << c.island;
    }
}

TEST_F(IslandSetupTest, ABridgeTheRecordHoldsOpenStartsOpenAndAClosedOneBarsTheWay) {
    *Record().bridgeUnlocked = {true, true, false, false, false, false};
    IslandWorld islands(IslandWorld::Chain(kSixIslands));
    islands.Step();

    // Covers both open bridges and the first closed one, so the two outcomes are compared within
    // one world.
    for (std::size_t i = 0; i < 3; ++i) {
        const Bridge& bridge = islands.BridgeOf(i);
        const bool open = i < 2;
        EXPECT_EQ(bridge.isUnlocked, open) << i;
        ASSERT_NE(bridge.Label(), nullptr);
        ASSERT_NE(bridge.Barrier(), nullptr);
        EXPECT_EQ(bridge.Label()->ActiveSelf(), !open) << i;
        EXPECT_EQ(bridge.Barrier()->ActiveSelf(), !open) << i;
        if (!open) {
            ASSERT_NE(bridge.Canvas(), nullptr);
            // Bridge 2 is the closed one here; with the default cost its label reads "150$".
            EXPECT_EQ(bridge.Canvas()->MainText()->GetText(),
                      std::to_string((*Record().bridgeCosts)[i]) + "$");
            EXPECT_EQ(bridge.Canvas()->InfoText()->GetText(), "Unlock");
            EXPECT_TRUE(bridge.Canvas()->InfoText()->Object().ActiveSelf());
        }
        ASSERT_EQ(bridge.bridgeMeshes.size(), 1u);
        const BridgeMeshes& segment = *bridge.bridgeMeshes[0];
        EXPECT_EQ(segment._areaIndex, static_cast<int>(i));
        // Children 0 and 1 are the moving leaves. Child 2 is the checker and is left out because
        // it does not turn.
        for (std::size_t part = 0; part < 2; ++part) {
            // glm::angle gives the size of the whole turn whatever its axis, so 0 means at rest
            // and 80 fully turned away.
            const float angle =
                glm::degrees(glm::angle(segment.Object().Child(part).GetTransform().LocalRotation()));
            EXPECT_NEAR(angle, open ? 0.0f : 80.0f, 0.01f) << "island " << i << " part " << part;
        }
    }
    // Restoring an open bridge records nothing new.
    EXPECT_FALSE(SaveWritten());
}

TEST_F(IslandSetupTest, AnOpeningSegmentSwingsItsMovingPartsToRestWithinASecond) {
    IslandWorld islands(IslandWorld::Chain({3, 4}));
    islands.Step();
    BridgeMeshes& segment = *islands.BridgeOf(1).bridgeMeshes[0];
    auto angle = [&](std::size_t part) {
        return glm::degrees(glm::angle(segment.Object().Child(part).GetTransform().LocalRotation()));
    };

    // Called on the segment itself, so the test covers the swing alone, without the bridge or the
    // record.
    segment.UnlockInTime();
    for (int frame = 0; frame < 30; ++frame) {
        islands.Step();
    }
    // Easing in: a quarter of the way at half time.
    EXPECT_NEAR(angle(0), 60.0f, 3.0f);
    // Brings the total to 62 frames, slightly over one second, which leaves room for a swing that
    // begins a frame late.
    for (int frame = 0; frame < 32; ++frame) {
        islands.Step();
    }
    EXPECT_NEAR(angle(0), 0.0f, 0.01f);
    EXPECT_NEAR(angle(1), 0.0f, 0.01f);
    // The checker does not move.
    EXPECT_EQ(segment.Object().Child(2).GetTransform().LocalRotation(), engine::IdentityQuat());
}

// Whatever enters a segment's checker has crossed onto the island that holds the bridge: the first
// time after the bridge opened, the island's spawners and generator start; every time, the island
// becomes the one reached. The checker neither filters what enters nor knows the direction.
TEST_F(IslandSetupTest, ACrossingRecordsTheIslandReachedAndStartsItOnceAfterItsBridgeOpened) {
    (*Record().bridgeUnlocked)[2] = true;
    IslandWorld islands(IslandWorld::Chain(kSixIslands));
    islands.Step();
    IslandPassChecher* found = islands.BridgeOf(2).bridgeMeshes.at(0)->Checker();
    ASSERT_NE(found, nullptr);
    IslandPassChecher& checker = *found;
    EXPECT_EQ(checker.AreaIndex(), 2);
    auto& anything = islands.GetWorld().CreateObject("A stray crate").AddComponent<engine::BoxCollider>();
    // Counts from before the crossing, so the checks below measure only what the crossing adds.
    const int starts = islands.Spawner(2).starts;
    const int productions = islands.Generator(2).productions;

    checker.OnTriggerEnter(anything);
    EXPECT_TRUE((*Record().spawnersEnabled)[2]);
    EXPECT_EQ(islands.Spawner(2).starts, starts + 1);
    EXPECT_TRUE(islands.Spawner(2).canISpawn);
    EXPECT_EQ(islands.Generator(2).productions, productions + 1);
    EXPECT_TRUE(islands.Generator(2).canISpawn);
    // The file is read next, so a save still under way has to finish first.
    DataController::WaitForSaves();
    EXPECT_EQ(Saved().lastIslandIndex, 2);
    EXPECT_TRUE((*Saved().spawnersEnabled)[2]);

    // Back the other way, from island 3: still island 2, and nothing starts again.
    Record().lastIslandIndex = 3;
    // The record was set to 3 by hand, so a 2 afterwards shows that the repeated crossing still
    // records the island, while the unchanged start count shows that it starts nothing.
    checker.OnTriggerEnter(anything);
    EXPECT_EQ(islands.Spawner(2).starts, starts + 1);
    EXPECT_EQ(Record().lastIslandIndex, 2);

    // The checker of a bridge the record does not hold open starts nothing.
    islands.BridgeOf(4).bridgeMeshes.at(0)->Checker()->OnTriggerEnter(anything);
    // Bridge 4 is still closed, so entering its checker must leave both the stored flag and the
    // spawner as they were.
    EXPECT_FALSE((*Record().spawnersEnabled)[4]);
    EXPECT_EQ(islands.Spawner(4).starts, 0);
}

TEST_F(IslandSetupTest, TowerAndBridgeChangesAreWrittenThroughToTheSaveFile) {
    IslandWorld islands(IslandWorld::Chain(kSixIslands));
    islands.Step();
    AreaController& area = islands.Area(2);

    // The tower calls take the slot's place first and the new value second. The bridge call takes
    // only a cost, since its entry is found by the island's own index, here 2.
    area.SaveMyCost(3, 7);
    area.SaveMyLevel(1, 2);
    area.SaveBridgeData(33);

    // Read once after all three changes, so the file has to hold them together; a later save that
    // dropped an earlier change would fail.
    const SaveGameData saved = Saved();
    EXPECT_EQ((*saved.turretCosts2)[3], 7);
    EXPECT_EQ((*saved.turretLevels2)[1], 2);
    EXPECT_EQ((*saved.bridgeCosts)[2], 33);
    // Nothing else moved.
    EXPECT_EQ(*saved.turretCosts1, *Defaults().turretCosts1);
    EXPECT_EQ((*saved.bridgeCosts)[1], (*Defaults().bridgeCosts)[1]);
}

TEST_F(IslandSetupTest, UnlockBridgeRecordsAndSavesOnlyABridgeNotYetOpen) {
    IslandWorld islands(IslandWorld::Chain(kSixIslands));
    islands.Step();

    // The open bridge comes first because the check relies on there being no save file yet, and
    // the unlock below creates one.
    islands.Area(0).UnlockBridge();  // open in the default record
    EXPECT_FALSE(SaveWritten());

    islands.Area(3).UnlockBridge();
    EXPECT_TRUE((*Record().bridgeUnlocked)[3]);
    EXPECT_TRUE((*Saved().bridgeUnlocked)[3]);
}

TEST_F(IslandSetupTest, TheSpawnCheckHandsEveryIslandItsStoredSettingsWhileItIsEnabled) {
    *Record().spawnersEnabled = {true, false, false, false, false, false};
    IslandWorld islands(IslandWorld::Chain(kSixIslands));
    islands.Step();

    // Nothing has started the spawners before this, so the single start counted below comes from
    // this event.
    EventManager::CheckForSpawn.Raise();
    // Two islands are enough: island 0 is enabled in the record and island 1 is not. Both are
    // started and given their settings, and only the spawn flag differs.
    for (std::size_t i = 0; i < 2; ++i) {
        const RecordingSpawner& spawner = islands.Spawner(i);
        const RecordingGenerator& generator = islands.Generator(i);
        const bool enabled = i == 0;
        EXPECT_EQ(spawner.starts, 1) << i;
        EXPECT_EQ(spawner.canISpawn, enabled) << i;
        EXPECT_EQ(spawner.area, &islands.Area(i)) << i;
        EXPECT_EQ(generator.productions, 1) << i;
        EXPECT_EQ(generator.canISpawn, enabled) << i;
        EXPECT_FLOAT_EQ(generator.moneySpawnRate, (*Record().moneySpawnRate)[i]) << i;
        EXPECT_EQ(generator.maxStack, (*Record().maxMoneyStack)[i]) << i;
    }

    // A disabled island has to ignore the event: its spawner stays at 1 start while island 0 goes
    // on to 2.
    islands.Area(1).SetEnabled(false);
    EventManager::CheckForSpawn.Raise();
    EXPECT_EQ(islands.Spawner(1).starts, 1);
    EXPECT_EQ(islands.Spawner(0).starts, 2);

    islands.Area(1).SetEnabled(true);
    EventManager::CheckForSpawn.Raise();
    // Exactly one more start: an island that listened twice after being enabled again would reach
    // 3.
    EXPECT_EQ(islands.Spawner(1).starts, 2);
}

}  // namespace
}  // namespace stackfort::test
