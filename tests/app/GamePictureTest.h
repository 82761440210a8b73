#pragma once
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <functional>
#include <optional>
#include <string>

#include "engine/core/Math.h"
#include "engine/display/Picture.h"
#include "tests/app/ScreenshotRun.h"
#include "tests/support/TempDirectory.h"

namespace stackfort {

// Pictures of the game scene drawn by the real executable at the game camera, with the places
// to look at taken from the same run stepped in-process: both start from the same data folder
// and input script, on the same seed and frame time, and stop at the same frame.
class GamePictureTest : public ::testing::Test {
protected:
    // 4 s: the run started at 0.5 s and the camera has settled on the character.
    static constexpr int kSettledFrame = 240;

    void SetUp() override;
    void TearDown() override;

    // The input script: the start tap at 0.5 s, then these lines.
    void WriteScript(const std::string& laterLines = "");
    // Both runs start from a first launch's files with the save record changed by `edit` and
    // the tutorial at `tutorialCounter`; without this call they start on a fresh install.
    void PrepareData(const std::function<void(nlohmann::json& record)>& edit, int tutorialCounter);
    std::optional<engine::Picture> Shoot();
    // Steps the same run to the picture's frame and calls `look` on the world as it is drawn.
    void Probe(const std::function<void()>& look);

    // Where a world point is on screen (pixels, origin at the bottom left) by the main camera.
    static engine::Vec2 OnScreen(engine::Vec3 world);
    static void Run(const std::string& command);

    engine::TempDirectory temp;
};

}  // namespace stackfort
