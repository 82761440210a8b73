/*
 * Builds the scene for a test round from a copy of the default record and reads back what an
 * upgrade changed in the record, the save file, the panel's texts and tints, and the analytics
 * file. StartWithLevelList fills the static game record first and creates the character, canvas,
 * panel and event object afterwards, since they take their levels from it. EndRound removes those
 * objects but keeps the physics, so a table test can start its next case in the same world.
 */
#include "tests/game/upgrades/UpgradeFixture.h"

#include <span>
#include <sstream>

#include "engine/audio/Haptics.h"
#include "engine/core/Input.h"
#include "engine/core/World.h"
#include "engine/publisher/Analytics.h"
#include "engine/resources/Resources.h"
#include "engine/services/AtomicFile.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/DataController.h"
#include "game/presentation/OrvaneEvents.h"
#include "game/save/SaveGameCodec.h"
#include "game/save/SaveGameMembers.h"
#include "tests/support/TextFile.h"

namespace stackfort::test {

void UpgradeFixture::TearDown() {
    // The front writes into dataDir, which belongs to the base fixture, so it is shut down before
    // the base tears down.
    engine::Analytics::Instance().Shutdown();
    FightFixture::TearDown();
}

void UpgradeFixture::Start(std::array<int, 3> upgradeLevels, int bridges) {
    StartWithLevelList({upgradeLevels[0], upgradeLevels[1], upgradeLevels[2]}, bridges);
}

void UpgradeFixture::StartWithLevelList(std::vector<std::int32_t> list, int bridges) {
    // OpenBridges writes through the record's bridge list pointer, so the lists are copied too and
    // the default record stays untouched for the next round.
    DataController::gameData = SaveGameMembers::DeepCopy(*DataController::DefaultRecord());
    DataController::gameData.playerUpgradeLevels = MakeList<std::int32_t>(std::move(list));
    OpenBridges(bridges);
    // EndRound leaves physics set, so a later round adds a new character and does not build the
    // ground again.
    if (physics == nullptr) {
        MakeShippedCharacterOnGround();
    } else {
        character = &world.Instantiate(*engine::Resources::LoadTemplate("Prefabs/Player"));
        // holder and stack still point into the character that EndRound destroyed, so they are
        // taken again from the new one.
        holder = &character->Child(1);
        stack = character->GetComponent<MoneyTransfer>();
    }
    fight = character->GetComponentInChildren<PlayerFight>();
    walker = character->GetComponent<Player>();
    canvas_ = &world.CreateObject("Canvas");
    canvas_->AddComponent<engine::RectTransform>();
    canvas_->AddComponent<engine::Canvas>();
    canvas_->AddComponent<engine::CanvasScaler>();
    const engine::SceneObject* prototype = engine::Resources::LoadTemplate("Prefabs/UI/UpgradePanel");
    // A failed assertion returns from this function alone, so callers wrap the start in
    // ASSERT_NO_FATAL_FAILURE to stop their test as well.
    ASSERT_NE(prototype, nullptr);
    panel = world.Instantiate(*prototype, &canvas_->GetTransform()).GetComponent<UpgradePanel>();
    ASSERT_NE(panel, nullptr);
    events_ = &world.CreateObject("OrvaneEvents");
    events_->AddComponent<OrvaneEvents>();
    // One step runs the set-up of the new objects; the sounds and haptics recorded up to then are
    // dropped so that a test sees just its own.
    world.Step(static_cast<float>(kStep));
    ClearPlayed();
    engine::Haptics::ClearRecord();
}

void UpgradeFixture::EndRound() {
    // The panel is a child of the canvas and goes with it. The null check covers a start that
    // stopped before it created the event object.
    for (engine::SceneObject* object : {character, canvas_, events_}) {
        if (object != nullptr) {
            world.Destroy(*object);
        }
    }
    character = canvas_ = events_ = nullptr;
    panel = nullptr;
    fight = nullptr;
    walker = nullptr;
    world.Step(static_cast<float>(kStep));
}

// Closes the bridges from the given count on as well, so a lower count takes effect too: 2 sets
// entries 0 and 1 and clears the rest. It changes the record alone; a panel that already exists
// has to be told through SetValues.
void UpgradeFixture::OpenBridges(int bridges) {
    auto& unlocked = *DataController::gameData.bridgeUnlocked;
    for (std::size_t i = 0; i < unlocked.size(); ++i) {
        unlocked[i] = static_cast<int>(i) < bridges;
    }
}

std::vector<UpgradeFixture::Row> UpgradeFixture::Rows() const {
    std::vector<Row> rows;
    for (std::size_t i = 0; i < UpgradePanel::kUpgradeCount; ++i) {
        rows.push_back(Row{panel->levelTexts[i]->GetText(), panel->costTexts[i]->GetText()});
    }
    return rows;
}

std::vector<bool> UpgradeFixture::Lit() const {
    std::vector<bool> lit;
    for (int i = 0; i < UpgradePanel::kUpgradeCount; ++i) {
        // A button with neither tint fails the test here and is then listed as not lit.
        const engine::Color tint = panel->ButtonImage(i)->color;
        EXPECT_TRUE(tint == panel->AvailableColor(i) || tint == panel->notInteractableColor)
            << "button " << i << " has neither of its two tints";
        lit.push_back(tint == panel->AvailableColor(i));
    }
    return lit;
}

engine::SceneObject& UpgradeFixture::ButtonObject(int index) const {
    // Buttons are found by their position in the prefab, the third child of the sheet and then the
    // index, so reordering those children breaks this lookup.
    return panel->Sheet()->Child(2).Child(static_cast<std::size_t>(index));
}

void UpgradeFixture::Press(int index) const {
    auto* button = ButtonObject(index).GetComponent<engine::Button>();
    ASSERT_NE(button, nullptr);
    // A sheet that is already open is not activated again, so its tints stay as they were taken
    // when it opened.
    if (!panel->Sheet()->ActiveSelf()) {
        panel->Activate(true);
    }
    button->Click();
}

void UpgradeFixture::PressKey(engine::Key key) {
    // The key goes down between BeginFrame and the step, so the step sees a fresh press; releasing
    // it and beginning another frame keeps the press out of later steps.
    engine::Input::BeginFrame();
    engine::Input::KeyDown(key);
    world.Step(static_cast<float>(kStep));
    engine::Input::KeyUp(key);
    engine::Input::BeginFrame();
}

std::array<int, 3> UpgradeFixture::RecordLevels() const {
    const auto& record = *DataController::gameData.playerUpgradeLevels;
    return {record.at(0), record.at(1), record.at(2)};
}

std::array<int, 3> UpgradeFixture::SavedLevels() const {
    // Waits for saves still being written, otherwise the file could hold the levels from before
    // the purchase.
    DataController::WaitForSaves();
    const auto bytes = engine::AtomicFile::ReadAll(DataController::SavePath());
    if (!bytes) {
        ADD_FAILURE() << "no save file";
        // No real level is negative, so a caller's comparison fails as well.
        return {-1, -1, -1};
    }
    auto decoded = SaveGameCodec::Decode(std::span<const std::byte>(*bytes));
    if (!decoded || !decoded->playerUpgradeLevels || decoded->playerUpgradeLevels->size() < 3) {
        ADD_FAILURE() << "the save file holds no three upgrade levels";
        return {-1, -1, -1};
    }
    const auto& saved = *decoded->playerUpgradeLevels;
    return {saved[0], saved[1], saved[2]};
}

std::vector<nlohmann::json> UpgradeFixture::Events() const {
    // Events still queued in the front reach the file first. A file that does not exist yet means
    // no events, not an error.
    engine::Analytics::Instance().Flush();
    std::vector<nlohmann::json> events;
    const auto file = dataDir.Path() / "analytics.jsonl";
    if (!std::filesystem::exists(file)) {
        return events;
    }
    std::istringstream in(engine::TextFile::Read(file));
    for (std::string line; std::getline(in, line);) {
        nlohmann::json event = nlohmann::json::parse(line);
        // Time and sequence number change from event to event, and without them a test can compare
        // whole events for equality.
        event.erase("time");
        event.erase("seq");
        events.push_back(std::move(event));
    }
    return events;
}

}  // namespace stackfort::test
