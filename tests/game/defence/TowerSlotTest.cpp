/*
 * Drives whole tower slots through their set-up, payments, upgrades and tutorial step, and checks
 * the label, the live record, the save file and the analytics log. A test first edits
 * `DataController::gameData`, then calls BuildIslands, whose frame runs the set-up from that
 * record, then hands the character bills with Carry and spends them with Pay. Edits made after
 * BuildIslands come too late for the set-up. Saves and events go to a temporary folder, and the
 * helpers wait or flush before reading them back.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "engine/audio/Haptics.h"
#include "engine/core/ObjectCloner.h"
#include "engine/core/SceneObject.h"
#include "engine/publisher/Analytics.h"
#include "engine/resources/Resources.h"
#include "engine/services/AtomicFile.h"
#include "engine/services/DataDirectory.h"
#include "engine/ui/Text.h"
#include "game/core/DataController.h"
#include "game/defence/Turret.h"
#include "game/islands/AreaController.h"
#include "game/islands/Bridge.h"
#include "game/islands/CanvasControl.h"
#include "game/islands/EnvironmentController.h"
#include "game/presentation/OrvaneEvents.h"
#include "game/save/SaveGameCodec.h"
#include "game/save/SaveGameMembers.h"
#include "tests/game/economy/CarryFixture.h"
#include "tests/game/islands/IslandWorld.h"
#include "tests/support/TempDirectory.h"
#include "tests/support/TextFile.h"

namespace stackfort::test {
namespace {

// Three islands of shipped slot templates (island 0 with three Arrow slots, the others with
// four), set up from the default record, beside a character that carries bills, with the HUD,
// the analytics front and a data folder of its own.
class TowerSlotTest : public CarryFixture {
protected:
    TowerSlotTest() { assets.Link("Styles"); }
    void SetUp() override {
        CarryFixture::SetUp();
        engine::DataDirectory::SetOverride(dataDir.Path());
        // The live record is a deep copy, so payments and test edits leave the default record
        // alone. Its costs are the base prices of later levels, so a change there would shift
        // every price.
        DataController::gameData = SaveGameMembers::DeepCopy(*DataController::DefaultRecord());
        guide = &character->AddComponent<RecordingCharacter>();
        world.CreateObject("OrvaneEvents").AddComponent<OrvaneEvents>();
    }
    void TearDown() override {
        // The order matters: the scene goes first so that nothing in it starts another save, then
        // pending saves and analytics finish while the override still points to the test's folder.
        // Clearing the override earlier could let a late write land elsewhere.
        world.UnloadScene();
        DataController::WaitForSaves();
        engine::Analytics::Instance().Shutdown();
        engine::DataDirectory::ClearOverride();
        CarryFixture::TearDown();
    }

    // Takes the islands in as a scene load does and runs their set-up.
    void BuildIslands() {
        // The tree is assembled outside the world and handed over whole, so the set-up in the
        // frame below finds every island, slot and bridge in place.
        auto root = std::make_unique<engine::SceneObject>("Islands");
        root->AddComponent<EnvironmentController>();
        for (int i = 0; i < 3; ++i) {
            auto& island =
                root->AddChild(std::make_unique<engine::SceneObject>("Island " + std::to_string(i)));
            island.AddComponent<AreaController>().index = i;
            auto& slots = island.AddChild(std::make_unique<engine::SceneObject>("Slots"));
            for (int s = 0; s < (i == 0 ? 3 : 4); ++s) {
                const engine::SceneObject* prototype =
                    engine::Resources::LoadTemplate("Prefabs/TowerSlot/Arrow");
                // A failure here returns from BuildIslands alone, before the scene is handed over;
                // the calling test carries on.
                ASSERT_NE(prototype, nullptr) << Logged();
                slots.AddChild(engine::ObjectCloner::Clone(*prototype));
            }
            auto& bridge = island.AddChild(std::make_unique<engine::SceneObject>("Bridge"));
            bridge.AddComponent<Bridge>();
            bridge.AddChild(std::make_unique<engine::SceneObject>("BridgeLabel"));
        }
        std::vector<std::unique_ptr<engine::SceneObject>> scene;
        scene.push_back(std::move(root));
        world.AdoptScene(std::move(scene));
        world.Step(kFrame);
    }

    // Entry `slot` of the live record's tower list prefix + island.
    static std::int32_t& Entry(const char* prefix, int island, int slot) {
        // One dereference reaches the record's member, the second the list it holds. The result is
        // a reference, so assigning to it edits the live record: "turretCosts", 2, 1 is the second
        // entry of `turretCosts2`.
        return (**SaveGameMembers::AreaList(DataController::gameData, prefix,
                                            island))[static_cast<std::size_t>(slot)];
    }
    Turret& Slot(int island, int slot) const {
        // Goes through the controller's own lists, so it works just after BuildIslands. A wrong
        // index throws from `at`, and an entry that is not a Turret throws from the cast.
        return dynamic_cast<Turret&>(*EnvironmentController::instance->_areas.at(island)->turrets.at(slot));
    }
    static engine::SceneObject& Skin(const Turret& turret, int level) {
        return turret.skinHolder->Object().Child(static_cast<std::size_t>(level));
    }
    static std::vector<bool> SkinsShown(const Turret& turret) {
        std::vector<bool> shown;
        for (std::size_t i = 0; i < turret.skinHolder->ChildCount(); ++i) {
            shown.push_back(turret.skinHolder->Object().Child(i).ActiveSelf());
        }
        return shown;
    }
    static std::string MainText(const Turret& turret) { return turret.Canvas()->MainText()->GetText(); }
    static std::string Info(const Turret& turret) {
        const engine::Text* info = turret.Canvas()->InfoText();
        // The marker tells a hidden label from one that is shown with empty text.
        return info->Object().ActiveSelf() ? info->GetText() : "(hidden)";
    }
    static bool BarShown(const Turret& turret) { return turret.Canvas()->ProgressBar()->ActiveSelf(); }
    // Calls the trigger handler directly, one tick per bill, with no frame in between. Ticks
    // beyond the bills carried, or after the top level, still run, which lets tests check that
    // they are refused.
    void Pay(Turret& turret, int bills) {
        for (int i = 0; i < bills; ++i) {
            turret.HandleTriggerStay();
        }
    }
    SaveGameData Saved() const {
        // Saves finish in the background, so reading without this wait could find an old file or
        // none.
        DataController::WaitForSaves();
        const auto bytes = engine::AtomicFile::ReadAll(DataController::SavePath());
        // ASSERT cannot be used in a function that returns a value, so a failure is recorded here
        // and an empty record is returned.
        EXPECT_TRUE(bytes) << "no save file";
        if (!bytes) {
            return SaveGameData{};
        }
        auto decoded = SaveGameCodec::Decode(std::span<const std::byte>(*bytes));
        EXPECT_TRUE(decoded);
        return decoded ? *decoded : SaveGameData{};
    }
    static nlohmann::json Upgraded(int level) {
        return {{"event", "custom"}, {"name", "turret_upgraded_to"}, {"value", level}};
    }
    // The analytics events written, without their time and sequence number.
    std::vector<nlohmann::json> Events() const {
        // Events still held in memory must reach the file before it is read. Time and sequence
        // number depend on the run, so they are dropped below to let whole events be compared.
        engine::Analytics::Instance().Flush();
        std::vector<nlohmann::json> events;
        std::istringstream in(engine::TextFile::Read(dataDir.Path() / "analytics.jsonl"));
        for (std::string line; std::getline(in, line);) {
            nlohmann::json event = nlohmann::json::parse(line);
            event.erase("time");
            event.erase("seq");
            events.push_back(std::move(event));
        }
        return events;
    }

    std::string Logged() const {
        std::string text;
        for (const engine::LogLine& line : log.Lines()) {
            text += line.text + "\n";
        }
        return text;
    }

    engine::TempDirectory dataDir;
    RecordingCharacter* guide = nullptr;
};

TEST_F(TowerSlotTest, TheSetUpShowsTheSavedLevelAndItsLabel) {
    struct Case {
        int level;
        int cost;
        std::vector<bool> skins;
        std::string text;
        std::string info;
        bool max;
    };
    // Case p is written to slot p of island 1. Exactly one skin is expected to show, at the index
    // equal to the level: level 2 lights index 2.
    const std::vector<Case> cases{
        {0, 40, {true, false, false, false}, "40$", "Buy", false},
        {2, 17, {false, false, true, false}, "17$", "Evulate", false},
        // The top level keeps whatever price text the label had: the label is authored without.
        {3, 0, {false, false, false, true}, "", "Max!", true},
    };
    for (std::size_t p = 0; p < cases.size(); ++p) {
        (*DataController::gameData.turretLevels1)[p] = cases[p].level;
        (*DataController::gameData.turretCosts1)[p] = cases[p].cost;
    }
    BuildIslands();
    for (std::size_t p = 0; p < cases.size(); ++p) {
        const Case& c = cases[p];
        const Turret& turret = Slot(1, static_cast<int>(p));
        EXPECT_EQ(SkinsShown(turret), c.skins) << "level " << c.level;
        EXPECT_EQ(MainText(turret), c.text) << "level " << c.level;
        EXPECT_EQ(Info(turret), c.info) << "level " << c.level;
        EXPECT_EQ(turret.IsMax(), c.max) << "level " << c.level;
        EXPECT_EQ(BarShown(turret), !c.max) << "level " << c.level;
    }
    // A built slot's first bill after the set-up turns its wording to "Upgrade".
    Carry(1);
    // Slot 1 was saved at level 2 with 17 left to pay, so one bill brings the label to 16.
    Turret& built = Slot(1, 1);
    Pay(built, 1);
    EXPECT_EQ(MainText(built), "16$");
    EXPECT_EQ(Info(built), "Upgrade");
}

TEST_F(TowerSlotTest, BillByBillTheSlotBuildsItsTowerAndSavesEveryBill) {
    BuildIslands();
    Carry(12);
    Turret& turret = Slot(0, 0);  // 10 bills, then 10 + 15 per level
    const float experience = DataController::gameData.exp;

    // Nine of ten bills leave a price of 1. The saved file must show it already, before any tower
    // is bought, so that a part payment survives leaving the game.
    Pay(turret, 9);
    EXPECT_EQ(MainText(turret), "1$");
    EXPECT_EQ(Info(turret), "Buy");
    EXPECT_EQ((*Saved().turretCosts0)[0], 1);
    EXPECT_EQ(turret.level, 0);

    // The tenth bill completes the purchase. The new price is the base 10 plus level 1 times the
    // increase 15, which is 25, and 12 - 10 leaves 2 bills.
    Pay(turret, 1);
    EXPECT_EQ(turret.level, 1);
    EXPECT_EQ(SkinsShown(turret), (std::vector<bool>{false, true, false, false}));
    EXPECT_EQ(turret.cost, 25);
    EXPECT_EQ(MainText(turret), "25$");
    EXPECT_EQ(Info(turret), "Upgrade");
    const SaveGameData saved = Saved();
    EXPECT_EQ((*saved.turretLevels0)[0], 1);
    EXPECT_EQ((*saved.turretCosts0)[0], 25);
    EXPECT_FLOAT_EQ(saved.exp, experience + 0.2f);
    EXPECT_EQ(Events(), (std::vector<nlohmann::json>{Upgraded(1)}));
    EXPECT_EQ(stack->CurrentMoney(), 2);
    // Other vibrations may be recorded along the way, so the test looks for one rigid impact
    // anywhere in the list. The sound check below searches the same way.
    bool rigid = false;
    for (const auto& call : engine::Haptics::Recorded()) {
        rigid = rigid || call.pattern == engine::HapticPattern::RigidImpact;
    }
    EXPECT_TRUE(rigid);
    bool bonusAtRestingPitch = false;
    for (const auto& shot : Played()) {
        bonusAtRestingPitch =
            bonusAtRestingPitch || (shot.clip.find("bonus") != std::string::npos && shot.pitch == 1.0f);
    }
    EXPECT_TRUE(bonusAtRestingPitch);

    // The tower shakes, and stands at its own size when the shake is over.
    Advance(0.5);
    EXPECT_NE(turret.skinHolder->LocalScale(), engine::Vec3(1.0f));
    Advance(0.6);
    // The comparison is exact, so the shake has to end by setting the scale to 1; merely coming
    // close would fail.
    EXPECT_EQ(turret.skinHolder->LocalScale(), engine::Vec3(1.0f));
}

TEST_F(TowerSlotTest, TheNextPriceIsTheDesignBasePlusTheLevelTimesTheSavedIncrease) {
    struct Case {
        int island;
        int slot;
        int levelBefore;
        int increase;
        int price;
    };
    // Base prices of the default record: island 0 slot 2 is 40, island 2 slot 1 is 100.
    const std::vector<Case> cases{{0, 2, 0, 25, 65}, {2, 1, 1, 7, 114}, {2, 3, 0, 60, 210}};
    for (const Case& c : cases) {
        Entry("turretLevels", c.island, c.slot) = c.levelBefore;
        // With a remaining cost of 1, a single bill buys the level. This also shows that the next
        // price comes from the default record, not from the live cost.
        Entry("turretCosts", c.island, c.slot) = 1;
        Entry("turretIncreases", c.island, c.slot) = c.increase;
    }
    BuildIslands();
    Carry(static_cast<int>(cases.size()));
    for (const Case& c : cases) {
        Turret& turret = Slot(c.island, c.slot);
        Pay(turret, 1);
        EXPECT_EQ(turret.level, c.levelBefore + 1);
        EXPECT_EQ(turret.cost, c.price) << "island " << c.island << " slot " << c.slot;
        EXPECT_EQ(Entry("turretCosts", c.island, c.slot), c.price);
    }
    // Play never changes the design values.
    EXPECT_EQ(*DataController::DefaultRecord()->turretCosts2, (std::vector<int>{80, 100, 120, 150}));
}

TEST_F(TowerSlotTest, TheTopLevelEndsThePaymentsButStillCounts) {
    (*DataController::gameData.turretLevels0)[1] = 2;
    (*DataController::gameData.turretCosts0)[1] = 1;
    BuildIslands();
    Carry(5);
    Turret& turret = Slot(0, 1);

    // The first tick pays the last bill and reaches level 3. The other two find the slot at its
    // maximum, so 4 of 5 bills remain and just one upgrade event is written.
    Pay(turret, 3);

    EXPECT_EQ(turret.level, 3);
    EXPECT_TRUE(turret.IsMax());
    EXPECT_EQ(MainText(turret), "");
    EXPECT_EQ(Info(turret), "Max!");
    EXPECT_FALSE(BarShown(turret));
    EXPECT_EQ(stack->CurrentMoney(), 4);  // one bill taken, two refused
    EXPECT_EQ((*Saved().turretCosts0)[1], 0);
    EXPECT_EQ(Events(), (std::vector<nlohmann::json>{Upgraded(3)}));
}

TEST_F(TowerSlotTest, WithNothingCarriedAPaymentTickChangesAndSavesNothing) {
    BuildIslands();
    Turret& turret = Slot(0, 0);

    Pay(turret, 3);

    EXPECT_EQ(turret.cost, 10);
    EXPECT_EQ(MainText(turret), "10$");
    // The file must not exist at all, so this also fails if the set-up itself saves.
    EXPECT_FALSE(std::filesystem::exists(DataController::SavePath()));
}

TEST_F(TowerSlotTest, OnlyTheFirstTowerOfTheFirstIslandAtStepOneMovesTheTutorialToTheBridge) {
    struct Case {
        int counter;
        int island;
        int slot;
        int levelBefore;
        bool moves;
    };
    // The first case meets every condition. The others break one each: another island, a tower
    // that is already built, and a tutorial past step one. Each uses its own slot, because every
    // purchase raises that slot's level.
    const std::vector<Case> cases{
        {1, 0, 0, 0, true}, {1, 1, 0, 0, false}, {1, 0, 1, 1, false}, {2, 0, 2, 0, false}};
    for (const Case& c : cases) {
        Entry("turretLevels", c.island, c.slot) = c.levelBefore;
        Entry("turretCosts", c.island, c.slot) = 1;
    }
    BuildIslands();
    Carry(static_cast<int>(cases.size()));
    for (const Case& c : cases) {
        // The counter, the recorded guidance and the tutorial text are reset for every case;
        // otherwise what the first case leaves behind would show up in the next ones.
        settings.SetInt("tutorialCounter", c.counter);
        guide->guidedTo.clear();
        hud->TutTexter(false, "", 0.0f);
        Pay(Slot(c.island, c.slot), 1);

        const std::string label = "Case " + std::to_string(c.counter) + "/" + std::to_string(c.island) + "/" +
                                  std::to_string(c.levelBefore);
        // In the last case the counter is 2 whether or not the tutorial moves, so the guidance and
        // HUD checks below are what tell the difference.
        EXPECT_EQ(settings.GetInt("tutorialCounter", -1), c.moves ? 2 : c.counter) << label;
        // Bridge 0 is open in the default record, so the next to buy is island 1's.
        EXPECT_EQ(guide->guidedTo, c.moves ? std::vector<std::string>{"Islands/Island 1/Bridge/BridgeLabel"}
                                           : std::vector<std::string>{})
            << label;
        EXPECT_EQ(hud->TutorialHolder()->ActiveSelf(), c.moves) << label;
        if (c.moves) {
            EXPECT_EQ(hud->TutorialText()->GetText(), "Unlock New Island");
        }
    }
}

TEST_F(TowerSlotTest, TheSilhouetteShowsOnlyAtAnEmptySlot) {
    (*DataController::gameData.turretLevels0)[1] = 1;
    BuildIslands();
    Turret& empty = Slot(0, 0);
    Turret& built = Slot(0, 1);
    // Skin 0 is the holder for the empty slot, and its first child is the silhouette. Both slots
    // have one, so the built slot's must stay off because of its level, not because it is missing.
    engine::SceneObject& emptySilhouette = Skin(empty, 0).Child(0);
    engine::SceneObject& builtSilhouette = Skin(built, 0).Child(0);

    empty.ActivateSilhouette(true);
    built.ActivateSilhouette(true);
    EXPECT_TRUE(emptySilhouette.ActiveSelf());
    EXPECT_FALSE(builtSilhouette.ActiveSelf());

    empty.ActivateSilhouette(false);
    EXPECT_FALSE(emptySilhouette.ActiveSelf());
}

}  // namespace
}  // namespace stackfort::test
