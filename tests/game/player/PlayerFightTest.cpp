/*
 * Checks the character's sword fight in two halves: the volume that picks a target, turns the
 * character and times the swings, and the blade that does the damage. The targeting tests place
 * enemies around the character and read the target, the swing timer and the recorded swing times.
 * The blade tests switch the volume off and start swings or toggle the blade themselves, so a hit
 * has one possible cause. Tests with several cases begin each round at a given sword level and
 * close it with EndRound, so that its enemies do not carry over into the next.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/audio/Haptics.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/SphereCollider.h"
#include "game/core/DataController.h"
#include "game/player/Sword.h"
#include "tests/game/player/FightFixture.h"

namespace stackfort::test {
namespace {

using engine::Vec3;

// Degrees between the character's facing and the ground direction towards `at`.
float FacingError(const engine::Transform& character, Vec3 at) {
    Vec3 way = at - character.Position();
    // Height is dropped from both directions, so an enemy standing higher or lower adds no angle.
    // `at` must not be straight above or below the character, since a zero vector cannot be
    // normalised.
    way.y = 0.0f;
    Vec3 forward = character.Forward();
    forward.y = 0.0f;
    const float cosine = glm::dot(glm::normalize(way), glm::normalize(forward));
    // Rounding can push the cosine of two equal directions slightly past 1, where acos returns
    // NaN; the clamp prevents that.
    return glm::degrees(std::acos(std::clamp(cosine, -1.0f, 1.0f)));
}

class PlayerFightTest : public FightFixture {
protected:
    // The world centre of the shown sword's blade, where an enemy stands in its way.
    Vec3 BladeCentre() const {
        const auto models = SwordModels();
        // The models are indexed by sword level, and at() throws if the level has no model.
        const engine::SceneObject& shown = *models.at(static_cast<std::size_t>(fight->Level()));
        const auto* blade = shown.GetComponent<engine::BoxCollider>();
        return shown.GetTransform().TransformPoint(blade->Center());
    }
    // Keeps enemies out of the fight volume's reach, so that only what the test does swings.
    void SwitchOffTheFightVolume() {
        fight->Object().GetComponent<engine::SphereCollider>()->SetEnabled(false);
    }
    int Hits() const {
        // Counts over everything played so far, so expected values in a test are running totals.
        return static_cast<int>(std::count_if(Played().begin(), Played().end(),
                                              [](const auto& shot) { return shot.clip == "Sounds/hit"; }));
    }
    int HeavyImpacts() const {
        const auto& calls = engine::Haptics::Recorded();
        return static_cast<int>(std::count_if(calls.begin(), calls.end(), [](const auto& call) {
            return call.pattern == engine::HapticPattern::HeavyImpact;
        }));
    }
    std::filesystem::path SaveFile() const { return DataController::SavePath(); }
};

TEST_F(PlayerFightTest, ReachModelAndDamageFollowTheSwordLevel) {
    struct Case {
        int saved;
        int upgrades;
        int level;
        // Grows by 0.2 a level from 0.6: level 3 reaches 1.2 and level 5 reaches 1.6.
        float radius;
        bool isMax;
        // Whether a save file is expected. Level 5 with one more upgrade stays at 5 and writes
        // nothing, while 2 + 5 upgrades stops at 5 and does save, because the first three changed
        // the level.
        bool saves;
    };
    const std::vector<Case> cases = {
        {0, 0, 0, 0.6f, false, false}, {0, 2, 2, 1.0f, false, true}, {3, 0, 3, 1.2f, false, false},
        {4, 1, 5, 1.6f, true, true},   {5, 1, 5, 1.6f, true, false}, {2, 5, 5, 1.6f, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("saved " + std::to_string(c.saved) + ", " + std::to_string(c.upgrades) + " upgrades");
        StartAtSwordLevel(c.saved);
        for (int i = 0; i < c.upgrades; ++i) {
            fight->SetSword();
        }
        // The file check below is meaningful once pending saves have finished.
        DataController::WaitForSaves();

        EXPECT_EQ(fight->Level(), c.level);
        EXPECT_FLOAT_EQ(fight->Radius(), c.radius);
        EXPECT_EQ(fight->IsMax(), c.isMax);
        EXPECT_EQ(ShownModels(), std::vector<int>{c.level});
        EXPECT_EQ((*DataController::gameData.playerUpgradeLevels)[0], c.level);
        EXPECT_EQ(std::filesystem::exists(SaveFile()), c.saves);

        // An enemy just inside the reach in front is swung at once and struck once by the blade;
        // one just outside it, to the side, is left alone.
        Enemy& inside = AddEnemy(Vec3(0.0f, 0.0f, c.radius + 0.3f));
        // Distances are to the enemy's centre, so its own width counts: at level 0 the one at 0.9
        // overlaps the 0.6 volume and the one at 1.05 does not.
        Enemy& outside = AddEnemy(Vec3(-(c.radius + 0.45f), 0.0f, 0.0f));
        swings.clear();
        // Long enough for the swing to land, but shorter than the one second between swings
        // against a single enemy, so exactly one is expected.
        Steps(0.6);
        EXPECT_EQ(swings.size(), 1u);
        // Damage is the level plus one: at level 5 one strike leaves 994.
        EXPECT_EQ(inside.hp, 1000 - (c.level + 1));
        EXPECT_EQ(outside.hp, 1000);
        EXPECT_EQ(fight->Target(), &inside.Object());

        EndRound({&inside, &outside});
        // A file left behind would make the next case look as if it had saved.
        std::filesystem::remove(SaveFile());
    }
}

TEST_F(PlayerFightTest, ANewcomerTakesOverOnlyFromATargetThatIsFarOrDead) {
    struct Case {
        const char* name;
        int level;
        Vec3 first;
        // Decides how far away the first enemy can stand and still touch the volume. At level 5
        // the reach is 1.6 + 1.0 = 2.6, so one at 2.3 is inside yet more than 2 away; with 0.4 the
        // reach is 2.0, so one at 1.9 is inside and near.
        float firstRadius;
        bool firstDies;
        bool newcomerTakesOver;
    };
    // At the top level a big enemy can stand inside the volume and still be more than 2 away.
    const std::vector<Case> cases = {
        {"alive and near", 0, Vec3(0.0f, 0.0f, 0.9f), 0.4f, false, false},
        {"alive and near at the top level", 5, Vec3(0.0f, 0.0f, 1.9f), 0.4f, false, false},
        {"alive and farther than 2", 5, Vec3(0.0f, 0.0f, 2.3f), 1.0f, false, true},
        {"dead", 0, Vec3(0.0f, 0.0f, 0.9f), 0.4f, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StartAtSwordLevel(c.level);
        Enemy& first = AddEnemy(c.first);
        auto* capsule = first.GetComponent<engine::CapsuleCollider>();
        capsule->SetRadius(c.firstRadius);
        // Keeps the capsule taller than its diameter: a radius of 1.0 gives 2.4, a radius of 0.4
        // keeps 1.6.
        capsule->SetHeight(std::max(1.6f, 2.0f * c.firstRadius + 0.4f));
        swings.clear();
        Steps(0.3);
        ASSERT_EQ(fight->Target(), &first.Object());
        ASSERT_EQ(swings.size(), 1u);
        // Marked dead after it has become the target, so the case is about giving up a target and
        // not about choosing one.
        first.isDead = c.firstDies;

        // A quarter turn from the first enemy, which stands straight ahead, so the 10 degree limit
        // tells clearly whom the character faces.
        const Vec3 side(-0.9f, 0.0f, 0.0f);
        Enemy& newcomer = AddEnemy(side);
        Steps(kStep * 2);

        const engine::Transform& body = character->GetTransform();
        if (c.newcomerTakesOver) {
            EXPECT_EQ(fight->Target(), &newcomer.Object());
            EXPECT_EQ(swings.size(), 2u) << "a swing at once";
            EXPECT_LT(FacingError(body, side), 10.0f) << "turned at once";
            EXPECT_LE(fight->AttackTimer(), 0.1f) << "the swing timer starts over";
        } else {
            EXPECT_EQ(fight->Target(), &first.Object());
            EXPECT_EQ(swings.size(), 1u) << "no extra swing";
            EXPECT_LT(FacingError(body, c.first), 10.0f);
            // About 0.3 s have passed since the first swing, so a timer above 0.25 cannot have
            // been started over.
            EXPECT_GT(fight->AttackTimer(), 0.25f) << "the swing timer runs on";
        }
        EndRound({&first, &newcomer});
    }
}

TEST_F(PlayerFightTest, OneEnemySwungAtOnceASecondTwoTwiceAsOften) {
    for (int enemies : {1, 2}) {
        SCOPED_TRACE(std::to_string(enemies) + " enemies");
        StartAtSwordLevel(1);
        std::vector<Enemy*> standing;
        for (int i = 0; i < enemies; ++i) {
            standing.push_back(&AddEnemy(Vec3(i == 0 ? 0.5f : -0.5f, 0.0f, 0.8f)));
        }
        swings.clear();
        // One swing at once and then four seconds' worth: 1 + 4 = 5 for one enemy, 1 + 8 = 9 for
        // two. The extra 0.2 s keeps the last swing away from the end of the run.
        Steps(4.2);
        ASSERT_GE(swings.size(), 3u);
        const double interval = 1.0 / enemies;
        for (std::size_t i = 1; i < swings.size(); ++i) {
            EXPECT_NEAR(swings[i] - swings[i - 1], interval, 0.05) << "swing " << i;
        }
        EXPECT_EQ(swings.size(), static_cast<std::size_t>(1 + 4 * enemies));
        EndRound(standing);
    }
}

TEST_F(PlayerFightTest, AnEnemyThatGoesIsNoLongerTheTarget) {
    StartAtSwordLevel(0);
    Enemy& first = AddEnemy(Vec3(0.0f, 0.0f, 0.9f));
    Steps(0.2);
    ASSERT_EQ(fight->Target(), &first.Object());

    // Its spawner destroys a finished enemy: the fight no longer holds it.
    world.Destroy(first.Object());
    Steps(kStep * 2);
    EXPECT_EQ(fight->Target(), nullptr);

    // One that walks out clears the target too; one still inside takes over on its next stay.
    Enemy& second = AddEnemy(Vec3(0.0f, 0.0f, 0.9f));
    Enemy& third = AddEnemy(Vec3(-0.9f, 0.0f, 0.0f));
    Steps(0.2);
    ASSERT_EQ(fight->Target(), &second.Object());
    second.GetTransform().SetPosition(Vec3(0.0f, 0.0f, 5.0f));
    // A single step covers both the leave that clears the target and the stay that lets the third
    // enemy take over.
    Steps(kStep);
    EXPECT_EQ(fight->Target(), &third.Object());
}

TEST_F(PlayerFightTest, TheBladeHitsOnlyWhileTheSwingHasItOn) {
    StartAtSwordLevel(2);
    SwitchOffTheFightVolume();
    // The enemy's origin goes 0.8 below the blade's centre, so that the blade meets its body and
    // not its feet.
    Enemy& enemy = AddEnemy(BladeCentre() - Vec3(0.0f, 0.8f, 0.0f));
    Steps(1.0);
    EXPECT_EQ(enemy.hp, 1000) << "off at the start";

    struct Step {
        const char* what;
        int hits;
    };
    const std::vector<Step> steps = {{"on", 1}, {"stays on", 1}, {"off", 1}, {"on again", 2}};
    for (const Step& step : steps) {
        // AttackHandle toggles the blade, so the row that stays on must not call it. Resting in
        // the enemy adds no hit; switching off and on again does. At level 2 a hit costs 3, giving
        // 997 and finally 994.
        if (std::string(step.what) != "stays on") {
            controller->AttackHandle();
        }
        Steps(0.1);
        EXPECT_EQ(enemy.hp, 1000 - 3 * step.hits) << step.what;
        EXPECT_EQ(Hits(), step.hits) << step.what;
        EXPECT_EQ(HeavyImpacts(), step.hits) << step.what;
    }

    // The model an upgrade shows keeps its blade off until the swing's next switch.
    fight->SetSword();
    // The newly shown model has its own blade centre, so the enemy is moved into it; otherwise a
    // missing hit would prove nothing.
    enemy.GetTransform().SetPosition(BladeCentre() - Vec3(0.0f, 0.8f, 0.0f));
    Steps(0.2);
    EXPECT_EQ(enemy.hp, 1000 - 6);
    // The swing still counts as on, so the first call turns it off and the second turns the new
    // blade on. Level 3 costs 4, which leaves 990.
    controller->AttackHandle();
    controller->AttackHandle();
    Steps(0.1);
    EXPECT_EQ(enemy.hp, 1000 - 6 - 4);
}

TEST_F(PlayerFightTest, AFullSwingStrikesAnEnemyInItsWayOnce) {
    StartAtSwordLevel(0);
    SwitchOffTheFightVolume();
    Enemy& enemy = AddEnemy(Vec3(0.33f, 0.0f, 0.85f));
    Steps(0.5);
    // Shows that the resting sword does not touch the enemy, so the later damage comes from the
    // swing's movement.
    ASSERT_EQ(enemy.hp, 1000);
    for (int swing = 1; swing <= 2; ++swing) {
        fight->Attack();
        // Covers the whole swing: the animator is back in Idle and the blade is off before the
        // second swing starts.
        Steps(0.6);
        EXPECT_EQ(Animator().CurrentState(), "Idle");
        EXPECT_FALSE(controller->SwordActive());
        EXPECT_EQ(enemy.hp, 1000 - swing) << "swing " << swing;
    }
}

}  // namespace
}  // namespace stackfort::test
