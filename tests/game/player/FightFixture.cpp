/*
 * Puts the shipped character into sword fights for tests: save data at a chosen sword level,
 * enemies from a test template, and a frame loop that notes when swings begin. SetUp makes no
 * character, so a test calls StartAtSwordLevel before it reads fight or controller, then AddEnemy
 * and Steps, and EndRound before the next level in the same world. The members time and swings run
 * on across rounds, as nothing here resets them.
 */
#include "tests/game/player/FightFixture.h"

#include <stdexcept>

#include "engine/audio/Haptics.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/resources/Resources.h"
#include "engine/services/DataDirectory.h"
#include "game/core/DataController.h"
#include "game/save/SaveGameMembers.h"
#include "tests/game/defence/TestEnemyTemplates.h"

namespace stackfort::test {

FightFixture::FightFixture() {
    assets.Link("Animations").Link("Settings");
    TestEnemyTemplates::Write(assets);
}

void FightFixture::SetUp() {
    // The override is in place before the base set-up runs, so that a data path asked for there
    // resolves to this test's own folder.
    engine::DataDirectory::SetOverride(dataDir.Path());
    CarryFixture::SetUp();
}

void FightFixture::TearDown() {
    // The scene goes first, then saves still under way are waited for, and the override is lifted
    // after that; a save that outlived it could resolve to another folder.
    world.UnloadScene();
    DataController::WaitForSaves();
    engine::DataDirectory::ClearOverride();
    CarryFixture::TearDown();
}

// The character waits for StartAtSwordLevel, so that its set-up reads the level the test picks.
void FightFixture::MakeCharacter() {}

void FightFixture::StartAtSwordLevel(int level) {
    // A deep copy keeps the level written below out of the shared default record, so each round
    // starts from unchanged defaults.
    DataController::gameData = SaveGameMembers::DeepCopy(*DataController::DefaultRecord());
    (*DataController::gameData.playerUpgradeLevels)[0] = level;
    if (physics == nullptr) {
        MakeShippedCharacterOnGround();
    } else {
        character = &world.Instantiate(*engine::Resources::LoadTemplate("Prefabs/Player"));
        holder = &character->Child(1);
        stack = character->GetComponent<MoneyTransfer>();
    }
    fight = character->GetComponentInChildren<PlayerFight>();
    controller = character->GetComponentInChildren<PlayerAnimationController>();
    // One step lets the new character start up before the records are cleared, so what it sets off
    // on the way is not counted in the test.
    world.Step(static_cast<float>(kStep));
    ClearPlayed();
    engine::Haptics::ClearRecord();
}

Enemy& FightFixture::AddEnemy(engine::Vec3 at, int hp) {
    engine::SceneObject& enemy =
        world.Instantiate(*engine::Resources::LoadTemplate(TestEnemyTemplates::kOrdinary));
    enemy.GetTransform().SetPosition(at);
    enemy.GetTransform().SetRotation(engine::LookRotation(engine::Vec3(0.0f, 0.0f, -1.0f)));
    auto* component = enemy.GetComponent<Enemy>();
    if (component == nullptr) {
        throw std::runtime_error("the test's enemy template has no Enemy");
    }
    component->hp = hp;
    return *component;
}

void FightFixture::EndRound(const std::vector<Enemy*>& enemies) {
    for (Enemy* enemy : enemies) {
        world.Destroy(enemy->Object());
    }
    world.Destroy(*character);
    character = nullptr;
    fight = nullptr;
    controller = nullptr;
    world.Step(static_cast<float>(kStep));
    // Left over, these would make Steps compare the next character's first frame with this one's
    // last.
    lastState_.clear();
    lastTime_ = 0.0f;
}

void FightFixture::Steps(double seconds) {
    // The 1e-9 absorbs the rounding of repeated additions: Steps(0.1) runs five frames of 0.02,
    // not a sixth when the sum falls just short of 0.1.
    for (double end = time + seconds - 1e-9; time < end;) {
        world.Step(static_cast<float>(kStep));
        time += kStep;
        if (controller == nullptr) {
            continue;
        }
        engine::AnimationPlayer& animator = Animator();
        const bool attacking = animator.CurrentState() == "Attack";
        // A swing begins on entering Attack, or when the normalized time falls back while the
        // state stays Attack, as from 0.9 to 0.1.
        if (attacking && (lastState_ != "Attack" || animator.NormalizedTime() < lastTime_)) {
            swings.push_back(time);
        }
        lastState_ = animator.CurrentState();
        lastTime_ = animator.NormalizedTime();
    }
}

std::vector<engine::SceneObject*> FightFixture::SwordModels() const {
    std::vector<engine::SceneObject*> models;
    // Follows fight without a check, so call it only between StartAtSwordLevel and EndRound.
    engine::SceneObject& weapons = fight->weaponHolder->Object();
    for (std::size_t i = 0; i < weapons.ChildCount(); ++i) {
        models.push_back(&weapons.Child(i));
    }
    return models;
}

std::vector<int> FightFixture::ShownModels() const {
    std::vector<int> shown;
    const auto models = SwordModels();
    for (std::size_t i = 0; i < models.size(); ++i) {
        // The parents count too, so a model under a hidden holder is not reported as shown.
        if (models[i]->ActiveInHierarchy()) {
            shown.push_back(static_cast<int>(i));
        }
    }
    return shown;
}

}  // namespace stackfort::test
