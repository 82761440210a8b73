#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "game/core/DataController.h"
#include "game/economy/MoneySpawner.h"
#include "game/islands/AreaController.h"
#include "game/islands/EnvironmentController.h"
#include "tests/app/GamePictureTest.h"
#include "tests/app/ScreenshotRun.h"

namespace stackfort {
namespace {

using engine::Vec2;
using engine::Vec3;
using test::Rgb;
using test::ScreenshotRun;

// The first island's generator drawn by the real executable at the game camera, intact with the
// pile of a fresh game, and broken as a save file left it.
class GeneratorPictureTest : public GamePictureTest {
protected:
    // A first launch's files with the first base broken (8 bills of its price left) or whole. A
    // broken base belongs to a game whose tutorial is over; a fresh one pre-fills the pile.
    void PrepareData(bool broken) {
        GamePictureTest::PrepareData(
            [broken](nlohmann::json& saved) {
                saved["baseBroken"][0] = broken;
                saved["baseRepairCounter"][0] = 8;
            },
            broken ? 4 : 0);
    }
    // Where the given points of the first generator are on screen, each from the generator's
    // world position, then the places the record scatters the broken pieces to.
    std::vector<Vec2> OnScreen(const std::vector<Vec3>& offsets) {
        std::vector<Vec2> points;
        Probe([&] {
            const auto* generator = EnvironmentController::instance != nullptr
                                        ? dynamic_cast<const MoneySpawner*>(
                                              EnvironmentController::instance->_areas.at(0)->moneySpawner)
                                        : nullptr;
            ASSERT_NE(generator, nullptr);
            for (const Vec3& offset : offsets) {
                points.push_back(GamePictureTest::OnScreen(generator->GeneratorPosition() + offset));
            }
            for (const SerializableVector3& place : *DataController::gameData.brokenPartPositions) {
                points.push_back(
                    GamePictureTest::OnScreen(generator->GeneratorPosition() + place.ToVector()));
            }
        });
        return points;
    }
    static ::testing::AssertionResult IsRed(const Rgb& c) {
        if (c.r > 0.35f && c.g < 0.45f * c.r && c.b < 0.45f * c.r) {
            return ::testing::AssertionSuccess() << "red " << c.r << ", " << c.g << ", " << c.b;
        }
        return ::testing::AssertionFailure() << "colour " << c.r << ", " << c.g << ", " << c.b;
    }
    // Red, or red greyed by the smoke that drifts over the pieces of a broken base (where it
    // drifts depends on every random draw of the run before it).
    static ::testing::AssertionResult IsRedUnderSmoke(const Rgb& c) {
        if (c.r > 0.35f && c.g < 0.6f * c.r && c.b < 0.6f * c.r) {
            return ::testing::AssertionSuccess() << "red " << c.r << ", " << c.g << ", " << c.b;
        }
        return ::testing::AssertionFailure() << "colour " << c.r << ", " << c.g << ", " << c.b;
    }
    static ::testing::AssertionResult IsGreen(const Rgb& c) {
        if (c.g > c.r + 0.15f && c.g > c.b + 0.15f) {
            return ::testing::AssertionSuccess() << "green " << c.r << ", " << c.g << ", " << c.b;
        }
        return ::testing::AssertionFailure() << "colour " << c.r << ", " << c.g << ", " << c.b;
    }

    // The pile's middle on the pallet, and a point of the cabinet's front above the machinery
    // inside it.
    const std::vector<Vec3> kPoints = {{-2.45f, 0.3f, 0.0f}, {-0.6f, 1.7f, -0.76f}};
};

TEST_F(GeneratorPictureTest, AFreshGameShowsTheCabinetWithThePileBesideIt) {
    PrepareData(false);
    const std::vector<Vec2> at = OnScreen(kPoints);
    ASSERT_EQ(at.size(), kPoints.size() + 6);
    const auto picture = Shoot();
    ASSERT_TRUE(picture);
    EXPECT_TRUE(IsGreen(ScreenshotRun::Patch(*picture, at[0], 6))) << "the pre-filled pile";
    EXPECT_TRUE(IsRed(ScreenshotRun::Patch(*picture, at[1], 4))) << "the cabinet";
    for (std::size_t k = 2; k < at.size(); ++k) {
        EXPECT_FALSE(IsRed(ScreenshotRun::Patch(*picture, at[k], 4)))
            << "no piece lies about, piece " << k - 2;
    }
}

TEST_F(GeneratorPictureTest, ABrokenBaseShowsItsPiecesScatteredAndAnEmptyPallet) {
    PrepareData(true);
    const std::vector<Vec2> at = OnScreen(kPoints);
    ASSERT_EQ(at.size(), kPoints.size() + 6);
    const auto picture = Shoot();
    ASSERT_TRUE(picture);
    const Rgb pallet = ScreenshotRun::Patch(*picture, at[0], 6);
    EXPECT_GT(pallet.r, pallet.g) << "bare wood, no bills";
    EXPECT_FALSE(IsRed(ScreenshotRun::Patch(*picture, at[1], 4))) << "the cabinet is gone";
    for (std::size_t k = 2; k < at.size(); ++k) {
        EXPECT_TRUE(IsRedUnderSmoke(ScreenshotRun::Patch(*picture, at[k], 4))) << "piece " << k - 2;
    }
}

}  // namespace
}  // namespace stackfort
