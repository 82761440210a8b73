/*
 * Checks that calls on OrvaneEvents end up as lines in the analytics file and that its static
 * instance follows the scene. The events are sent without stepping a frame, then flushed and read
 * back from disk as JSON for comparison with a list in the same order.
 */
#include "game/presentation/OrvaneEvents.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/publisher/Analytics.h"
#include "game/core/GameManager.h"
#include "tests/game/core/SaveFixture.h"
#include "tests/support/TextFile.h"

namespace stackfort::test {
namespace {

using nlohmann::json;

class OrvaneEventsTest : public SaveFixture {
protected:
    void TearDown() override {
        // The scene goes first, so its components leave while analytics is still up. Analytics is
        // shared by the whole process and has to be shut down before the next test.
        world.UnloadScene();
        engine::Analytics::Instance().Shutdown();
        SaveFixture::TearDown();
    }

    // The analytics file of the data folder, without the time and sequence number of each line.
    std::vector<json> WrittenEvents() {
        // Without the flush, events still held in memory could be missing from the file.
        engine::Analytics::Instance().Flush();
        std::vector<json> events;
        std::istringstream in(engine::TextFile::Read(DataDir() / "analytics.jsonl"));
        // One JSON object per line; a line that does not parse throws and fails the test.
        for (std::string line; std::getline(in, line);) {
            json event = json::parse(line);
            event.erase("time");
            event.erase("seq");
            events.push_back(std::move(event));
        }
        return events;
    }

    engine::World world;
};

TEST_F(OrvaneEventsTest, EveryOperationReachesTheAnalyticsFileAtOnce) {
    Settings().SetInt("level", 4);
    OrvaneEvents& events = world.CreateObject("OrvaneEvents").AddComponent<OrvaneEvents>();
    ASSERT_EQ(OrvaneEvents::instance, &events);

    events.LevelStartedEvent(GameManager::Level());
    events.LevelCompletedEvent(GameManager::Level());
    events.LevelFailedEvent(GameManager::Level());
    events.CustomEvent("bridge_unlocked", 0);
    // The number becomes part of the name here, giving "upgrade_made_to 0", while the value 1 is
    // sent separately.
    events.CustomEvent("upgrade_made_to " + std::to_string(0), 1);
    events.CustomEvent("turret_upgraded_to", 2, {{"island", "0"}, {"slot", 3}});

    // nlohmann::json turns a list of pairs that start with a string into an object, so params is
    // compared as an object. The types count too: island stays the text "0", slot the number 3.
    const std::vector<json> expected = {
        {{"event", "level_started"}, {"level", 4}},
        {{"event", "level_completed"}, {"level", 4}},
        {{"event", "level_failed"}, {"level", 4}},
        {{"event", "custom"}, {"name", "bridge_unlocked"}, {"value", 0}},
        {{"event", "custom"}, {"name", "upgrade_made_to 0"}, {"value", 1}},
        {{"event", "custom"},
         {"name", "turret_upgraded_to"},
         {"value", 2},
         {"params", {{"island", "0"}, {"slot", 3}}}},
    };
    EXPECT_EQ(WrittenEvents(), expected);
    // Reporting a completed level must not itself advance the stored level.
    EXPECT_EQ(GameManager::Level(), 4);
}

// Unloading must clear the static pointer, which would otherwise dangle, and a component made
// afterwards must be able to take its place.
TEST_F(OrvaneEventsTest, TheInstanceLeavesWithItsScene) {
    world.CreateObject("OrvaneEvents").AddComponent<OrvaneEvents>();
    world.UnloadScene();
    EXPECT_EQ(OrvaneEvents::instance, nullptr);
    OrvaneEvents& reloaded = world.CreateObject("OrvaneEvents").AddComponent<OrvaneEvents>();
    EXPECT_EQ(OrvaneEvents::instance, &reloaded);
}

}  // namespace
}  // namespace stackfort::test
