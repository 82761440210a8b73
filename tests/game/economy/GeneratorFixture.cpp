/*
 * Sets up a generator on its own island over a private copy of the default record, and reads back
 * what it shows and saves. SetUp redirects the data folder before a test can save, and TearDown
 * waits for pending saves before lifting that. MakeGenerator builds the island, Ticks drives
 * interaction, and the readers return label texts and the decoded save file.
 */
#include "tests/game/economy/GeneratorFixture.h"

#include <fstream>
#include <iterator>
#include <stdexcept>
#include <vector>

#include "engine/resources/Resources.h"
#include "engine/services/DataDirectory.h"
#include "engine/ui/Text.h"
#include "game/core/DataController.h"
#include "game/economy/HealthCanvasControl.h"
#include "game/islands/CanvasControl.h"
#include "game/save/SaveGameCodec.h"
#include "game/save/SaveGameMembers.h"

namespace stackfort::test {

GeneratorFixture::GeneratorFixture() {
    assets.Link("Styles");
}

void GeneratorFixture::SetUp() {
    CarryFixture::SetUp();
    engine::DataDirectory::SetOverride(dataDir.Path());
    const SaveGameData* defaults = DataController::DefaultRecord();
    ASSERT_NE(defaults, nullptr);
    // Replaces the whole record, including the upgrade levels and turret costs that
    // CarryFixture::SetUp wrote.
    DataController::gameData = SaveGameMembers::DeepCopy(*defaults);
}

void GeneratorFixture::TearDown() {
    // A save still running must finish while the override holds, or it could end up outside the
    // test's folder.
    DataController::WaitForSaves();
    engine::DataDirectory::ClearOverride();
    CarryFixture::TearDown();
}

MoneySpawner& GeneratorFixture::MakeGenerator(int islandIndex) {
    const engine::SceneObject* prototype = engine::Resources::LoadTemplate("Prefabs/Generator");
    if (prototype == nullptr) {
        // Throws because googletest's ASSERT macros cannot be used in a function that returns a
        // value.
        throw std::runtime_error("Prefabs/Generator does not load");
    }
    island = &world.CreateObject("Island");
    island->GetTransform().SetPosition(kIslandPlace);
    engine::SceneObject& generator = world.Instantiate(*prototype, &island->GetTransform());
    spawner = generator.GetComponent<MoneySpawner>();
    area = &island->AddComponent<AreaController>();
    area->index = islandIndex;
    // Comes last: the generator must already be a child of the island and the index set when the
    // area starts.
    area->SetStart();
    return *spawner;
}

void GeneratorFixture::Ticks(int count) {
    for (int i = 0; i < count; ++i) {
        // Each tick is one interaction followed by 3 frames, so the effects of a tick have had
        // frames to run before the caller checks them.
        spawner->HandleTriggerStay();
        Advance(kTick);
    }
}

std::string GeneratorFixture::Price() const {
    return spawner->Label()->MainText()->GetText();
}

std::string GeneratorFixture::Info() const {
    const engine::Text* info = spawner->Label()->InfoText();
    return info->Object().ActiveSelf() ? info->GetText() : "(hidden)";
}

std::string GeneratorFixture::HitPoints() const {
    const auto* bar = spawner->Object().Child(1).GetComponent<HealthCanvasControl>();
    const engine::Text* text = bar != nullptr ? bar->PercentLabel() : nullptr;
    return text != nullptr ? text->GetText() : "(no bar)";
}

SaveGameData GeneratorFixture::Saved() const {
    DataController::WaitForSaves();
    std::ifstream in(DataController::SavePath(), std::ios::binary);
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in),
                                          std::istreambuf_iterator<char>()};
    auto decoded = SaveGameCodec::Decode(bytes);
    // An unreadable file yields an empty record, so the caller's comparisons deal with it instead
    // of a crash here.
    return decoded ? *decoded : SaveGameData{};
}

engine::Vec3 GeneratorFixture::BrokenPlace(std::size_t k) const {
    // The record holds offsets from the generator, not world places.
    return spawner->GeneratorPosition() + (*DataController::gameData.brokenPartPositions)[k].ToVector();
}

}  // namespace stackfort::test
