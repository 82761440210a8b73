#pragma once
#include <string>
#include <vector>

#include "engine/animation/AnimationPlayer.h"
#include "engine/core/Math.h"
#include "engine/core/SceneObject.h"
#include "game/defence/Enemy.h"
#include "game/player/PlayerAnimationController.h"
#include "game/player/PlayerFight.h"
#include "tests/game/economy/CarryFixture.h"
#include "tests/support/TempDirectory.h"

namespace stackfort::test {

// The shipped character on a ground under the game's collision matrix, with a data folder of
// its own and the default record at a chosen sword level, and enemies of the test's own with
// the layout of the game's (trigger capsule on the enemy layer, kinematic body) standing where
// a test puts them. Frames are one physics step each.
class FightFixture : public CarryFixture {
protected:
    static constexpr double kStep = 0.02;

    FightFixture();
    void SetUp() override;
    void TearDown() override;
    void MakeCharacter() override;

    // Sets the saved sword level and builds the character's fight from it.
    void StartAtSwordLevel(int level);
    // An enemy standing at a position on the ground, looking towards -z.
    Enemy& AddEnemy(engine::Vec3 at, int hp = 1000);
    // Removes the character and the enemies and lets the world take it in, for the next case.
    void EndRound(const std::vector<Enemy*>& enemies);
    // Steps frame by frame, noting the time of every swing that starts.
    void Steps(double seconds);
    // The sword models under the weapon holder, in level order.
    std::vector<engine::SceneObject*> SwordModels() const;
    // The levels whose sword model is shown.
    std::vector<int> ShownModels() const;
    engine::AnimationPlayer& Animator() const { return *controller->animator.Get(); }

    engine::TempDirectory dataDir;
    PlayerFight* fight = nullptr;
    PlayerAnimationController* controller = nullptr;
    double time = 0.0;
    std::vector<double> swings;

private:
    std::string lastState_;
    float lastTime_ = 0.0f;
};

}  // namespace stackfort::test
