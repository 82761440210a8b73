/*
 * Checks that a collision matrix decides which colliders meet, first in stepped scenes and then in
 * the reader of its JSON form. The scene tests give the physics a matrix, place colliders on
 * layers, step, and read the outcome from the shared trigger log or from where the bodies end up.
 * The file tests pass parsed JSON to FromJson, which throws an error that carries a JSON pointer,
 * or a path to LoadFile, which hands back a result that is either the matrix or the error text.
 * The last test loads the game's own asset, so an edit to that asset can fail it.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/physics/CollisionMatrixError.h"
#include "tests/engine/physics/PhysicsScene.h"

using engine::CollisionMatrix;
using engine::CollisionMatrixError;
using engine::Vec3;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

namespace {

constexpr int kEnemy = 8;
constexpr int kPickup = 9;

// Pairs that are not set here keep the default, which is to meet. One SetMeets call has to cover
// both orders of the two layers.
CollisionMatrix EnemiesIgnorePickups() {
    CollisionMatrix matrix;
    matrix.SetMeets(kEnemy, kPickup, false);
    return matrix;
}

// One row: the layer of the trigger sphere, the layer of the solid one, and whether their overlap
// is reported.
struct LayerCase {
    int zoneLayer;
    int ballLayer;
    bool notifies;
};

// GoogleTest finds this by argument-dependent lookup and uses it to describe a failing row instead
// of dumping the struct's bytes.
void PrintTo(const LayerCase& c, std::ostream* os) {
    *os << "layers " << c.zoneLayer << " and " << c.ballLayer;
}

class TriggerLayers : public ::testing::TestWithParam<LayerCase> {};

// The spheres overlap on any layers: their centres are 0.5 apart and their radii add up to 1.5. An
// empty log can therefore only come from the matrix.
TEST_P(TriggerLayers, PairsMeetOnlyWhereTheMatrixSays) {
    const LayerCase& c = GetParam();
    PhysicsScene scene;
    scene.physics.SetCollisionMatrix(EnemiesIgnorePickups());
    scene.Sphere("Zone", Vec3(0.0f), 1.0f, true).Object().SetLayer(c.zoneLayer);
    scene.Sphere("Ball", Vec3(0.5f, 0.0f, 0.0f), 0.5f).Object().SetLayer(c.ballLayer);
    scene.Step();
    // Both objects carry a probe, so one meeting pair writes two entries, one from each side.
    EXPECT_EQ(scene.log.size(), c.notifies ? 2u : 0u);
}

// The forbidden pair is tried both ways round. The other two rows show that a layer in that pair
// still meets itself or a third layer.
INSTANTIATE_TEST_SUITE_P(Layers, TriggerLayers,
                         ::testing::Values(LayerCase{kEnemy, kPickup, false},
                                           LayerCase{kPickup, kEnemy, false}, LayerCase{kEnemy, kEnemy, true},
                                           LayerCase{kPickup, 0, true}));

// Nothing moves in this test, so what enters the log after the first step is caused by the layer
// alone.
TEST(LayerMatrix, LayerChangedWhileTouchingEndsThePairAndChangedBackStartsIt) {
    PhysicsScene scene;
    scene.physics.SetCollisionMatrix(EnemiesIgnorePickups());
    scene.Sphere("Zone", Vec3(0.0f), 1.0f, true).Object().SetLayer(kEnemy);
    engine::SphereCollider& ball = scene.Sphere("Ball", Vec3(0.5f, 0.0f, 0.0f), 0.5f);
    scene.Step();
    scene.log.clear();

    ball.Object().SetLayer(kPickup);
    scene.Step();
    EXPECT_THAT(scene.log, ElementsAre("Zone:Exit:Ball", "Ball:Exit:Zone"));
    scene.log.clear();
    // The pair is still forbidden, and its end must be told once, not again with each step.
    scene.Step();
    EXPECT_THAT(scene.log, IsEmpty());

    ball.Object().SetLayer(0);
    scene.Step();
    EXPECT_THAT(scene.log, ElementsAre("Zone:Enter:Ball", "Ball:Enter:Zone"));
}

// The first step runs with the default matrix, so layers 8 and 9 are already touching when the new
// one arrives.
TEST(LayerMatrix, MatrixReplacedAtRunTimeAppliesToTouchingPairs) {
    PhysicsScene scene;
    scene.Sphere("Zone", Vec3(0.0f), 1.0f, true).Object().SetLayer(kEnemy);
    scene.Sphere("Ball", Vec3(0.5f, 0.0f, 0.0f), 0.5f).Object().SetLayer(kPickup);
    scene.Step();
    scene.log.clear();
    scene.physics.SetCollisionMatrix(EnemiesIgnorePickups());
    scene.Step();
    EXPECT_THAT(scene.log, ElementsAre("Zone:Exit:Ball", "Ball:Exit:Zone"));
}

TEST(LayerMatrix, BodyOnALayerThatIgnoresTheGroundFallsThroughIt) {
    PhysicsScene scene;
    CollisionMatrix matrix;
    // Layer 6 is the ground's. The box named Lands keeps its own layer and shows that the ground
    // still holds other bodies.
    matrix.SetMeets(6, kPickup, false);
    scene.physics.SetCollisionMatrix(matrix);
    scene.Ground(6);
    engine::Rigidbody& lands = scene.BodyBox("Lands", Vec3(-2.0f, 1.0f, 0.0f), Vec3(1.0f));
    engine::Rigidbody& falls = scene.BodyBox("Falls", Vec3(2.0f, 1.0f, 0.0f), Vec3(1.0f));
    falls.Object().SetLayer(kPickup);
    scene.Step(60);
    // A box of height 1 resting on y = 0 has its centre at 0.5; the tolerance leaves room for the
    // solver.
    EXPECT_NEAR(lands.GetTransform().Position().y, 0.5f, 0.02f);
    // The ground reaches from y = 0 down to -1, so a unit box centred below -2 has passed right
    // through it.
    EXPECT_LT(falls.GetTransform().Position().y, -2.0f);
}

// The layer counts per collider, not per body: both spheres belong to the cart, yet only one of
// them may meet the zone.
TEST(LayerMatrix, EachColliderOfABodyMeetsTriggersByItsOwnLayer) {
    PhysicsScene scene;
    scene.physics.SetGravity(Vec3(0.0f));
    scene.physics.SetCollisionMatrix(EnemiesIgnorePickups());
    engine::SceneObject& cart = scene.Object("Cart", Vec3(0.0f));
    cart.AddComponent<engine::Rigidbody>();
    scene.Sphere("Plain", Vec3(-0.5f, 0.0f, 0.0f), 0.25f, false, &cart.GetTransform());
    scene.Sphere("Hostile", Vec3(0.5f, 0.0f, 0.0f), 0.25f, false, &cart.GetTransform())
        .Object()
        .SetLayer(kEnemy);
    // Radius 1 takes in both small spheres, which reach out to 0.75, so Hostile is left out by its
    // layer and not by distance.
    scene.Sphere("Zone", Vec3(0.0f), 1.0f, true).Object().SetLayer(kPickup);
    scene.Step();
    EXPECT_THAT(scene.log, ElementsAre("Plain:Enter:Zone", "Zone:Enter:Plain"));
}

// ---- The asset ---------------------------------------------------------------------------

TEST(CollisionMatrixFile, ReadsNamesIgnoredPairsAndOnlyRules) {
    // A layer's index is its place in the array, so Player is 3 and Pickup is 5. Pairs may mix
    // names and indices: 2 with Pickup means Ground with Pickup.
    const auto json = nlohmann::json::parse(R"({
        "layers": ["Default", "", "Ground", "Player", "Enemy", "Pickup"],
        "ignore": [["Enemy", "Enemy"], [2, "Pickup"]],
        "only": {"Pickup": ["Player", "Ground"]}
    })");
    const CollisionMatrix m = CollisionMatrix::FromJson(json, "test.json");
    EXPECT_EQ(m.LayerIndex("Player"), 3);
    EXPECT_EQ(m.LayerIndex("Nope"), -1);
    EXPECT_EQ(m.LayerIndex(""), -1);
    EXPECT_EQ(m.LayerName(1), "");
    EXPECT_FALSE(m.Meets(4, 4));
    EXPECT_TRUE(m.Meets(3, 4));
    // The only rule is written under Pickup but has to hold from both sides.
    EXPECT_TRUE(m.Meets(5, 3));
    EXPECT_TRUE(m.Meets(3, 5));
    EXPECT_FALSE(m.Meets(2, 5)) << "an ignore is not undone by an only rule";
    EXPECT_FALSE(m.Meets(5, 0));
    EXPECT_FALSE(m.Meets(5, 5));
    EXPECT_TRUE(m.Meets(0, 31));
    // Bit n stands for layer n. The only rule leaves Pickup with layers 2 and 3, the ignored pair
    // takes away 2, and 1 << 3 remains.
    EXPECT_EQ(m.MaskOf(5), (1u << 3));
}

// The pointer is compared in full, while the problem need only occur somewhere in the message.
struct BadFileCase {
    const char* json;
    const char* pointer;
    const char* problem;
};

void PrintTo(const BadFileCase& c, std::ostream* os) {
    *os << c.json;
}

class BadCollisionMatrixFile : public ::testing::TestWithParam<BadFileCase> {};

TEST_P(BadCollisionMatrixFile, NamesTheFileThePointerAndTheProblem) {
    const BadFileCase& c = GetParam();
    try {
        CollisionMatrix::FromJson(nlohmann::json::parse(c.json), "Settings/CollisionMatrix.json");
        // Reached only when FromJson did not throw. An exception of another type is not caught
        // below and fails the test as well.
        ADD_FAILURE() << "accepted " << c.json;
    } catch (const CollisionMatrixError& e) {
        EXPECT_EQ(e.Pointer(), c.pointer);
        EXPECT_EQ(e.File(), "Settings/CollisionMatrix.json");
        // The message reads file, pointer, problem, with "top level" standing in when there is no
        // pointer.
        EXPECT_THAT(e.what(), HasSubstr(std::string("Settings/CollisionMatrix.json: ") +
                                        (*c.pointer != '\0' ? c.pointer : "top level") + ": "));
        EXPECT_THAT(e.what(), HasSubstr(c.problem));
    }
}

// JSON pointers write a slash inside a key as ~1, so the key a/b is reported as /only/a~1b. Names
// "0" to "32" make 33 layers, one too many. Rows that use Default without a layers list expect
// that name to be known anyway.
INSTANTIATE_TEST_SUITE_P(
    Entries, BadCollisionMatrixFile,
    ::testing::Values(
        BadFileCase{"[]", "", "expected an object"}, BadFileCase{R"({"layer": []})", "/layer", "unknown key"},
        BadFileCase{R"({"layers": "Default"})", "/layers", "expected an array"},
        BadFileCase{R"({"layers": ["A", 3]})", "/layers/1", "expected a layer name"},
        BadFileCase{R"({"layers": ["A", "A"]})", "/layers/1", "already layer 0"},
        BadFileCase{R"({"layers": ["0","1","2","3","4","5","6","7","8","9","10","11","12","13","14","15",
                                     "16","17","18","19","20","21","22","23","24","25","26","27","28","29","30","31","32"]})",
                    "/layers", "there are 32 layers"},
        BadFileCase{R"({"ignore": {}})", "/ignore", "expected an array"},
        BadFileCase{R"({"ignore": [["Default"]]})", "/ignore/0", "expected a pair"},
        BadFileCase{R"({"ignore": [["Default", "Nope"]]})", "/ignore/0/1", "unknown layer \"Nope\""},
        BadFileCase{R"({"ignore": [[0, 32]]})", "/ignore/0/1", "outside 0-31"},
        BadFileCase{R"({"ignore": [[-1, 0]]})", "/ignore/0/0", "outside 0-31"},
        BadFileCase{R"({"only": []})", "/only", "expected an object"},
        BadFileCase{R"({"only": {"Nope": []}})", "/only/Nope", "unknown layer"},
        BadFileCase{R"({"only": {"a/b": []}})", "/only/a~1b", "unknown layer"},
        BadFileCase{R"({"only": {"Default": "Default"}})", "/only/Default", "expected an array"},
        BadFileCase{R"({"only": {"Default": [true]}})", "/only/Default/0", "layer name or index"}));

// A temporary file that lives as long as the object. The process id keeps test runs side by side
// apart, the counter the files within one run.
class ScratchFile {
public:
    explicit ScratchFile(const std::string& text)
        : path_(std::filesystem::temp_directory_path() / ("stackfort-matrix-" + std::to_string(::getpid()) +
                                                          "-" + std::to_string(counter_++) + ".json")) {
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before a test reads it.
        std::ofstream(path_) << text;
    }
    ~ScratchFile() { std::filesystem::remove(path_); }
    const std::filesystem::path& Path() const { return path_; }

private:
    static inline int counter_ = 0;
    std::filesystem::path path_;
};

TEST(CollisionMatrixFile, FileProblemsNameTheFile) {
    const auto problemOf = [](const std::filesystem::path& file) {
        const auto loaded = CollisionMatrix::LoadFile(file);
        return loaded ? std::string("loaded") : loaded.GetError();
    };
    // The array and the object are never closed, so parsing fails before there is an entry to
    // point to.
    const ScratchFile broken("{\"layers\": [\"Default\",");
    EXPECT_THAT(
        problemOf(broken.Path()),
        ::testing::AllOf(HasSubstr(broken.Path().string() + ": top level: "), HasSubstr("not valid JSON")));
    const std::filesystem::path missing = broken.Path().string() + ".missing";
    EXPECT_THAT(problemOf(missing), ::testing::AllOf(HasSubstr(missing.string()), HasSubstr("cannot open")));
    const ScratchFile bad(R"({"ignore": [["Default", "Ground"]]})");
    EXPECT_THAT(problemOf(bad.Path()), HasSubstr(bad.Path().string() + ": /ignore/0/1: "));
}

TEST(CollisionMatrixFile, TheGamesMatrixLoads) {
    const auto loaded = CollisionMatrix::LoadFile(std::filesystem::path(STACKFORT_SOURCE_DIR) /
                                                  "assets/Settings/CollisionMatrix.json");
    ASSERT_TRUE(loaded) << loaded.GetError();
    const CollisionMatrix& m = *loaded;
    const int player = m.LayerIndex("Player");
    const int interactable = m.LayerIndex("Interactable");
    const int enemy = m.LayerIndex("Enemy");
    // An unknown name gives -1, and the test stops here rather than ask Meets about such an index.
    ASSERT_GE(player, 0);
    ASSERT_GE(interactable, 0);
    ASSERT_GE(enemy, 0);
    EXPECT_TRUE(m.Meets(interactable, player));
    EXPECT_FALSE(m.Meets(interactable, enemy));
    EXPECT_TRUE(m.Meets(m.LayerIndex("Weapon"), enemy));
    EXPECT_FALSE(m.Meets(m.LayerIndex("Weapon"), player));
    EXPECT_TRUE(m.Meets(m.LayerIndex("Money"), m.LayerIndex("Ground")));
}

}  // namespace
