/*
 * Steps a scene at a fixed 1/60 s and checks at chosen moments how often a sound was played and
 * what the HUD shows. SetUp writes a script with one tap and starts a session on the silent audio
 * backend, whose record of one-shots is counted. The test's calls to Run add up, so its checks
 * fall after 27, 33, 57 and 177 frames.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "app/GameIdentity.h"
#include "engine/animation/AnimationPlayer.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/SilentBackend.h"
#include "engine/core/World.h"
#include "engine/runner/EngineComponents.h"
#include "engine/runner/RunSession.h"
#include "engine/services/DataDirectory.h"
#include "engine/services/Log.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "samples/SampleAssets.h"
#include "samples/SampleComponents.h"
#include "samples/demo/DemoChime.h"
#include "tests/support/TempDirectory.h"
#include "tests/support/TextFile.h"

namespace engine {
namespace {

// The shipped platform sample, headless: the animated model's event and the button both play
// the one-shot sound, and the world label's gauge fills.
class PlatformSampleSceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetEcho(false);
        EngineComponents::Register();
        samples::SampleComponents::Register();
        samples::SampleAssets::Install();
        // The options carry only the script's path, so the file is written before the session
        // starts.
        TextFile::Write(temp.Path() / "script.jsonl", R"({"t": 0.8, "tap": "HUD/ChimeButton"})");
        RunOptions options;
        options.scene = "Scenes/PlatformSample";
        options.assetsDir = STACKFORT_SOURCE_DIR "/assets";
        options.seed = 3;
        options.dataDir = (temp.Path() / "data").string();
        options.inputScript = (temp.Path() / "script.jsonl").string();
        session = std::make_unique<RunSession>(options, stackfort::GameIdentity());
        // A true result means the start failed. The fatal check then skips the test body, but
        // TearDown still runs.
        ASSERT_FALSE(session->Start(AudioMode::Silent, false));
    }
    void TearDown() override {
        // The session goes first, while the log and the data directory override it ran with are
        // still in place.
        session.reset();
        Log::CloseFile();
        Log::SetEcho(true);
        DataDirectory::ClearOverride();
    }
    void Run(int frames) {
        for (int frame = 0; frame < frames; ++frame) {
            session->BeginFrame();
            // Fed between BeginFrame and Step, so that a tap that has come due is there for this
            // frame's step.
            session->FeedScript(1.0 / 60.0);
            session->Step(1.0 / 60.0);
        }
    }
    static int BonusSounds() {
        const auto& played = AudioSystem::Silent()->Played();
        return static_cast<int>(
            std::count_if(played.begin(), played.end(),
                          [](const SilentBackend::OneShot& s) { return s.clip == "Sounds/bonus"; }));
    }

    TempDirectory temp;
    std::unique_ptr<RunSession> session;
};

TEST_F(PlatformSampleSceneTest, TheAnimationEventAndTheButtonPlayTheSoundAndTheGaugeFills) {
    // BonusSounds dereferences this pointer without a check of its own.
    ASSERT_NE(AudioSystem::Silent(), nullptr);
    // Sounds played while the session started must not count.
    AudioSystem::Silent()->ClearRecord();
    World& world = session->GetWorld();
    SceneObject* hero = world.Find("Hero");
    SceneObject* counter = world.Find("HUD/Chimes");
    SceneObject* gauge = world.Find("Tower/Label/Bar/Fill");
    ASSERT_TRUE(hero != nullptr && counter != nullptr && gauge != nullptr);
    auto* chime = hero->GetComponent<samples::DemoChime>();
    auto* animation = hero->GetComponent<AnimationPlayer>();
    ASSERT_TRUE(chime != nullptr && animation != nullptr);

    Run(27);  // 0.45 s: before the event at 0.5 s
    EXPECT_EQ(animation->CurrentState(), "Bob");
    EXPECT_EQ(chime->Chimes(), 0);
    // 27 + 6 = 33 frames, and 33 / 60 = 0.55 s. Checking three frames to either side of the event
    // keeps rounding of the time step from deciding the result.
    Run(6);  // 0.55 s
    EXPECT_EQ(chime->Chimes(), 1);
    EXPECT_EQ(BonusSounds(), 1);
    Run(24);  // 0.95 s: the tap at 0.8 s
    EXPECT_EQ(chime->Chimes(), 2);
    EXPECT_EQ(BonusSounds(), 2);
    const auto* text = counter->GetComponent<Text>();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->GetText(), "CHIMES 2");
    // 57 + 120 = 177 frames. The script holds a single tap, so the third chime can only come from
    // the animation.
    Run(120);  // 2.95 s: the loop's second event at 2.5 s
    EXPECT_EQ(chime->Chimes(), 3);
    const auto* image = gauge->GetComponent<Image>();
    ASSERT_NE(image, nullptr);
    const float fill = image->FillAmount();
    // Strictly between the ends: an untouched empty gauge and a full one both fail.
    EXPECT_GT(fill, 0.0f);
    EXPECT_LT(fill, 1.0f);
}

}  // namespace
}  // namespace engine
