/*
 * Checks the shipped enemy templates as data: each is instanced into an empty world, stepped when
 * needed, and its parts, sizes, animations and effects are measured. One suite runs once per
 * template, for an ordinary and a stronger enemy on each island; the other compares templates with
 * each other and looks at the level asset and the spawn effect. The tests reach parts by child
 * position: 0 the model, 1 the head anchor, 2 the hit effects, 3 the hit point bar, and the shadow
 * disc last. Reordering a template's children therefore breaks them. Several tests end by
 * requiring an empty log, so a warning while loading or playing also fails them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/animation/AnimationPlayer.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CollisionMatrix.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/BlobShadow.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PrimitiveMeshes.h"
#include "engine/resources/Resources.h"
#include "engine/services/LogCapture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/core/LevelAssetCreate.h"
#include "game/defence/Enemy.h"
#include "tests/game/core/GameAssetRoot.h"
#include "tests/game/support/DrawnBounds.h"

namespace stackfort::test {
namespace {

using engine::SceneObject;
using engine::Vec3;

// Islands are numbered 0 to 5, and the level asset must list exactly this many enemies of each
// kind.
constexpr int kEnemyIslands = 6;
constexpr float kEnemyFrame = 1.0f / 60.0f;
// Instances each enemy costs the renderer; 200 enemies walk at once at the most.
constexpr std::size_t kEnemyPartBudget = 24;
// What the spawner adds to an enemy's speed on an odd island.
constexpr float kOddIslandSpeedUp = 1.5f;
// The game camera looks down its follow offset (0, 18, -13).
const Vec3 kGameCameraView = glm::normalize(Vec3(0.0f, -18.0f, 13.0f));

// Names one template: {3, true} gives "Island3Strong" and the path
// "Prefabs/Enemies/Island3Strong". The name is also used as the test case suffix, where GoogleTest
// accepts only letters, digits and underscores.
struct EnemyKind {
    int island = 0;
    bool strong = false;

    std::string Name() const { return "Island" + std::to_string(island) + (strong ? "Strong" : ""); }
    std::string Path() const { return "Prefabs/Enemies/" + Name(); }
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// EnemyKind; without it a failure would print the parameter as raw bytes.
void PrintTo(const EnemyKind& kind, std::ostream* out) {
    *out << kind.Name();
}

// Gives twelve kinds, with the ordinary enemy of an island directly before its stronger one.
std::vector<EnemyKind> AllEnemyKinds() {
    std::vector<EnemyKind> kinds;
    for (int island = 0; island < kEnemyIslands; ++island) {
        kinds.push_back({island, false});
        kinds.push_back({island, true});
    }
    return kinds;
}

// The sole of a limb: of the bottom centres of the parts drawn under it, the lowest.
Vec3 SoleOf(const SceneObject& limb) {
    // Starts far above any model, so the first part found replaces it. A limb with nothing drawn
    // under it would come back at height 1e9 and fail the walk's checks.
    Vec3 sole(0.0f, 1e9f, 0.0f);
    for (const auto* renderer : limb.GetComponentsInChildren<engine::MeshRenderer>(true)) {
        const engine::MeshBounds local = engine::PrimitiveMeshes::Get(renderer->MeshIndex()).Bounds();
        const engine::Mat4 toWorld = renderer->Object().GetTransform().LocalToWorldMatrix();
        // The bottom centre is taken in the mesh's own space and then moved to the world; the 1 in
        // the last place makes the matrix apply its translation. On a tilted part a corner may lie
        // slightly lower than this point.
        const Vec3 bottom(toWorld * engine::Vec4(0.0f, local.min.y, 0.0f, 1.0f));
        if (bottom.y < sole.y) {
            sole = bottom;
        }
    }
    return sole;
}

// Which mesh in which colour: what the palette of a model is made of.
std::set<std::pair<std::string, std::string>> MeshColoursOf(const SceneObject& model) {
    // A set, so two legs of the same mesh and colour count once. Channels are rounded to 0..255,
    // 0.5 becoming 128, so tiny float differences do not make a new colour; alpha is left out.
    std::set<std::pair<std::string, std::string>> pairs;
    for (const auto* renderer : model.GetComponentsInChildren<engine::MeshRenderer>(true)) {
        const engine::Color c = renderer->color;
        pairs.insert({renderer->mesh, std::to_string(std::lround(c.r * 255)) + "," +
                                          std::to_string(std::lround(c.g * 255)) + "," +
                                          std::to_string(std::lround(c.b * 255))});
    }
    return pairs;
}

// The shipped enemy templates, each instanced into a world at the origin facing +z.
class EnemyTemplateFixture {
protected:
    // Registration has to come before the first template is loaded, since a template names its
    // components by type.
    EnemyTemplateFixture() { GameAssetRoot::RegisterComponents(); }

    SceneObject& Make(const EnemyKind& kind) {
        const SceneObject* prototype = engine::Resources::LoadTemplate(kind.Path());
        EXPECT_NE(prototype, nullptr) << kind.Path();
        if (prototype == nullptr) {
            return world.CreateObject("missing");
        }
        return world.Instantiate(*prototype);
    }
    void RunFor(float seconds) {
        // Runs whole frames until the time is covered: 0.5 seconds is 30 frames, 0.23 is 14, and 0
        // runs none. The small tolerance keeps accumulated rounding from adding a frame.
        for (float t = 0.0f; t < seconds - 1e-4f; t += kEnemyFrame) {
            world.Step(kEnemyFrame);
        }
    }
    std::string FirstLogLine() const { return log.Lines().empty() ? "" : log.Lines().front().text; }

    // Declared before the world, so it is capturing when the world is built and is still there
    // when the world is torn down.
    engine::LogCapture log;
    engine::World world;
};

class EnemyTemplatesTest : public EnemyTemplateFixture, public ::testing::TestWithParam<EnemyKind> {
protected:
    void SetUp() override {
        enemy = &Make(GetParam());
        // The helpers and tests index children 0 to 3 without checking again. A fatal failure in
        // SetUp makes GoogleTest skip the test body.
        ASSERT_GE(enemy->ChildCount(), 4u);
        animator = enemy->GetComponent<engine::AnimationPlayer>();
        ASSERT_NE(animator, nullptr);
    }
    SceneObject& Model() const { return enemy->Child(0); }
    // The name is a path from the enemy's root, such as "Model/LegL", and has to exist in the
    // template.
    SceneObject& Limb(const char* name) const { return enemy->GetTransform().Find(name)->Object(); }

    SceneObject* enemy = nullptr;
    engine::AnimationPlayer* animator = nullptr;
};

TEST_P(EnemyTemplatesTest, TheRootCarriesTheEnemyItsColliderAndItsStates) {
    EXPECT_TRUE(enemy->CompareTag("Enemy"));
    auto matrix =
        engine::CollisionMatrix::LoadFile(GameAssetRoot::Shipped() / "Settings/CollisionMatrix.json");
    ASSERT_TRUE(matrix.Ok());
    // The layer index is looked up by name in the shipped matrix, so reordering the layers does
    // not break the test.
    EXPECT_EQ(enemy->Layer(), matrix.Value().LayerIndex("Enemy"));

    const Enemy* component = enemy->GetComponent<Enemy>();
    ASSERT_NE(component, nullptr);
    // This is the template's own speed, before the spawner's addition on odd islands.
    EXPECT_GE(component->movementSpeed, 1.5f);
    EXPECT_LE(component->movementSpeed, 3.0f);

    // The one collider, which death switches off, so that nothing touches the body any more.
    const auto colliders = enemy->GetComponentsInChildren<engine::Collider>(true);
    ASSERT_EQ(colliders.size(), 1u);
    const auto* capsule = enemy->GetComponent<engine::CapsuleCollider>();
    // The search above covers the root and its children, inactive ones included. Finding one
    // collider, and that one being the root's capsule, rules out a stray collider on a limb.
    ASSERT_EQ(capsule, colliders.front());
    EXPECT_TRUE(capsule->IsTrigger());
    const auto* body = enemy->GetComponent<engine::Rigidbody>();
    ASSERT_NE(body, nullptr);
    EXPECT_TRUE(body->IsKinematic()) << "the walk moves the enemy, not the physics";
    EXPECT_FALSE(body->UseGravity());

    // The capsule wraps the model from the feet to the top of the head.
    const DrawnBounds model = DrawnBounds::Of(Model());
    // Centre height less half the full height is the capsule's bottom: a centre at 0.9 and a
    // height of 1.8 reach from 0 to 1.8. The top may miss the head by 15 percent of the model's
    // height, 0.3 on a model 2 units tall.
    EXPECT_NEAR(capsule->Center().y - 0.5f * capsule->Height(), 0.0f, 0.05f);
    EXPECT_NEAR(capsule->Center().y + 0.5f * capsule->Height(), model.max.y, 0.15f * model.max.y);
    EXPECT_GE(capsule->Radius(), 0.25f);

    EXPECT_TRUE(animator->Play("Walk"));
    EXPECT_TRUE(animator->Play("Die"));
    // A few frames run after the state changes, so that anything logged while a state plays is
    // caught by the next check.
    RunFor(0.1f);
    EXPECT_TRUE(log.Lines().empty()) << FirstLogLine();
}

TEST_P(EnemyTemplatesTest, TheModelIsFewPrimitivesStandingOnTheGround) {
    const auto renderers = enemy->GetComponentsInChildren<engine::MeshRenderer>(true);
    EXPECT_GE(renderers.size(), 8u) << "legs, arms, body and head";
    // At 24 parts each, 200 walking enemies come to 4800 instances.
    EXPECT_LE(renderers.size(), kEnemyPartBudget);
    for (const auto* renderer : renderers) {
        EXPECT_GE(renderer->MeshIndex(), 0) << renderer->Object().Path();
        EXPECT_TRUE(renderer->Object().GetTransform().IsChildOf(Model().GetTransform()))
            << renderer->Object().Path() << " is drawn outside the model, which the death animation moves";
    }
    const DrawnBounds box = DrawnBounds::Of(Model());
    EXPECT_NEAR(box.min.y, 0.0f, 0.03f) << "the feet stand on the ground";
    EXPECT_GT(box.max.y, 1.2f);
    EXPECT_LT(box.max.y, 3.2f);
    // Narrow enough that enemies on one path do not walk through each other's arms.
    EXPECT_LT(box.max.x - box.min.x, 2.2f);

    // The spare anchor marks the top of the head.
    const SceneObject& anchor = enemy->Child(1);
    EXPECT_TRUE(anchor.Components().empty()) << "a bare point";
    EXPECT_NEAR(anchor.GetTransform().Position().y, box.max.y, 0.3f);
}

TEST_P(EnemyTemplatesTest, EachHitEffectBurstsOnceWhenPlayed) {
    SceneObject& effects = enemy->Child(2);
    EXPECT_EQ(effects.Name(), "HitEffects");
    ASSERT_EQ(effects.ChildCount(), 2u);
    // Half the height of the head anchor stands for the chest: an anchor at 1.8 gives 0.9, and the
    // tolerance accepts a burst between 0.3 and 1.5.
    const float chest = enemy->Child(1).GetTransform().Position().y * 0.5f;
    for (std::size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE("hit effect " + std::to_string(i));
        auto* system = effects.Child(i).GetComponent<engine::ParticleSystem>();
        ASSERT_NE(system, nullptr);
        EXPECT_FALSE(system->playOnAwake);
        EXPECT_FALSE(system->looping);
        // Time passes before Play, so an effect that starts by itself would be seen here.
        RunFor(0.5f);
        EXPECT_EQ(system->ParticleCount(), 0u) << "nothing shows before a hit";
        system->Play();
        RunFor(0.05f);
        // Fatal on failure, because the next check reads the first particle.
        ASSERT_GT(system->ParticleCount(), 4u);
        EXPECT_NEAR(system->WorldPosition(system->Particles().front()).y, chest, 0.6f)
            << "the hit shows on the body";
        RunFor(1.5f);
        EXPECT_FALSE(system->IsAlive()) << "a hit effect is short";
    }
}

TEST_P(EnemyTemplatesTest, TheBarFillsOnItsBackAboveTheHeadFacingTheCamera) {
    SceneObject& bar = enemy->Child(3);
    EXPECT_EQ(bar.Name(), "HpBar");
    ASSERT_GE(bar.ChildCount(), 1u);
    SceneObject& canvasObject = bar.Child(0);
    const auto* canvas = canvasObject.GetComponent<engine::Canvas>();
    ASSERT_NE(canvas, nullptr);
    EXPECT_EQ(canvas->renderMode, engine::RenderMode::WorldSpace);
    // The order of these children matters: the back is at 0 and the fill at 1.
    ASSERT_GE(canvasObject.ChildCount(), 2u);
    ASSERT_NE(canvasObject.Child(0).GetComponent<engine::Image>(), nullptr) << "the bar's back";
    const auto* fill = canvasObject.Child(1).GetComponent<engine::Image>();
    ASSERT_NE(fill, nullptr);
    EXPECT_EQ(fill->type, engine::ImageType::Filled);
    EXPECT_EQ(fill->fillMethod, engine::FillMethod::Horizontal);
    EXPECT_FLOAT_EQ(fill->FillAmount(), 1.0f);

    const float top = DrawnBounds::Of(Model()).max.y;
    const float height = bar.GetTransform().Position().y;
    // For a model 2 units tall the bar has to hang between 2.15 and 3.
    EXPECT_GT(height, top + 0.15f) << "the bar clears the head";
    EXPECT_LT(height, top + 1.0f) << "the bar belongs to its enemy";

    // The enemy keeps its bar looking down the world's -z, or +z once it has passed z = -1: the
    // bar reads upright in both, and left to right in the first.
    engine::Transform& canvasPose = canvasObject.GetTransform();
    for (const Vec3 aim : {Vec3(0.0f, 0.0f, -1.0f), Vec3(0.0f, 0.0f, 1.0f)}) {
        SCOPED_TRACE("bar aimed along z " + std::to_string(aim.z));
        // The canvas rotation is read after the bar is turned, since the canvas takes its world
        // rotation from its parent.
        bar.GetTransform().SetRotation(engine::LookRotation(aim));
        const engine::Quat turn = canvasPose.Rotation();
        // A dot product above 0.8 allows a lean of up to about 37 degrees from vertical.
        EXPECT_GT(glm::dot(turn * Vec3(0.0f, 1.0f, 0.0f), Vec3(0.0f, 1.0f, 0.0f)), 0.8f) << "upright";
        // The sign is dropped because the bar is turned both ways; above 0.5 means that the canvas
        // normal is within 60 degrees of the camera's line of sight.
        EXPECT_GT(std::abs(glm::dot(turn * Vec3(0.0f, 0.0f, 1.0f), kGameCameraView)), 0.5f)
            << "seen too edge-on by the game camera";
        // The rectangle's size is in canvas units and needs the world scale: 100 units at a scale
        // of 0.01 would be 1 unit wide.
        const float width =
            canvasPose.LossyScale().x * canvasObject.GetComponent<engine::RectTransform>()->sizeDelta.x;
        EXPECT_GT(width, 0.8f);
        EXPECT_LT(width, 2.0f);
        // Aimed along +z the bar is turned half round and its right side points the other way, so
        // the fill direction is checked for -z alone.
        if (aim.z < 0.0f) {
            EXPECT_GT(glm::dot(turn * Vec3(1.0f, 0.0f, 0.0f), Vec3(1.0f, 0.0f, 0.0f)), 0.99f)
                << "the fill would shrink the wrong way";
        }
    }
}

TEST_P(EnemyTemplatesTest, TheWalkSwingsTheLegsInTurnAtTheStrideOfItsSpeed) {
    ASSERT_TRUE(animator->Play("Walk"));
    // One cycle, found by the clip's time starting over.
    std::vector<float> leftZ;
    std::vector<float> rightZ;
    float lowestFoot = 1e9f;
    float highestLowPoint = -1e9f;
    float bodyMin = 1e9f;
    float bodyMax = -1e9f;
    float previous = -1.0f;
    int frames = 0;
    // The limit of 600 frames, ten seconds, ends the loop when the clip never starts over.
    for (; frames < 600; ++frames) {
        world.Step(kEnemyFrame);
        // A drop in normalised time, say from 0.98 to 0.01, marks the start of the next cycle.
        // That frame is not sampled, so the frame count equals the number of samples. Starting
        // from -1 keeps the first frame from looking like a drop.
        if (animator->NormalizedTime() < previous) {
            break;
        }
        previous = animator->NormalizedTime();
        const Vec3 left = SoleOf(Limb("Model/LegL"));
        const Vec3 right = SoleOf(Limb("Model/LegR"));
        leftZ.push_back(left.z);
        rightZ.push_back(right.z);
        lowestFoot = std::min({lowestFoot, left.y, right.y});
        // Follows the lower of the two feet and keeps its highest value. With feet at 0.05 and 0.3
        // the frame counts as 0.05, so a large result means that both feet were up at once.
        highestLowPoint = std::max(highestLowPoint, std::min(left.y, right.y));
        const float body = Limb("Model/Body").GetTransform().Position().y;
        bodyMin = std::min(bodyMin, body);
        bodyMax = std::max(bodyMax, body);
    }
    ASSERT_LT(frames, 600) << "the walk does not loop";
    // 36 sampled frames, for example, make a cycle of 0.6 seconds.
    const float cycle = static_cast<float>(frames) * kEnemyFrame;
    EXPECT_GT(cycle, 0.3f);
    EXPECT_LT(cycle, 1.2f);

    // The feet take turns: when one is furthest forward the other is behind it.
    const auto front = std::max_element(leftZ.begin(), leftZ.end()) - leftZ.begin();
    // Both lists get one entry per frame, so the same index means the same moment for both feet.
    EXPECT_GT(leftZ[front] - rightZ[front], 0.2f);
    // A planted foot sweeps back as far as the body walks in one step, so the feet do not slide.
    const float sweep =
        *std::max_element(leftZ.begin(), leftZ.end()) - *std::min_element(leftZ.begin(), leftZ.end());
    // The template holds the speed before the spawner's addition, but the stride has to suit the
    // speed the enemy really walks at: 2 on island 1 becomes 3.5.
    const float speed =
        enemy->GetComponent<Enemy>()->movementSpeed + (GetParam().island % 2 == 1 ? kOddIslandSpeedUp : 0.0f);
    // A cycle holds two steps, so one foot covers half the distance. At speed 2 and a cycle of 0.6
    // seconds the sweep should be 0.6, give or take 30 percent.
    EXPECT_NEAR(sweep, speed * cycle / 2.0f, 0.3f * speed * cycle / 2.0f);
    EXPECT_GT(lowestFoot, -0.05f) << "a foot goes through the ground";
    EXPECT_LT(highestLowPoint, 0.2f) << "both feet leave the ground";
    EXPECT_GT(bodyMax - bodyMin, 0.02f) << "the body bobs with the steps";
    EXPECT_TRUE(log.Lines().empty()) << FirstLogLine();
}

TEST_P(EnemyTemplatesTest, DeathFallsOverOnceAndLiesStillWhateverTheStride) {
    // Measured before any state plays, as the upright height that the fall is compared with.
    const float standing = DrawnBounds::Of(Model()).max.y;
    // Killed at rest and killed mid-stride: the same body on the ground.
    std::vector<DrawnBounds> fallen;
    // Both rounds use the same enemy, so the second one also shows that Walk followed by Die works
    // on a body already lying down. 0.23 seconds is 14 frames into the stride.
    for (const float walked : {0.0f, 0.23f}) {
        ASSERT_TRUE(animator->Play("Walk"));
        RunFor(walked);
        ASSERT_TRUE(animator->Play("Die"));
        RunFor(1.5f);
        const DrawnBounds lying = DrawnBounds::Of(Model());
        EXPECT_LT(lying.max.y, 0.6f * standing) << "still standing";
        EXPECT_GT(lying.min.y, -0.12f) << "lies in the ground rather than on it";
        RunFor(1.0f);
        const DrawnBounds later = DrawnBounds::Of(Model());
        // Adds up how far the two opposite corners of the box moved, so a shift as well as a
        // change of size is noticed.
        EXPECT_LT(glm::length(later.max - lying.max) + glm::length(later.min - lying.min), 1e-4f)
            << "the body moves after the fall";
        EXPECT_EQ(animator->CurrentState(), "Die");
        // A looping clip would wrap back towards 0; holding at 1 shows that the last pose is kept.
        EXPECT_FLOAT_EQ(animator->NormalizedTime(), 1.0f) << "the fall plays once";
        fallen.push_back(later);
    }
    EXPECT_LT(glm::length(fallen[0].max - fallen[1].max) + glm::length(fallen[0].min - fallen[1].min), 1e-3f)
        << "a limb keeps its stride after the fall";
    EXPECT_TRUE(log.Lines().empty()) << FirstLogLine();
}

TEST_P(EnemyTemplatesTest, OneSoftDiscOnTheGroundStandsInForTheShadow) {
    for (const auto* renderer : enemy->GetComponentsInChildren<engine::MeshRenderer>(true)) {
        // A renderer that also cast into the shadow map would give the enemy a second shadow
        // besides the disc.
        EXPECT_FALSE(renderer->castShadows) << renderer->Object().Path() << " casts into the shadow map too";
    }
    const auto discs = enemy->GetComponentsInChildren<engine::BlobShadow>(true);
    ASSERT_EQ(discs.size(), 1u);
    const SceneObject& disc = discs.front()->Object();
    EXPECT_EQ(&disc, &enemy->Child(enemy->ChildCount() - 1)) << "the disc comes after the children 0..3";
    EXPECT_FALSE(discs.front()->onGround) << "it sinks with the body";
    const Vec3 at = disc.GetTransform().Position();
    EXPECT_NEAR(at.y, 0.0f, 0.05f) << "lies on the ground";
    EXPECT_NEAR(glm::length(Vec3(at.x, 0.0f, at.z)), 0.0f, 0.05f) << "centred under the body";
    // About as wide as the body's footprint: wider than the capsule, not a puddle round it.
    const float width = 2.0f * enemy->GetComponent<engine::CapsuleCollider>()->Radius();
    // The disc's size is in its own units and is scaled by its transform. For a capsule of radius
    // 0.4, 0.8 wide, the result has to lie between 0.96 and 2.
    const float size = discs.front()->size * disc.GetTransform().LossyScale().x;
    EXPECT_GT(size, 1.2f * width);
    EXPECT_LT(size, 2.5f * width);
    EXPECT_GT(discs.front()->opacity, 0.2f);
    EXPECT_LT(discs.front()->opacity, 0.6f);
}

// A weapon's or projectile's trigger sees the enemy under the game's collision matrix.
class EnemyTouchProbe : public engine::ComponentOf<EnemyTouchProbe> {
public:
    static constexpr const char* kTypeName = "EnemyTouchProbe";
    // Adds an entry per enter event, without removing duplicates, so the length shows how often
    // something entered.
    void OnTriggerEnter(engine::Collider& other) override { touched.push_back(&other); }
    std::vector<engine::Collider*> touched;
};

TEST_P(EnemyTemplatesTest, WeaponsAndProjectilesTouchTheBody) {
    auto matrix =
        engine::CollisionMatrix::LoadFile(GameAssetRoot::Shipped() / "Settings/CollisionMatrix.json");
    ASSERT_TRUE(matrix.Ok());
    // Built before the frames run, because the enter events come from stepping the world with this
    // physics attached. As a local it is destroyed before the fixture's world.
    engine::PhysicsWorld physics(world, matrix.Value());
    enemy->GetTransform().SetPosition(Vec3(4.0f, 0.0f, 2.0f));
    std::vector<EnemyTouchProbe*> probes;
    for (const char* layer : {"Weapon", "Projectile", "Tower"}) {
        SceneObject& probe = world.CreateObject(layer);
        probe.SetLayer(matrix.Value().LayerIndex(layer));
        // Beside the enemy at body height, half a unit from the capsule's axis. The three probes
        // share this place and overlap each other too.
        probe.GetTransform().SetPosition(Vec3(4.0f, 1.0f, 2.5f));
        probe.AddComponent<engine::SphereCollider>().SetTrigger(true);
        probes.push_back(&probe.AddComponent<EnemyTouchProbe>());
    }
    RunFor(3.0f * kEnemyFrame);
    for (const EnemyTouchProbe* probe : probes) {
        // One entry after three frames shows that a lasting overlap is reported once, and that the
        // other two probes, though overlapping, are not reported.
        ASSERT_EQ(probe->touched.size(), 1u) << probe->Object().Name();
        EXPECT_EQ(&probe->touched.front()->Object(), enemy) << probe->Object().Name();
    }
}

// The last argument names each case after its template, so a failure reads "Island2Strong" instead
// of a bare index.
INSTANTIATE_TEST_SUITE_P(Enemies, EnemyTemplatesTest, ::testing::ValuesIn(AllEnemyKinds()),
                         [](const auto& testCase) { return testCase.param.Name(); });

// Not parameterised, because these tests need several templates side by side.
class EnemyIslandsTest : public EnemyTemplateFixture, public ::testing::Test {};

TEST_F(EnemyIslandsTest, TheStrongerEnemyOfAnIslandStandsOutAtAGlance) {
    for (int island = 0; island < kEnemyIslands; ++island) {
        SCOPED_TRACE("island " + std::to_string(island));
        SceneObject& ordinary = Make({island, false});
        SceneObject& strong = Make({island, true});
        ASSERT_GE(strong.ChildCount(), 4u);
        ASSERT_GE(ordinary.ChildCount(), 4u);
        // Both stand at the origin and overlap, which does no harm as they are only measured. An
        // ordinary enemy 1.6 tall asks for a stronger one above 1.84.
        EXPECT_GT(DrawnBounds::Of(strong.Child(0)).max.y, 1.15f * DrawnBounds::Of(ordinary.Child(0)).max.y)
            << "bigger";
        const auto own = MeshColoursOf(ordinary.Child(0));
        std::size_t added = 0;
        for (const auto& pair : MeshColoursOf(strong.Child(0))) {
            // Counts mesh and colour pairs that the ordinary enemy lacks, so a shared mesh in a
            // new colour counts as well as a new mesh.
            added += own.count(pair) == 0 ? 1 : 0;
        }
        EXPECT_GE(added, 2u) << "armour, horns or a weapon of its own";
        const auto barWidth = [](const SceneObject& enemy) {
            const auto* rect = enemy.Child(3).Child(0).GetComponent<engine::RectTransform>();
            // A stronger enemy without the rectangle gives 0 and so fails the comparison below.
            return rect != nullptr ? rect->sizeDelta.x : 0.0f;
        };
        EXPECT_GT(barWidth(strong), barWidth(ordinary)) << "its longer bar holds more hit points";
    }
}

TEST_F(EnemyIslandsTest, EveryIslandHasEnemiesOfItsOwn) {
    for (const bool strong : {false, true}) {
        std::vector<std::set<std::pair<std::string, std::string>>> looks;
        for (int island = 0; island < kEnemyIslands; ++island) {
            // Each look is the whole set of mesh and colour pairs; two islands may share some of
            // them as long as the sets differ somewhere.
            looks.push_back(MeshColoursOf(Make({island, strong}).Child(0)));
        }
        for (int a = 0; a < kEnemyIslands; ++a) {
            // Starting at a + 1 compares each pair of islands once, 15 pairs for six islands.
            for (int b = a + 1; b < kEnemyIslands; ++b) {
                EXPECT_NE(looks[a], looks[b]) << "islands " << a << " and " << b << " share a look";
            }
        }
    }
}

TEST_F(EnemyIslandsTest, TheLevelAssetHandsEachIslandItsPair) {
    const auto asset = engine::Resources::LoadAsset<LevelAssetCreate>("Scriptables/LevelAsset");
    ASSERT_NE(asset, nullptr);
    // The sizes are checked fatally first, since the loop below indexes both lists by island
    // number.
    ASSERT_EQ(asset->standartEnemies.size(), static_cast<std::size_t>(kEnemyIslands));
    ASSERT_EQ(asset->strongerEnemies.size(), static_cast<std::size_t>(kEnemyIslands));
    for (int island = 0; island < kEnemyIslands; ++island) {
        const auto i = static_cast<std::size_t>(island);
        EXPECT_EQ(asset->standartEnemies[i].path, (EnemyKind{island, false}).Path());
        EXPECT_EQ(asset->strongerEnemies[i].path, (EnemyKind{island, true}).Path());
        EXPECT_TRUE(asset->standartEnemies[i]) << island;
        EXPECT_TRUE(asset->strongerEnemies[i]) << island;
    }
    EXPECT_TRUE(log.Lines().empty()) << FirstLogLine();
}

TEST_F(EnemyIslandsTest, TheSpawnEffectWaitsAndThenRisesBrieflyFromTheGround) {
    const SceneObject* prototype = engine::Resources::LoadTemplate("Prefabs/Spawn");
    ASSERT_NE(prototype, nullptr);
    SceneObject& effect = world.Instantiate(*prototype);
    effect.GetTransform().SetPosition(Vec3(3.0f, 0.0f, -2.0f));
    auto* root = effect.GetComponent<engine::ParticleSystem>();
    ASSERT_NE(root, nullptr);
    const auto systems = effect.GetComponentsInChildren<engine::ParticleSystem>(true);
    // The spawner makes the effect when the scene loads; it shows only at a spawn.
    RunFor(0.5f);
    for (auto* system : systems) {
        EXPECT_FALSE(system->looping) << system->Object().Path();
        EXPECT_EQ(system->ParticleCount(), 0u) << system->Object().Path();
    }
    // Played twice, to show that the effect can start again after it has died out.
    for (int spawn = 0; spawn < 2; ++spawn) {
        SCOPED_TRACE("spawn " + std::to_string(spawn));
        for (auto* system : systems) {
            system->Play();
        }
        RunFor(0.1f);
        // Fatal on failure: with no particles the extremes below would keep their starting values
        // and say nothing useful.
        ASSERT_GT(root->ParticleCount(), 5u);
        float lowest = 1e9f;
        float highest = -1e9f;
        for (auto* system : systems) {
            for (const auto& particle : system->Particles()) {
                // Heights are taken in world space and over the particles of all the systems
                // together, so the checks describe the effect as a whole.
                lowest = std::min(lowest, system->WorldPosition(particle).y);
                highest = std::max(highest, system->WorldPosition(particle).y);
            }
        }
        EXPECT_GT(lowest, -0.1f) << "under the ground";
        EXPECT_LT(lowest, 0.3f) << "it starts at the ground";
        EXPECT_GT(highest, 0.2f) << "it rises";
        RunFor(2.0f);
        for (auto* system : systems) {
            EXPECT_FALSE(system->IsAlive()) << system->Object().Path() << " lingers";
        }
    }
    EXPECT_TRUE(log.Lines().empty()) << FirstLogLine();
}

}  // namespace
}  // namespace stackfort::test
