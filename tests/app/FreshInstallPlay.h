#pragma once
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Math.h"
#include "engine/core/SceneObject.h"
#include "tests/app/PlayDriver.h"
#include "tests/support/TempDirectory.h"

namespace stackfort::test {

// A fresh install played through the pointer, with the steps of the tutorial on the first island
// that several play tests start from: collect the bills the generator holds, pay them into the
// first tower slot, and watch the guide to the bridge.
class FreshInstallPlay : public ::testing::Test {
protected:
    static constexpr const char* kGeneratorLabel = "Islands/Island 0/Generator/Label";
    static constexpr const char* kSlots = "Islands/Island 0/Slots";
    static constexpr const char* kTutorialMessage = "Canvas/UpperPanel/Tutorial/Message";
    // Where the character stands to be served: inside the label's trigger, clear of the
    // generator's cabinet (which is solid), on the side the character comes from.
    static constexpr engine::Vec3 kAtGeneratorLabel{-0.6f, 0.0f, 1.0f};

    // The object at a path; a test failure and a stand-in when there is none.
    engine::SceneObject& Get(const std::string& path);
    std::string FirstSlot();
    engine::Vec3 PositionOf(const std::string& path) { return Get(path).GetTransform().Position(); }
    int PileCount();
    float FillOf(const std::string& label);
    // The distance from the camera-follow point to an object: 0 while a guide move rests on it.
    float GuideDistanceTo(const std::string& path);
    int SavedTutorialCounter() { return play.SavedSettings().value("tutorialCounter", -1); }

    // Walks to the generator and stands there until `count` bills are carried.
    ::testing::AssertionResult CollectAtTheGenerator(int count);
    // Starts the game and its run, and reads the first slot's price from the record.
    void LaunchAndStart();
    // A fresh install's first steps: the start, and the pre-filled pile carried away, with the
    // guide to the first slot played out.
    void CollectTheFirstPrice();
    // Then the first tower built with those bills, and the guide to the bridge played out: the
    // tutorial is at step 3 and the islands' spawners have started.
    void BuildTheFirstTowerAndWatchTheBridge();

    engine::TempDirectory temp;
    PlayDriver play{temp.Path()};
    // The first slot's price in the record of a fresh install.
    int firstPrice = 0;
};

}  // namespace stackfort::test
