/*
 * Loads the shipped Prefabs/Player template, instances it into a world and checks that what the
 * player code relies on is there: child order, tags, layers, colliders, particle settings and
 * animation states. The fixture fills in the upgrade record, instances the template and runs one
 * frame, so the tests see the character after start-up. They then either inspect the object tree
 * or request a state from the animation controller, run frames and read the limb rotations. Three
 * of the tests also require that nothing was logged.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/animation/AnimationPlayer.h"
#include "engine/core/World.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CollisionMatrix.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/resources/Resources.h"
#include "engine/runner/EngineComponents.h"
#include "engine/services/LogCapture.h"
#include "game/core/DataController.h"
#include "game/core/EventManager.h"
#include "game/economy/EconomyComponents.h"
#include "game/economy/MoneyTransfer.h"
#include "game/player/Player.h"
#include "game/player/PlayerAnimationController.h"
#include "game/player/PlayerComponents.h"
#include "game/player/PlayerFight.h"
#include "game/player/PlayerParticle.h"
#include "game/player/Sword.h"
#include "tests/game/core/GameAssetRoot.h"

namespace stackfort::test {
namespace {

using engine::Quat;

constexpr float kPlayerFrame = 1.0f / 60.0f;

float Degrees(Quat a, Quat b) {
    return engine::AngleBetween(a, b);
}

// The shipped character template, instanced into a world.
class PlayerTemplateTest : public ::testing::Test {
protected:
    // The components are registered before the template is loaded and the record is filled before
    // the instance is made, so both are in place when the character starts up. Entry 1 of the
    // record is the speed level, here 2. A failed assertion in here makes gtest skip the test
    // body, so the bodies use these pointers unchecked.
    void SetUp() override {
        engine::EngineComponents::Register();
        PlayerComponents::Register();
        EconomyComponents::Register();
        DataController::gameData.playerUpgradeLevels = MakeList<std::int32_t>({0, 2, 0});
        const engine::SceneObject* prototype = engine::Resources::LoadTemplate("Prefabs/Player");
        ASSERT_NE(prototype, nullptr);
        character = &world.Instantiate(*prototype);
        model = &character->Child(0);
        controller = model->GetComponent<PlayerAnimationController>();
        ASSERT_NE(controller, nullptr);
        world.Step(kPlayerFrame);
    }

    // Steps whole frames. The small margin absorbs float error in the running sum: 0.2 s gives 12
    // frames, where a sum landing just under 0.2 would otherwise add a thirteenth.
    void Run(float seconds) {
        for (float t = 0.0f; t < seconds - 1e-4f; t += kPlayerFrame) {
            world.Step(kPlayerFrame);
        }
    }
    Quat Local(const char* path) const { return model->GetTransform().Find(path)->LocalRotation(); }

    // Declared before the world so that it captures from before the world is built until after it
    // is destroyed; members are destroyed in reverse order.
    engine::LogCapture log;
    engine::World world;
    engine::SceneObject* character = nullptr;
    engine::SceneObject* model = nullptr;
    PlayerAnimationController* controller = nullptr;
};

TEST_F(PlayerTemplateTest, TheCharacterHasTheLayoutItsComponentsUse) {
    EXPECT_TRUE(character->CompareTag("Player"));
    const auto* body = character->GetComponent<engine::Rigidbody>();
    ASSERT_NE(body, nullptr);
    EXPECT_TRUE(body->UseGravity());
    EXPECT_FALSE(body->IsKinematic());
    for (int axis = 0; axis < 3; ++axis) {
        EXPECT_TRUE(body->FreezesRotation(axis)) << "axis " << axis;
    }
    EXPECT_NE(character->GetComponent<engine::CapsuleCollider>(), nullptr);
    const Player* player = character->GetComponent<Player>();
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(Player::instance, player);

    // Third child: the footprint trail, left where the feet were; its density follows the level.
    ASSERT_GE(character->ChildCount(), 4u);
    const auto* trail = character->Child(2).GetComponent<engine::ParticleSystem>();
    ASSERT_NE(trail, nullptr);
    EXPECT_EQ(trail->simulationSpace, engine::SimulationSpace::World);
    EXPECT_FLOAT_EQ(trail->startSpeed, 0.0f);
    // Level 2 in the record gives a rate of 3, one more than the level.
    EXPECT_FLOAT_EQ(trail->emissionRate, 3.0f);
    // Fourth child: the camera point, resting on the character's origin.
    ASSERT_NE(player->cameraFollower, nullptr);
    EXPECT_EQ(player->cameraFollower, &character->Child(3).GetTransform());
    EXPECT_EQ(player->cameraFollower->LocalPosition(), engine::Vec3(0.0f));

    // The carried stack stands on the character's back, on the second child.
    const auto* stack = character->GetComponent<MoneyTransfer>();
    ASSERT_NE(stack, nullptr);
    EXPECT_EQ(stack->moneyHolder, &character->Child(1).GetTransform());
    EXPECT_LT(stack->moneyHolder->LocalPosition().z, -0.3f) << "behind the pack";
    EXPECT_GT(stack->moneyHolder->LocalPosition().y, 0.5f) << "from the waist up";

    // The model carries the animation player and its controller; its third child holds slashes.
    EXPECT_EQ(controller->animator.Get(), model->GetComponent<engine::AnimationPlayer>());
    EXPECT_EQ(PlayerAnimationController::instance, controller);
    EXPECT_EQ(model->Child(2).Name(), "Slashes");
    // True takes in inactive objects too, which matters because five of the six swords are hidden
    // at this point.
    const auto renderers = character->GetComponentsInChildren<engine::MeshRenderer>(true);
    EXPECT_GE(renderers.size(), 7u);
    for (const auto* renderer : renderers) {
        EXPECT_GE(renderer->MeshIndex(), 0) << renderer->Object().Path();
    }
}

TEST_F(PlayerTemplateTest, IdleBreathesAndRunSwingsTheLimbsInOpposition) {
    const engine::AnimationPlayer& animator = *controller->animator.Get();
    EXPECT_EQ(animator.CurrentState(), "Idle");
    // Height after the fixture's single frame, the base that a second of breathing has to exceed
    // by a hundredth of a unit.
    const float restingBody = model->GetTransform().Find("Body")->LocalPosition().y;
    Run(1.0f);
    EXPECT_GT(model->GetTransform().Find("Body")->LocalPosition().y, restingBody + 0.01f);

    controller->SetAnimState(PlayerAnimStates::Run);
    Run(2.0f * kPlayerFrame);
    EXPECT_EQ(animator.CurrentState(), "Run");
    const Quat legL = Local("LegL");
    const Quat legR = Local("LegR");
    // One leg more than 10 degrees from rest and more than 20 between the two fits legs swung to
    // opposite sides; limbs moving together would show almost no angle between them.
    EXPECT_GT(Degrees(legL, engine::IdentityQuat()), 10.0f);
    EXPECT_GT(Degrees(legL, legR), 20.0f);
    EXPECT_GT(Degrees(Local("ArmL"), Local("ArmR")), 20.0f);
    // Half a stride later the legs have swapped.
    Run(0.3f);
    EXPECT_LT(Degrees(Local("LegL"), legR), 2.0f);

    controller->SetAnimState(PlayerAnimStates::Idle);
    // One frame has to be enough: the legs must be back at rest with no remainder of the run pose.
    Run(kPlayerFrame);
    EXPECT_LT(Degrees(Local("LegL"), engine::IdentityQuat()), 0.01f);
    EXPECT_LT(Degrees(Local("LegR"), engine::IdentityQuat()), 0.01f);
    // front() is evaluated only when the expectation fails, thus when there is a line to show, so
    // it is not called on an empty log.
    EXPECT_TRUE(log.Lines().empty()) << log.Lines().front().text;
}

TEST_F(PlayerTemplateTest, ASwingSwitchesTheSwordOnAndOffAndReturnsToIdle) {
    std::vector<bool> raised;
    // The event is static and the handler writes to a local vector, so it is removed below before
    // raised goes out of scope. The checks in between are EXPECTs, which do not return early and
    // so cannot skip the removal.
    EventManager::SwordSetter.Add(this, [&raised](bool on) { raised.push_back(on); });
    const Quat armBefore = Local("ArmR");

    controller->SetAnimState(PlayerAnimStates::Attack);
    // At 0.2 s the swing is under way: the sword is on and the arm is more than 60 degrees from
    // its start. After 0.4 s more the state has returned to Idle without another SetAnimState
    // call.
    Run(0.2f);
    EXPECT_EQ(controller->animator.Get()->CurrentState(), "Attack");
    EXPECT_TRUE(controller->SwordActive());
    EXPECT_GT(Degrees(Local("ArmR"), armBefore), 60.0f);
    Run(0.4f);

    EventManager::SwordSetter.Remove(this);
    EXPECT_EQ(raised, (std::vector<bool>{true, false}));
    EXPECT_FALSE(controller->SwordActive());
    EXPECT_EQ(controller->animator.Get()->CurrentState(), "Idle");
    EXPECT_TRUE(log.Lines().empty()) << log.Lines().front().text;
}

TEST_F(PlayerTemplateTest, TheFightHasItsVolumeSwordsSlashesAndEffects) {
    // Other code finds these children by index.
    ASSERT_GE(character->ChildCount(), 7u);
    EXPECT_EQ(character->Child(4).Name(), "Interaction");
    EXPECT_EQ(model->Child(2).Name(), "Slashes");

    auto matrix =
        engine::CollisionMatrix::LoadFile(GameAssetRoot::Shipped() / "Settings/CollisionMatrix.json");
    ASSERT_TRUE(matrix.Ok());
    const engine::CollisionMatrix& layers = matrix.Value();
    auto* fight = character->GetComponentInChildren<PlayerFight>();
    ASSERT_NE(fight, nullptr);
    const engine::SceneObject& volume = fight->Object();
    EXPECT_EQ(&volume.GetTransform().Parent()->Object(), character) << "it turns the character";
    const auto* sphere = volume.GetComponent<engine::SphereCollider>();
    ASSERT_NE(sphere, nullptr);
    EXPECT_TRUE(sphere->IsTrigger());
    const int enemyLayer = layers.LayerIndex("Enemy");
    // The volume may meet enemies but none of these eight layers, so the ground, money or the
    // player's own body do not set it off.
    for (const char* other :
         {"Default", "Ground", "Player", "Interactable", "Money", "Projectile", "Tower", "Weapon"}) {
        EXPECT_FALSE(layers.Meets(volume.Layer(), layers.LayerIndex(other))) << other;
    }
    EXPECT_TRUE(layers.Meets(volume.Layer(), enemyLayer));

    // Six swords in the right hand, each a trigger blade on the weapon layer, off and hidden
    // until the fight shows the saved level's.
    ASSERT_NE(fight->weaponHolder, nullptr);
    EXPECT_EQ(fight->weaponHolder->Parent()->Object().Name(), "ArmR");
    const engine::SceneObject& weapons = fight->weaponHolder->Object();
    ASSERT_EQ(weapons.ChildCount(), 6u);
    // The template is fetched again to compare two stages: in the prototype the swords are all
    // authored inactive, while in the running instance the first one has been switched on for
    // saved level 0.
    const engine::SceneObject* prototype = engine::Resources::LoadTemplate("Prefabs/Player");
    const engine::Transform* authored = prototype->GetTransform().Find("Model/ArmR/WeaponHolder");
    ASSERT_NE(authored, nullptr);
    float previousReach = 0.0f;
    for (std::size_t i = 0; i < weapons.ChildCount(); ++i) {
        const engine::SceneObject& sword = weapons.Child(i);
        SCOPED_TRACE(sword.Name());
        EXPECT_FALSE(authored->Object().Child(i).ActiveSelf());
        EXPECT_EQ(sword.ActiveSelf(), i == 0) << "the saved level is 0";
        EXPECT_NE(sword.GetComponent<Sword>(), nullptr);
        const auto* blade = sword.GetComponent<engine::BoxCollider>();
        ASSERT_NE(blade, nullptr);
        EXPECT_TRUE(blade->IsTrigger());
        EXPECT_FALSE(blade->Enabled());
        EXPECT_EQ(layers.LayerName(sword.Layer()), "Weapon");
        EXPECT_GT(blade->Size().z, previousReach) << "longer with the level";
        previousReach = blade->Size().z;
        EXPECT_GE(sword.GetComponentsInChildren<engine::MeshRenderer>(true).size(), 4u);
    }

    // One slash per level, played only by the swing, wider with the level.
    const engine::SceneObject& slashes = model->Child(2);
    ASSERT_EQ(slashes.ChildCount(), 6u);
    float previousSpread = 0.0f;
    for (std::size_t i = 0; i < slashes.ChildCount(); ++i) {
        const auto* slash = slashes.Child(i).GetComponent<engine::ParticleSystem>();
        ASSERT_NE(slash, nullptr) << i;
        EXPECT_FALSE(slash->playOnAwake) << i;
        EXPECT_FALSE(slash->looping) << i;
        // Speed times lifetime is how far a particle travels at its start speed, and it has to
        // grow strictly from one slash to the next.
        const float spread = slash->startSpeed * slash->startLifetime;
        EXPECT_GT(spread, previousSpread) << i;
        previousSpread = spread;
    }

    auto* effects = character->GetComponentInChildren<PlayerParticle>();
    ASSERT_NE(effects, nullptr);
    EXPECT_EQ(PlayerParticle::instance, effects);
    ASSERT_GE(effects->Object().ChildCount(), 1u);
    // PlayParticle picks effects by child index, and a child without a particle system would give
    // its warning instead of an effect.
    for (std::size_t i = 0; i < effects->Object().ChildCount(); ++i) {
        EXPECT_NE(effects->Object().Child(i).GetComponent<engine::ParticleSystem>(), nullptr) << i;
    }
    EXPECT_TRUE(log.Lines().empty()) << log.Lines().front().text;
}

}  // namespace
}  // namespace stackfort::test
