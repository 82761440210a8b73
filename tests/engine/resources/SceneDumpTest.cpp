/*
 * Builds small worlds, turns them into JSON and checks what the dump says about them. One test
 * sets up objects by hand and compares single entries of the JSON tree, one parses the dump text
 * again to prove that floats survive it, and one loads the Town scene twice and compares whole
 * dumps. The tree comes from ToJson, the text from ToText, and WriteFile must put that same text
 * on disk. A dump describes the world at the moment of the call, so objects, fields and steps have
 * to be in place before it.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>

#include "engine/resources/SceneDump.h"
#include "engine/resources/SceneLoader.h"
#include "engine/services/AtomicFile.h"
#include "tests/engine/resources/ResourceTest.h"

using engine::Json;
using engine::SceneDump;
using engine::SceneObject;
using engine::World;

namespace {

class SceneDumpTest : public ResourceTest {};

TEST_F(SceneDumpTest, WritesEveryObjectWithWorldPoseFieldsAndStatics) {
    World world;
    SceneObject& root = world.CreateObject("Root");
    root.GetTransform().SetLocalPosition({1, 2, 3});
    root.GetTransform().SetLocalScale({2, 2, 2});
    // Takes sibling index 0 under Root, so Child gets sibling 1 and entry 2 of the objects list.
    world.CreateObject("First", &root.GetTransform());
    SceneObject& child = world.CreateObject("Child", &root.GetTransform());
    child.GetTransform().SetLocalPosition({1, 0, 0});
    child.GetTransform().SetLocalScale({1, 3, 1});
    auto& mover = child.AddComponent<Mover>();
    mover.speed = 2.5f;
    mover.target = &root;
    mover.mode = Mode::Guard;
    mover.SetEnabled(false);
    // Child's own flag stays true while its inactive parent makes activeInHierarchy false, so the
    // dump must tell the two apart.
    root.SetActive(false);
    Scoreboard::highScore = 7;
    Scoreboard::lastMode = Mode::Patrol;
    // 0.25 is exact in binary, so two steps add up to exactly 0.5 and the time can be compared
    // without a tolerance.
    world.Step(0.25);
    world.Step(0.25);

    const auto dump = SceneDump::ToJson(world);
    EXPECT_EQ(dump["frame"], 2);
    EXPECT_EQ(dump["time"], 0.5);
    ASSERT_EQ(dump["objects"].size(), 3u);  // inactive ones too, in hierarchy order
    const auto& c = dump["objects"][2];
    EXPECT_EQ(c["path"], "Root/Child");
    EXPECT_EQ(c["sibling"], 1);
    EXPECT_EQ(c["active"], true);
    EXPECT_EQ(c["activeInHierarchy"], false);
    // World pose, not local: the local x of 1 is doubled by Root's scale and moved by Root's
    // position, 1 + 2 * 1 = 3, and the scale multiplies to 2 * 1, 2 * 3, 2 * 1.
    EXPECT_EQ(c["position"], Json::parse("[3, 2, 3]"));
    EXPECT_EQ(c["rotation"], Json::parse("[0, 0, 0, 1]"));
    EXPECT_EQ(c["scale"], Json::parse("[2, 6, 2]"));
    ASSERT_EQ(c["components"].size(), 1u);
    const auto& m = c["components"][0];
    EXPECT_EQ(m["type"], "Mover");
    EXPECT_EQ(m["enabled"], false);
    EXPECT_EQ(m["fields"]["speed"], 2.5);
    EXPECT_EQ(m["fields"]["target"], "Root");
    EXPECT_EQ(m["fields"]["partner"], nullptr);
    EXPECT_EQ(m["fields"]["mode"], "Guard");
    EXPECT_EQ(m["fields"]["doubled"], 0);  // read-only values are shown too
    // Counting against the registry catches a registered field that the dump leaves out, even one
    // not named above.
    EXPECT_EQ(m["fields"].size(), engine::TypeRegistry::Instance().Find("Mover")->fields.size());
    EXPECT_EQ(dump["objects"][0]["active"], false);

    // ordered_json keeps the order of its keys and compares by it, so the order of the statics is
    // checked along with their values.
    EXPECT_EQ(dump["statics"],
              nlohmann::ordered_json::parse(R"({"Scoreboard": {"highScore": 7, "lastMode": "Patrol"}})"));
}

TEST_F(SceneDumpTest, FloatsReadBackBitForBit) {
    // Values that careless printing damages: 1/3 needs nine digits, -0.0 has only its sign to
    // lose, 1e-40 is subnormal, and 16777217 is already rounded to 16777216 when stored as a
    // float.
    const std::vector<float> values = {
        0.1f,        1.0f / 3.0f, -0.0f,   1e-40f, std::numeric_limits<float>::max(),
        16777217.0f, 123456.789f, -2.5e-7f};
    World world;
    SceneObject& holder = world.CreateObject("Holder");
    holder.AddComponent<Mover>().weights = values;
    holder.GetTransform().SetLocalPosition({0.1f, 0.2f, 0.3f});

    const std::string text = SceneDump::ToText(world);
    // Widened to double, 0.1f would print as 0.10000000149011612 and this search would fail.
    EXPECT_NE(text.find("0.1,"), std::string::npos);  // the float's own short text
    const Json back = Json::parse(text);
    const Json& weights = back["objects"][0]["components"][0]["fields"]["weights"];
    ASSERT_EQ(weights.size(), values.size());
    for (std::size_t i = 0; i < values.size(); ++i) {
        // Compares bits because == treats -0.0 and 0.0 as equal and would miss a lost sign.
        EXPECT_EQ(std::bit_cast<std::uint32_t>(weights[i].get<float>()),
                  std::bit_cast<std::uint32_t>(values[i]))
            << i << ": " << weights[i].dump();
    }
    EXPECT_EQ(back["objects"][0]["position"][1].get<float>(), 0.2f);
}

std::vector<std::unique_ptr<SceneObject>> LoadTown() {
    auto town = engine::SceneLoader::Load("Scenes/Town");
    EXPECT_TRUE(town) << town.GetError();
    // A failed load has already been recorded by the EXPECT; the empty list lets the caller go on.
    // On success the roots move out and the caller owns them.
    return town ? std::move(town->roots) : std::vector<std::unique_ptr<SceneObject>>{};
}

TEST_F(SceneDumpTest, SameRunGivesTheSameBytes) {
    // Each call builds its own world, so the two texts can agree only if nothing in the dump
    // depends on the run, such as addresses or hash order.
    auto run = [] {
        World world;
        world.AdoptScene(LoadTown());
        world.Instantiate(engine::Resources::RequireTemplate("Prefabs/Tower"));
        for (int i = 0; i < 10; ++i) {
            world.Step(1.0 / 60.0);
        }
        return SceneDump::ToText(world);
    };
    const std::string first = run();
    EXPECT_EQ(run(), first);
    // Guards against two equal but empty dumps, which a failed LoadTown could otherwise give.
    EXPECT_NE(first.find("\"path\": \"East/Turret/Barrel\""), std::string::npos);

    const auto file = std::filesystem::path(testing::TempDir()) / "dump/scene.json";
    World world;
    world.AdoptScene(LoadTown());
    const engine::Status dumped = SceneDump::WriteFile(world, file);
    ASSERT_TRUE(dumped) << dumped.GetError();
    const auto written = engine::AtomicFile::ReadAll(file);
    ASSERT_TRUE(written) << written.GetError();
    // The world is not stepped between writing and this second dump, so both describe the same
    // state. The explicit size compares the whole file.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(written->data()), written->size()),
              SceneDump::ToText(world));
}

}  // namespace
