/*
 * Plays the opening tutorial through the driver and leaves later tests at a known point. The
 * stages nest: building the first tower first collects its price, which first launches the game,
 * and the no-fatal-failure wrappers stop an outer stage once an inner one has failed. Objects are
 * looked up by path through Get, so a missing one is reported there by name.
 */
#include "tests/app/FreshInstallPlay.h"

#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/ui/Image.h"
#include "game/core/GameState.h"
#include "game/core/LevelManager.h"
#include "game/player/Player.h"

namespace stackfort::test {

engine::SceneObject& FreshInstallPlay::Get(const std::string& path) {
    engine::SceneObject* object = play.Find(path);
    EXPECT_NE(object, nullptr) << "no " << path;
    // The reference must bind to something, so a missing path yields a new empty object after the
    // failure is recorded.
    return object != nullptr ? *object : play.World().CreateObject("missing " + path);
}

std::string FreshInstallPlay::FirstSlot() {
    const engine::SceneObject& slots = Get(kSlots);
    return slots.ChildCount() > 0 ? slots.Child(0).Path() : std::string(kSlots) + "/(no slot)";
}

int FreshInstallPlay::PileCount() {
    return static_cast<int>(Get(std::string(kGeneratorLabel) + "/MoneyPoser").ChildCount());
}

float FreshInstallPlay::FillOf(const std::string& label) {
    const auto* fill = Get(label + "/Canvas/Bar/Fill").GetComponent<engine::Image>();
    // A missing image gives -1.
    return fill != nullptr ? fill->FillAmount() : -1.0f;
}

float FreshInstallPlay::GuideDistanceTo(const std::string& path) {
    return glm::length(Player::instance->cameraFollower->Position() - PositionOf(path));
}

::testing::AssertionResult FreshInstallPlay::CollectAtTheGenerator(int count) {
    if (auto walked = play.WalkTo(PositionOf(kGeneratorLabel) + kAtGeneratorLabel); !walked) {
        return walked;
    }
    // The limit grows with the load: 10 bills get 5 + 0.1 * 10 = 6 seconds.
    if (!play.RunUntil([&] { return play.CarriedCount() >= count; }, 5.0 + 0.1 * count)) {
        return ::testing::AssertionFailure() << "carrying " << play.CarriedCount() << " of " << count
                                             << " bills after standing at the generator";
    }
    return ::testing::AssertionSuccess();
}

void FreshInstallPlay::LaunchAndStart() {
    ASSERT_TRUE(play.Launch());
    ASSERT_TRUE(play.StartRun());
    firstPrice = play.SavedRecord()["turretCosts0"][0];
    // With a price of 0 the collecting step would pass with nothing carried.
    ASSERT_GT(firstPrice, 1);
}

void FreshInstallPlay::CollectTheFirstPrice() {
    ASSERT_NO_FATAL_FAILURE(LaunchAndStart());
    ASSERT_TRUE(CollectAtTheGenerator(firstPrice));
    // Seeing the guide start comes first, since a wait for Normal alone could pass before it
    // began.
    ASSERT_TRUE(play.RunUntil([] { return LevelManager::gameState == GameState::TutorialPlaying; }, 0.5));
    ASSERT_TRUE(play.RunUntil([] { return LevelManager::gameState == GameState::Normal; }, 4.0));
}

void FreshInstallPlay::BuildTheFirstTowerAndWatchTheBridge() {
    ASSERT_NO_FATAL_FAILURE(CollectTheFirstPrice());
    ASSERT_TRUE(play.WalkTo(PositionOf(FirstSlot() + "/Label")));
    ASSERT_TRUE(play.RunUntil([&] { return play.CarriedCount() == 0; }, 3.0));
    ASSERT_TRUE(play.RunUntil([] { return LevelManager::gameState == GameState::TutorialPlaying; }, 1.0));
    ASSERT_TRUE(play.RunUntil([] { return LevelManager::gameState == GameState::Normal; }, 5.0));
    ASSERT_EQ(SavedTutorialCounter(), 3);
}

}  // namespace stackfort::test
