/*
 * Checks the camera controller by running it in a small world: a frame is stepped at a fixed 1/60
 * s, and the tests compare the rig's transform, the lens, the damping, the noise gain and the game
 * state at chosen moments. Most timings straddle the end of a tween, one check shortly before it
 * and one a few frames after it. The second half feeds one table of texts to
 * CameraController::Parse, first in the C locale and then in a German one, where the C library
 * expects a decimal comma.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <locale>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/camera/Camera.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/World.h"
#include "engine/services/LogCapture.h"
#include "engine/tween/TweenManager.h"
#include "game/core/DataController.h"
#include "game/core/LevelManager.h"
#include "game/player/Player.h"
#include "game/player/PlayerComponents.h"
#include "game/presentation/CameraController.h"
#include "game/presentation/PresentationComponents.h"
#include "tests/support/CommandRunner.h"
#include "tests/support/TempDirectory.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace stackfort::test {
namespace {

using engine::Vec3;

constexpr float kCameraFrame = 1.0f / 60.0f;

void ExpectNear(Vec3 actual, Vec3 expected, float tolerance, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, tolerance) << what;
    EXPECT_NEAR(actual.y, expected.y, tolerance) << what;
    EXPECT_NEAR(actual.z, expected.z, tolerance) << what;
}

// The rig as the game scene has it: a virtual camera writing to a camera on the same object,
// authored off to the side with a narrow lens and soft damping, and a character at (4, 0, 10).
class CameraControllerTest : public ::testing::Test {
protected:
    // The lens is set to 40 before the controller is added and one frame is stepped at the end, so
    // a test starts with a controller that has already picked up the virtual camera and its field
    // of view. Both Register calls come first, ahead of the components added below them.
    void SetUp() override {
        PlayerComponents::Register();
        PresentationComponents::Register();
        DataController::gameData.playerUpgradeLevels = MakeList<std::int32_t>({0, 0, 0});

        engine::SceneObject& character = world.CreateObject("Player");
        character.GetTransform().SetPosition({4.0f, 0.0f, 10.0f});
        for (const char* name : {"Model", "StackPoint", "FootTrail", "CameraFollower"}) {
            world.CreateObject(name, &character.GetTransform());
        }
        player = &character.AddComponent<Player>();

        engine::SceneObject& rigObject = world.CreateObject("CameraRig");
        rigObject.GetTransform().SetPosition({-5.0f, 8.0f, -20.0f});
        rigObject.GetTransform().SetEulerAngles({20.0f, 30.0f, 0.0f});
        rigObject.AddComponent<engine::Camera>();
        vcam = &rigObject.AddComponent<engine::VirtualCamera>();
        vcam->fieldOfView = 40.0f;
        vcam->damping = Vec3(0.2f, 0.4f, 0.6f);
        vcam->followOffset = CameraController::kStartOffset;
        controller = &rigObject.AddComponent<CameraController>();
        world.Step(kCameraFrame);
    }

    // Steps whole frames. The 1e-4 margin absorbs the rounding that piles up in t: Run(0.25f)
    // takes 15 frames, and without the margin a sum just under 0.25 could add a sixteenth.
    void Run(float seconds) {
        for (float t = 0.0f; t < seconds - 1e-4f; t += kCameraFrame) {
            world.Step(kCameraFrame);
        }
    }
    engine::Transform& Rig() const { return controller->GetTransform(); }

    // Declared before the world, so it is destroyed after it and still captures what is logged
    // while the world is torn down.
    engine::LogCapture log;
    engine::World world;
    // Plain pointers to components that live in the world. Two tests destroy the character's
    // object, and from then on player must not be dereferenced.
    Player* player = nullptr;
    engine::VirtualCamera* vcam = nullptr;
    CameraController* controller = nullptr;
};

TEST_F(CameraControllerTest, SetUpFindsTheRigAndItsLens) {
    EXPECT_EQ(CameraController::instance, controller);
    EXPECT_EQ(controller->VCam(), vcam);
    EXPECT_FLOAT_EQ(controller->vCamFOV, 40.0f);
}

TEST_F(CameraControllerTest, TheOpeningMoveEndsHighOverTheCharacterAndThenFollows) {
    controller->GameStartMovement();
    // 84 frames, still inside the move; the 9 frames of the next Run carry it to 1.55 s, past the
    // end.
    Run(1.4f);
    EXPECT_EQ(LevelManager::gameState, GameState::BeforeStart) << "Normal only at the end of the move";
    EXPECT_EQ(vcam->followTarget, nullptr);
    Run(0.15f);

    // The character stands at (4, 0, 10), so the end pose lies 18 above it and 13 behind it along
    // Z.
    ExpectNear(Rig().Position(), {4.0f, 18.0f, -3.0f}, 1e-3f, "end position");
    EXPECT_LT(engine::AngleBetween(Rig().Rotation(), engine::EulerToQuat({50.0f, 0.0f, 0.0f})), 0.01f);
    // Pitched down 50 degrees, looking along +Z.
    ExpectNear(Rig().Forward(), {0.0f, -std::sin(glm::radians(50.0f)), std::cos(glm::radians(50.0f))}, 1e-4f,
               "forward");
    EXPECT_FLOAT_EQ(vcam->fieldOfView, 60.0f);
    EXPECT_EQ(vcam->followTarget, player->cameraFollower);
    EXPECT_EQ(LevelManager::gameState, GameState::Normal);
    // The damping starts to rise only when the move ends. Its z was authored as 0.6, so a few
    // frames later it must have left that value or still be at it, but cannot have reached 1 yet.
    EXPECT_GT(vcam->damping.z, 0.6f - 1e-4f);
    EXPECT_LT(vcam->damping.z, 1.0f);

    Run(1.05f);
    // About 1.1 s after the move all three damping axes have arrived at 1, although they started
    // from 0.2, 0.4 and 0.6.
    ExpectNear(vcam->damping, Vec3(1.0f), 1e-6f, "damping");
    ExpectNear(Rig().Position(), {4.0f, 18.0f, -3.0f}, 1e-3f, "following");
    // The lens value must also have reached the real Camera on the same object, not just the
    // virtual one.
    EXPECT_FLOAT_EQ(world.Find("CameraRig")->GetComponent<engine::Camera>()->fieldOfView, 60.0f);

    // The camera now follows the character.
    player->SetMyPos({10.0f, 0.0f, 10.0f});
    // With damping the rig closes in on its target gradually, hence the long wait and the wider
    // tolerance. Moving the character by 6 in x moves the rig from x = 4 to x = 10.
    Run(8.0f);
    ExpectNear(Rig().Position(), {10.0f, 18.0f, -3.0f}, 1e-2f, "after the character");
}

TEST_F(CameraControllerTest, TheTargetIsWhereTheCharacterStoodAtTheStart) {
    // Slow damping, so that following the moved character barely shifts the end pose.
    vcam->damping = Vec3(100.0f);
    controller->GameStartMovement();
    Run(0.5f);
    player->SetMyPos({-6.0f, 0.0f, 0.0f});
    // Stops at the first frame that reports Normal, so that the following has hardly any time to
    // pull the rig away from the end pose. The limit of 120 frames keeps a move that never ends
    // from hanging the test; the assertion after the loop then fails.
    for (int frame = 0; frame < 120 && LevelManager::gameState != GameState::Normal; ++frame) {
        world.Step(kCameraFrame);
    }
    ASSERT_EQ(LevelManager::gameState, GameState::Normal);
    ExpectNear(Rig().Position(), {4.0f, 18.0f, -3.0f}, 0.01f, "end position");
}

TEST_F(CameraControllerTest, ACharacterGoneDuringTheMoveIsNotFollowed) {
    controller->GameStartMovement();
    Run(0.5f);
    world.Destroy(player->Object());
    // Together with the first half second this makes 1.7 s, beyond the end of the move, which must
    // cope with a character that existed when it began.
    Run(1.2f);
    EXPECT_EQ(vcam->followTarget, nullptr);
    EXPECT_EQ(LevelManager::gameState, GameState::Normal) << "the move still ends the opening";
}

// The flag decides how the vector or number is read. With true it is added to the value at the
// call: 60 + 10 gives 70, and (1, 2, 3) + (1, 1, 1) gives (2, 3, 4). With false it is the end
// value itself, so the aim offset goes from (0, 1, 0) to (0, 0, 2) and not to (0, 1, 2).
TEST_F(CameraControllerTest, LensAndOffsetTweensAddToTheValueAtTheCall) {
    vcam->fieldOfView = 60.0f;
    vcam->followOffset = {1.0f, 2.0f, 3.0f};
    vcam->trackedObjectOffset = {0.0f, 1.0f, 0.0f};
    controller->ChangeFieldOfView(10.0f, 1.0f, true);
    controller->ChangePosInTime({1.0f, 1.0f, 1.0f}, 0.5f, true, engine::Ease::Linear);
    controller->ChangeRotationInTime({0.0f, 0.0f, 2.0f}, 0.5f, false);
    Run(0.25f);
    // 15 of the tween's 30 frames have run. One frame changes the offset by 1/30, about 0.033, so
    // the tolerance of 0.02 would expose a tween that is a frame early or late.
    ExpectNear(vcam->followOffset, {1.5f, 2.5f, 3.5f}, 0.02f, "linear half way");
    Run(0.8f);
    EXPECT_FLOAT_EQ(vcam->fieldOfView, 70.0f);
    ExpectNear(vcam->followOffset, {2.0f, 3.0f, 4.0f}, 1e-5f, "offset");
    ExpectNear(vcam->trackedObjectOffset, {0.0f, 0.0f, 2.0f}, 1e-5f, "aim offset");
}

// Starting a field of view tween does not cancel the one before it. The first goes from 40 to 100
// in 1 s; the second starts at 0.5 s and is over at 0.7 s. At 0.75 s only the first still writes,
// and at 1.05 s it has left its own end value of 100.
TEST_F(CameraControllerTest, ANewerTweenRunsAlongsideAnOlderOne) {
    controller->ChangeFieldOfView(100.0f, 1.0f, false);
    Run(0.5f);
    controller->ChangeFieldOfView(20.0f, 0.2f, false);
    Run(0.25f);
    // The older tween is still running and sets its value after the newer one ended.
    EXPECT_GT(vcam->fieldOfView, 20.0f);
    Run(0.3f);
    EXPECT_FLOAT_EQ(vcam->fieldOfView, 100.0f);
}

// The "real" changes act on the rig's own transform, unlike the tweens above, which change offsets
// of the virtual camera. No follow target is set while they run, so the values given are read as a
// world pose.
TEST_F(CameraControllerTest, RealMovesAndTurnsAndTargetChanges) {
    controller->ChangeRealPos({1.0f, 2.0f, 3.0f}, 0.5f);
    controller->ChangeRealRot({0.0f, 90.0f, 0.0f}, 0.5f);
    Run(0.55f);
    ExpectNear(Rig().Position(), {1.0f, 2.0f, 3.0f}, 1e-4f, "moved");
    EXPECT_LT(engine::AngleBetween(Rig().Rotation(), engine::EulerToQuat({0.0f, 90.0f, 0.0f})), 0.01f);
    controller->ChangeTarget(&player->GetTransform());
    EXPECT_EQ(vcam->followTarget, &player->GetTransform());
}

// Three keys with flat tangents: 0 at the start, 1 half way, 0 at the end. A quarter of the way
// in, the curve is at about 0.5.
engine::AnimationCurve SwellAndFade() {
    return engine::AnimationCurve(
        {{0.0f, 0.0f, 0.0f, 0.0f}, {0.5f, 1.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f, 0.0f}});
}

TEST_F(CameraControllerTest, ASecondShakeKeepsTheNoiseUntilItsOwnEnd) {
    controller->shakeCurve = SwellAndFade();
    controller->Shaker(2.0f, 1.0f);
    Run(0.25f);
    // A strength of 2 times about 0.5 gives a gain near 1 at this point.
    EXPECT_GT(vcam->noiseAmplitudeGain, 0.5f) << "swelling";
    Run(0.25f);
    controller->Shaker(2.0f, 1.0f);
    Run(0.7f);  // past the end of the first shake
    // The second shake began at 0.5 s, so it is now 0.7 s old and still fading. The first one's
    // reset at 1 s must not have silenced it.
    EXPECT_GT(vcam->noiseAmplitudeGain, 0.1f);
    Run(0.35f);
    // The second shake is 1.05 s old here. The further half second below shows that no leftover
    // tween or reset raises the gain again.
    EXPECT_EQ(vcam->noiseAmplitudeGain, 0.0f);
    Run(0.5f);
    EXPECT_EQ(vcam->noiseAmplitudeGain, 0.0f);
}

TEST_F(CameraControllerTest, AShakeEndsAtZeroWhateverItsCurve) {
    // A curve that ends high leaves the tween's last value at the strength: the reset must win.
    controller->shakeCurve = engine::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
    controller->Shaker(3.0f, 0.5f);
    Run(0.3f);
    // At 0.3 s of 0.5 s the linear curve stands at 0.6, which times 3 gives 1.8.
    EXPECT_GT(vcam->noiseAmplitudeGain, 1.0f);
    Run(0.25f);
    EXPECT_EQ(vcam->noiseAmplitudeGain, 0.0f);
    Run(0.2f);
    EXPECT_EQ(vcam->noiseAmplitudeGain, 0.0f);
}

TEST_F(CameraControllerTest, WithoutACharacterTheOpeningMoveIsReportedAndNothingMoves) {
    world.Destroy(player->Object());
    world.Step(kCameraFrame);
    const Vec3 before = Rig().Position();
    controller->GameStartMovement();
    Run(2.0f);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "no character"));
    // Compared exactly, without a tolerance: the rig must not have been moved at all.
    EXPECT_EQ(Rig().Position(), before);
}

TEST_F(CameraControllerTest, WithoutAVirtualCameraEveryOperationIsReported) {
    engine::SceneObject& bare = world.CreateObject("Bare");
    CameraController& lonely = bare.AddComponent<CameraController>();
    world.Step(kCameraFrame);
    lonely.ChangeFieldOfView(10.0f, 1.0f, true);
    lonely.Shaker(1.0f, 1.0f);
    lonely.GameStartMovement();
    // Gives a tween started in spite of the missing virtual camera a full second to run and do
    // harm.
    Run(1.0f);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "no VirtualCamera"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "ChangeFieldOfView needs a VirtualCamera"));
}

struct ParseCase {
    const char* text;
    std::optional<Vec3> value;  // none: a format error
};

// Brackets and white space around a number are accepted, and whatever follows a third number and
// its comma is ignored, as in "1,2,3,4". A missing or empty part, trailing letters, a gap inside a
// number, hexadecimal, nan, inf and a value too large for a float such as 1e60 are format errors.
const std::vector<ParseCase>& ParseCases() {
    static const std::vector<ParseCase> cases = {
        {"(1.5, 2, -3)", Vec3(1.5f, 2.0f, -3.0f)},
        {"1.5,2,-3", Vec3(1.5f, 2.0f, -3.0f)},
        {"( 1.5 , 2 , -3 )", Vec3(1.5f, 2.0f, -3.0f)},
        {"1,2,3,4", Vec3(1.0f, 2.0f, 3.0f)},
        {"(1,2),3", Vec3(1.0f, 2.0f, 3.0f)},
        {"+1e2, -2.5E-1, .5", Vec3(100.0f, -0.25f, 0.5f)},
        {"\t7 ,\n8, 9 ", Vec3(7.0f, 8.0f, 9.0f)},
        {"1;2;3", std::nullopt},
        {"1,2", std::nullopt},
        {"", std::nullopt},
        {"1,,3", std::nullopt},
        {"1,two,3", std::nullopt},
        {"1,2,3x", std::nullopt},
        {"1 5,2,3", std::nullopt},
        {"1,2,1e60", std::nullopt},
        {"nan,2,3", std::nullopt},
        {"1,2,inf", std::nullopt},
        {"0x10,2,3", std::nullopt},
    };
    return cases;
}

void CheckParseTable(const std::string& context) {
    for (const ParseCase& c : ParseCases()) {
        if (c.value) {
            Vec3 parsed{0.0f};
            // A fatal assertion returns from this helper only, so after an unexpected throw the
            // remaining rows are not checked.
            ASSERT_NO_THROW(parsed = CameraController::Parse(c.text)) << context << ": " << c.text;
            EXPECT_EQ(parsed, *c.value) << context << ": " << c.text;
        } else {
            EXPECT_THROW(CameraController::Parse(c.text), std::invalid_argument) << context << ": " << c.text;
        }
    }
}

TEST(CameraControllerParseTest, ReadsThreeNumbersAndRejectsEverythingElse) {
    CheckParseTable("C locale");
}

// glibc keeps the locale search path from LOCPATH for good; that is not a leak of ours.
struct LocaleAllocations {
#if defined(__SANITIZE_ADDRESS__)
    __lsan::ScopedDisabler disabler;
#endif
};

// A German locale writes 1,5: made on the fly, since the machine may have only C locales.
class CommaLocale {
public:
    CommaLocale() {
        // Compiles the locale into the temporary folder, the place LOCPATH is pointed at below.
        // The outcome is judged only after setlocale, since both must succeed.
        const auto built = engine::CommandRunner::Run("localedef -i de_DE -f UTF-8 '" +
                                                      folder.Path().string() + "/de_DE.UTF-8' 2>&1");
        const char* previous = std::getenv("LOCPATH");
        if (previous != nullptr) {
            // Copied into a string before setenv, because changing the variable may invalidate the
            // pointer getenv returned.
            oldLocPath = previous;
        }
        ::setenv("LOCPATH", folder.Path().c_str(), 1);
        [[maybe_unused]] const LocaleAllocations untracked;
        const char* set = std::setlocale(LC_ALL, "de_DE.UTF-8");
        active = set != nullptr && built.status == 0;
        if (active) {
            // Changes the C++ global locale too, which streams take as their default, and keeps
            // the former one for the destructor.
            oldGlobal = std::locale::global(std::locale("de_DE.UTF-8"));
        }
    }
    ~CommaLocale() {
        [[maybe_unused]] const LocaleAllocations untracked;
        if (active) {
            std::locale::global(oldGlobal);
        }
        // Runs even when the set-up did not become active, since setlocale may have succeeded
        // although localedef reported a failure.
        std::setlocale(LC_ALL, "C");
        if (oldLocPath) {
            ::setenv("LOCPATH", oldLocPath->c_str(), 1);
        } else {
            ::unsetenv("LOCPATH");
        }
    }
    bool active = false;

private:
    // Destroyed after the destructor's body, so the compiled locale files are still there while
    // the locales are switched back.
    engine::TempDirectory folder;
    std::optional<std::string> oldLocPath;
    std::locale oldGlobal;
};

TEST(CameraControllerParseTest, ReadsAPointInACommaLocale) {
    CommaLocale german;
    if (!german.active) {
        GTEST_SKIP() << "no German locale can be made here (localedef and the de_DE source are needed)";
    }
    // The locale is live: the C library now reads "1.5" as 1.
    ASSERT_EQ(std::strtod("1.5", nullptr), 1.0);
    // Same texts and same expected values as in the C locale: "1.5" must still give 1.5 although
    // strtod now stops at the point.
    CheckParseTable("de_DE locale");
}

}  // namespace
}  // namespace stackfort::test
