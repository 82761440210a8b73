/*
 * Builds the scene for tests of the carried bill stack and steps it in fixed frames. SetUp
 * prepares record and settings, then the level's pools and the HUD, then the character through a
 * virtual call that derived fixtures replace. Bills come out of the level's pool, go onto the
 * stack and land while Advance runs frames.
 */
#include "tests/game/economy/CarryFixture.h"

#include "engine/audio/Haptics.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CollisionMatrix.h"
#include "engine/resources/Resources.h"
#include "game/core/DataController.h"
#include "tests/game/core/GameAssetRoot.h"
#include "tests/game/ui/HudRig.h"

namespace stackfort::test {

CarryFixture::CarryFixture() {
    assets.Link("Prefabs").Link("Scriptables").Link("Styles");
}

void CarryFixture::SetUp() {
    PresentationFixture::SetUp();
    DataController::gameData.playerUpgradeLevels = MakeList<std::int32_t>({0, 0, 0});
    DataController::gameData.turretCosts0 = MakeList<std::int32_t>({10, 30, 60});
    settings.SetInt("soundLevel", 1);
    settings.SetInt("vibration", 1);
    settings.SetInt("tutorialCounter", 4);
    source = AddAudioOwner();
    levels = &world.CreateObject("LevelManager").AddComponent<LevelManager>();
    hud = &BuildHud(world);
    MakeCharacter();
    // Runs the first frame before clearing, so sounds and haptics caused by the startup do not
    // count in a test.
    world.Step(kFrame);
    ClearPlayed();
    engine::Haptics::ClearRecord();
}

void CarryFixture::MakeCharacter() {
    character = &world.CreateObject("Character");
    holder = &world.CreateObject("StackPoint", &character->GetTransform());
    holder->GetTransform().SetLocalPosition(engine::Vec3(0.0f, 0.7f, -0.42f));
    stack = &character->AddComponent<MoneyTransfer>();
    stack->moneyHolder = &holder->GetTransform();
}

void CarryFixture::MakeShippedCharacterOnGround() {
    auto matrix =
        engine::CollisionMatrix::LoadFile(GameAssetRoot::Shipped() / "Settings/CollisionMatrix.json");
    ASSERT_TRUE(matrix.Ok());
    physics = std::make_unique<engine::PhysicsWorld>(world, matrix.Value());
    engine::SceneObject& ground = world.CreateObject("Ground");
    ground.GetTransform().SetPosition(engine::Vec3(0.0f, -0.5f, 0.0f));
    ground.AddComponent<engine::BoxCollider>().SetSize(engine::Vec3(60.0f, 1.0f, 60.0f));
    character = &world.Instantiate(*engine::Resources::LoadTemplate("Prefabs/Player"));
    // The shipped player keeps its stack point as the second child, so reordering the template's
    // children breaks this lookup.
    holder = &character->Child(1);
    stack = character->GetComponent<MoneyTransfer>();
}

void CarryFixture::Advance(double seconds) {
    // The small margin absorbs rounding in the summed time, which could otherwise add a frame:
    // 0.05 s gives exactly 3 frames.
    for (double t = 0.0; t < seconds - 1e-9; t += kFrame) {
        world.Step(kFrame);
    }
}

engine::SceneObject& CarryFixture::PooledBill(engine::Vec3 at) {
    engine::SceneObject& bill = *levels->GetMoney();
    bill.GetTransform().SetPosition(at);
    bill.SetActive(true);
    return bill;
}

void CarryFixture::Carry(int count) {
    for (int i = 0; i < count; ++i) {
        stack->Stack(PooledBill());
    }
    // Waits a little longer than one transfer, so the bills have landed when the caller goes on.
    Advance(MoneyTransfer::kTransferTime + 0.1);
}

int CarryFixture::TimesPooled(const engine::SceneObject& bill) const {
    int times = 0;
    for (std::size_t i = 0; i < levels->MoneyPoolCount(); ++i) {
        // Counts instead of stopping at the first match, so a bill returned to the pool twice
        // shows up as 2.
        times += levels->MoneyPoolAt(i) == &bill ? 1 : 0;
    }
    return times;
}

engine::SceneObject& CarryFixture::CarriedAt(std::size_t index) const {
    return holder->Child(index);
}

}  // namespace stackfort::test
