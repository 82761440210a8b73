#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/GameIdentity.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/publisher/Analytics.h"
#include "engine/runner/EngineComponents.h"
#include "engine/runner/RunSession.h"
#include "engine/services/DataDirectory.h"
#include "engine/services/Log.h"
#include "game/GameComponents.h"
#include "game/core/DataController.h"
#include "game/player/Player.h"
#include "tests/support/TempDirectory.h"
#include "tests/support/TextFile.h"

namespace stackfort {
namespace {

using engine::Vec3;

constexpr double kFrame = 1.0 / 60.0;
constexpr double kRecordRead = 0.5;
constexpr double kSceneUp = 3.4;     // the game scene is set up, before the start tap
constexpr double kStartTap = 3.5;    // the camera's opening move ends 1.5 s later
constexpr double kFirstPress = 5.5;  // the character can move
constexpr int kIslands = 6;
constexpr float kAny = std::numeric_limits<float>::quiet_NaN();
constexpr float kReach = 0.3f;  // how near the character must end to where a wall stops it
// The capsule's radius keeps its centre this far inside a wall; what it may overhang an edge.
constexpr float kCapsuleRadius = 0.35f;
constexpr float kSlack = 0.05f;

// One stretch of the stick held the same way: a direction on screen (x right, y up), in
// seconds.
struct Push {
    float x;
    float y;
    double seconds;
};

struct Footprint {
    float minX, maxX, minZ, maxZ;
    bool Holds(Vec3 p, float margin) const {
        return p.x >= minX - margin && p.x <= maxX + margin && p.z >= minZ - margin && p.z <= maxZ + margin;
    }
};

// A run from the start of the game that pushes the stick, then checks where the character is.
struct Walk {
    const char* name;
    int startIsland;       // the island reached last, as the save record holds it
    bool firstBridgeOpen;  // as the save record holds it
    std::vector<Push> pushes;
    int endIsland;  // the island whose ground the character ends on
    float endX;     // where it stops, or kAny
    float endZ;
};

std::ostream& operator<<(std::ostream& out, const Walk& walk) {
    return out << walk.name;
}

// Island 0's generator stands at (0, 0, -6), the character starts at (-3, 0, -1); islands are
// 18 x 26 units along +z, 34 apart; a wall stops the character's centre 0.35 inside an edge.
// Every island's generator stands at the same place on its island.
const Walk kWalks[] = {
    {"left shore", 0, false, {{-1, 0, 2.0}}, 0, -8.65f, -1.0f},
    {"right shore", 0, false, {{1, 0, 3.0}}, 0, 8.65f, -1.0f},
    {"back shore of the first island", 0, false, {{0, -1, 3.0}}, 0, -3.0f, -12.65f},
    {"front shore beside the bridge", 0, false, {{0, 1, 3.0}}, 0, -3.0f, 12.65f},
    {"closed bridge", 0, false, {{1, 0, 0.5}, {0, 1, 3.0}}, 0, 0.0f, 12.65f},
    {"back left corner", 0, false, {{-1, -1, 3.5}}, 0, -8.65f, -12.65f},
    {"front right corner", 0, false, {{1, 1, 3.5}}, 0, 8.65f, 12.65f},
    {"along the rail of an open bridge",
     {},
     true,
     {{1, 0, 0.5}, {0, 1, 2.2}, {-1, 1, 2.0}, {0, 1, 1.0}},
     1,
     -1.65f,
     kAny},
    {"front shore of the last island", 5, false, {{0, 1, 3.0}}, 5, -3.0f, 182.65f},
};

std::string ScriptFor(const std::vector<Push>& pushes) {
    constexpr float kCentreX = 540.0f;
    constexpr float kCentreY = 900.0f;
    constexpr float kFullPush = 300.0f;  // beyond the stick's range: full speed
    std::ostringstream script;
    script << R"({"t": )" << kStartTap << R"(, "tap": "Canvas/PreStart/Panel/StartButton"})"
           << "\n";
    script << R"({"t": )" << kFirstPress << R"(, "press": [)" << kCentreX << ", " << kCentreY << "]}\n";
    double t = kFirstPress + 0.05;
    float x = kCentreX;
    float y = kCentreY;
    for (const Push& push : pushes) {
        const float length = std::hypot(push.x, push.y);
        x = kCentreX + kFullPush * push.x / length;
        y = kCentreY + kFullPush * push.y / length;
        script << R"({"t": )" << t << R"(, "drag": [)" << x << ", " << y << "]}\n";
        t += push.seconds;
    }
    script << R"({"t": )" << t << R"(, "release": [)" << x << ", " << y << "]}\n";
    return script.str();
}

double EndOf(const std::vector<Push>& pushes) {
    double t = kFirstPress + 0.05;
    for (const Push& push : pushes) {
        t += push.seconds;
    }
    return t + 0.5;
}

// Shores and closed bridges keep the character on walkable ground: the ground of the islands
// and the decks of the bridges. Pushed into each kind of edge, it stops at the wall and never
// stands over the sea, not for one frame.
class WalkableGroundTest : public ::testing::TestWithParam<Walk> {
protected:
    void SetUp() override {
        engine::Log::SetEcho(false);
        engine::EngineComponents::Register();
        GameComponents::Register();
        engine::TextFile::Write(temp.Path() / "script.jsonl", ScriptFor(GetParam().pushes));
        engine::RunOptions options;
        options.headless = true;
        options.seed = 7;
        options.frameTime = kFrame;
        options.dataDir = (temp.Path() / "data").string();
        options.inputScript = (temp.Path() / "script.jsonl").string();
        session = std::make_unique<engine::RunSession>(options, GameIdentity());
        ASSERT_FALSE(session->Start(engine::AudioMode::Silent, false).has_value());
    }
    void TearDown() override {
        session.reset();
        engine::Analytics::Instance().Shutdown();
        engine::Log::CloseFile();
        engine::DataDirectory::ClearOverride();
    }

    void Step() {
        session->BeginFrame();
        session->FeedScript(kFrame);
        ASSERT_FALSE(session->Step(kFrame).has_value());
        time += kFrame;
    }
    engine::SceneObject& Find(const std::string& path) {
        engine::SceneObject* object = session->GetWorld().Find(path);
        EXPECT_NE(object, nullptr) << path;
        return object != nullptr ? *object : session->GetWorld().CreateObject("missing " + path);
    }
    // The top of a ground collider, seen from above.
    Footprint FootprintOf(const std::string& path) {
        engine::SceneObject& object = Find(path);
        const auto* box = object.GetComponent<engine::BoxCollider>();
        EXPECT_NE(box, nullptr) << path;
        const Vec3 centre = object.GetTransform().Position();
        const Vec3 half = (box != nullptr ? box->Size() : Vec3(0.0f)) * 0.5f;
        return {centre.x - half.x, centre.x + half.x, centre.z - half.z, centre.z + half.z};
    }
    std::string Island(int index) const { return "Islands/Island " + std::to_string(index); }

    engine::TempDirectory temp;
    std::unique_ptr<engine::RunSession> session;
    double time = 0.0;
};

TEST_P(WalkableGroundTest, TheCharacterStaysOnWalkableGround) {
    const Walk& walk = GetParam();
    // The record as a save file holds it: the game scene reads the file again when it loads and
    // sets the islands up from it.
    while (time + kFrame / 2 < kRecordRead) {
        Step();
    }
    (*DataController::gameData.bridgeUnlocked)[1] = walk.firstBridgeOpen;
    DataController::gameData.lastIslandIndex = walk.startIsland;
    DataController::Save();
    while (time + kFrame / 2 < kSceneUp) {
        Step();
    }
    ASSERT_NE(Player::instance, nullptr);
    std::vector<Footprint> islands;
    std::vector<Footprint> walkable;
    for (int i = 0; i < kIslands; ++i) {
        islands.push_back(FootprintOf(Island(i) + "/Ground"));
        walkable.push_back(islands.back());
        if (i > 0) {
            walkable.push_back(FootprintOf(Island(i) + "/Bridge/Deck"));
        }
    }
    EXPECT_EQ(Find(Island(1) + "/Bridge/Barrier").ActiveInHierarchy(), !walk.firstBridgeOpen);
    // The island list puts the character beside the generator of the island reached last.
    const Vec3 generator = Find(Island(walk.startIsland) + "/Generator").GetTransform().Position();
    const Vec3 start = Player::instance->GetTransform().Position();
    EXPECT_NEAR(glm::distance(start, generator + Vec3(-3.0f, 0.0f, 5.0f)), 0.0f, 0.01f);

    const double end = EndOf(walk.pushes);
    float lowest = std::numeric_limits<float>::max();
    while (time + kFrame / 2 < end) {
        Step();
        const Vec3 p = Player::instance->GetTransform().Position();
        lowest = std::min(lowest, p.y);
        bool onGround = false;
        for (const Footprint& ground : walkable) {
            onGround = onGround || ground.Holds(p, kCapsuleRadius + kSlack);
        }
        ASSERT_TRUE(onGround) << "over the sea at " << time << " s: " << p.x << ", " << p.y << ", " << p.z;
    }
    EXPECT_GT(lowest, -kSlack) << "sank or fell";

    const Vec3 p = Player::instance->GetTransform().Position();
    EXPECT_TRUE(islands[static_cast<std::size_t>(walk.endIsland)].Holds(p, 0.0f))
        << "not on island " << walk.endIsland << ": " << p.x << ", " << p.z;
    if (!std::isnan(walk.endX)) {
        EXPECT_NEAR(p.x, walk.endX, kReach);
    }
    if (!std::isnan(walk.endZ)) {
        EXPECT_NEAR(p.z, walk.endZ, kReach);
    }
}

INSTANTIATE_TEST_SUITE_P(Pushes, WalkableGroundTest, ::testing::ValuesIn(kWalks));

}  // namespace
}  // namespace stackfort
