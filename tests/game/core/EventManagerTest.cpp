/*
 * Tests the game's event hub, whose events are static while the hub itself is a component in a
 * world. Calls on the hub raise the static events, and subscribers are kept under an owner pointer
 * that is also used to remove them. The listener here subscribes when enabled and unsubscribes
 * when disabled, so order, disabling and scene unloading can be seen from the names it records.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/World.h"
#include "game/core/EventManager.h"

namespace stackfort {
namespace {

// Subscribes while enabled, as the game's listeners do.
struct SpawnListener : engine::ComponentOf<SpawnListener> {
    static constexpr const char* kTypeName = "SpawnListener";
    std::vector<std::string>* calls = nullptr;
    std::string name;
    void OnEnable() override {
        // The callback holds this, so OnDisable must remove it before the component goes away.
        EventManager::CheckForSpawn.Add(this, [this] { calls->push_back(name); });
    }
    void OnDisable() override { EventManager::CheckForSpawn.Remove(this); }
};

class EventManagerTest : public ::testing::Test {
protected:
    // Declared before the world, so it is destroyed after it and the listeners' pointers to it
    // stay valid.
    std::vector<std::string> calls;
    engine::World world;
    EventManager& hub = world.CreateObject("EventManager").AddComponent<EventManager>();

    SpawnListener& Island(const std::string& name) {
        auto& listener = world.CreateObject(name).AddComponent<SpawnListener>();
        // These fields are set after the component is added, which works because the callback
        // reads them only when the event is raised.
        listener.calls = &calls;
        listener.name = name;
        return listener;
    }
};

TEST_F(EventManagerTest, CheckForSpawnReachesEveryEnabledIslandInTheOrderTheyWereEnabled) {
    // Island2 is created first, so the expected order cannot be mistaken for sorting by name.
    auto& second = Island("Island2");
    Island("Island1");
    hub.ChechForSpawnListener();
    EXPECT_EQ(calls, (std::vector<std::string>{"Island2", "Island1"}));
    calls.clear();
    second.SetEnabled(false);
    hub.ChechForSpawnListener();
    EXPECT_EQ(calls, (std::vector<std::string>{"Island1"}));
}

TEST_F(EventManagerTest, MovePassesOnlyTheHorizontalAmountAndRaisesWithoutListenersAreHarmless) {
    hub.MoveListener(0.25f, 9.0f);  // no listener yet
    float got = 0.0f;
    // Only the address of this variable matters, as the key for adding and removing the
    // subscription.
    int owner = 0;
    EventManager::Move.Add(&owner, [&](float x) { got = x; });
    hub.MoveListener(0.5f, 9.0f);
    EXPECT_FLOAT_EQ(got, 0.5f);
    EventManager::Move.Remove(&owner);
    hub.SwordSetterListener(true);
    hub.MoveResetListener(1.0f);
}

TEST_F(EventManagerTest, TheNewestHubIsTheInstanceAndListenersLeaveWithTheirScene) {
    EXPECT_EQ(EventManager::instance, &hub);
    auto& newer = world.CreateObject("Hub2").AddComponent<EventManager>();
    EXPECT_EQ(EventManager::instance, &newer);
    Island("Island0");
    // Unloading must clear both the instance pointer and the subscription, as both are static and
    // outlive the world.
    world.UnloadScene();
    EXPECT_EQ(EventManager::instance, nullptr);
    EXPECT_FALSE(EventManager::CheckForSpawn.HasSubscribers());
}

}  // namespace
}  // namespace stackfort
