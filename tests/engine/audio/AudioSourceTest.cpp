/*
 * Tests AudioSource against the silent backend, which records each one-shot instead of sounding
 * it. A call to PlayOneShot checks pitch, volume and scale, works out the gain and passes clip,
 * gain, pitch and world time to the backend, where Played() shows them. The audio system is shared
 * by the process: it has to be started before a source plays and is shut down after each test that
 * starts it. The last test covers the authored fields through the type registry.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/AudioTypes.h"
#include "engine/audio/SilentBackend.h"
#include "engine/core/FieldLoadContext.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/services/LogCapture.h"

namespace engine {
namespace {

// Audio fields hold no references; a loader context is needed only to call the codecs.
class PlainValues : public FieldLoadContext {
public:
    // Answers at once with null, which is enough because the fields loaded here are plain numbers.
    void ResolveObject(std::string_view, std::function<void(SceneObject*)> assign) override {
        assign(nullptr);
    }
    const SceneObject* LoadTemplate(std::string_view) override { throw FieldError("no templates here"); }
};

// The tests identify a clip by its name; the sample data is just 64 zero bytes.
AudioClip Clip(const char* name) {
    return AudioClip(name, 1, 22050, 16, std::vector<std::uint8_t>(64, 0));
}

class AudioSourceOnSilence : public ::testing::Test {
protected:
    void SetUp() override {
        AudioSystem::Start(AudioMode::Silent);
        recorder_ = AudioSystem::Silent();
        // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests can use
        // recorder_ without checking it.
        ASSERT_NE(recorder_, nullptr);
        source_ = &world_.CreateObject("Speaker").AddComponent<AudioSource>();
    }
    // Runs before the fixture's members are destroyed, so the world and the clips are still alive
    // while audio shuts down.
    void TearDown() override { AudioSystem::Shutdown(); }

    World world_;
    SilentBackend* recorder_ = nullptr;
    AudioSource* source_ = nullptr;
    AudioClip hit_ = Clip("Sounds/hit");
    AudioClip bonus_ = Clip("Sounds/bonus");
};

TEST_F(AudioSourceOnSilence, OneShotsOverlapWithGainVolumeTimesScale) {
    struct Case {
        float volume;
        float scale;
        float gain;
    };
    // Volume is limited to the range 0 to 1 before it is multiplied: volume 2 with scale 0.5 gives
    // 0.5, not 1. Negative volume or scale gives gain 0, and such a call still counts as played.
    const Case cases[] = {{1.0f, 1.0f, 1.0f},  {0.5f, 0.5f, 0.25f}, {0.8f, 0.0f, 0.0f},
                          {1.0f, -1.0f, 0.0f}, {2.0f, 0.5f, 0.5f},  {-1.0f, 1.0f, 0.0f}};
    for (const auto& c : cases) {
        source_->volume = c.volume;
        source_->PlayOneShot(hit_, c.scale);
    }
    // Every call is its own voice: none replaces another.
    ASSERT_EQ(recorder_->Played().size(), std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(recorder_->Played()[i].clip, "Sounds/hit");
        EXPECT_FLOAT_EQ(recorder_->Played()[i].gain, cases[i].gain);
    }
}

TEST_F(AudioSourceOnSilence, PitchAppliesToOneShotsStartedAfterTheChange) {
    source_->PlayOneShot(hit_, 1.0f);
    source_->SetPitch(1.5f);
    source_->PlayOneShot(bonus_, 1.0f);
    source_->PlayOneShot(hit_, 1.0f);
    source_->SetPitch(1.0f);
    const auto& played = recorder_->Played();
    ASSERT_EQ(played.size(), 3u);
    EXPECT_FLOAT_EQ(played[0].pitch, 1.0f);
    EXPECT_FLOAT_EQ(played[1].pitch, 1.5f);
    EXPECT_EQ(played[1].clip, "Sounds/bonus");
    // Pitch is copied when the shot starts, so setting it back to 1 afterwards does not alter the
    // voices already recorded.
    EXPECT_FLOAT_EQ(played[2].pitch, 1.5f);
    EXPECT_FLOAT_EQ(source_->Pitch(), 1.0f);
}

TEST_F(AudioSourceOnSilence, RecordsTheWorldTime) {
    world_.Step(0.25);
    source_->PlayOneShot(hit_, 1.0f);
    world_.Step(0.5);
    source_->PlayOneShot(hit_, 1.0f);
    const auto& played = recorder_->Played();
    ASSERT_EQ(played.size(), 2u);
    // Times are compared as a difference, which leaves out whatever the clock read at the first
    // shot.
    EXPECT_NEAR(played[1].time - played[0].time, 0.5, 1e-6);
    EXPECT_NEAR(played[1].time, world_.GetClock().TimeSinceStart(), 1e-9);
}

TEST_F(AudioSourceOnSilence, BadValuesAreRefusedWithAWarning) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    for (float bad : {0.0f, -1.0f, nan, inf}) {
        SCOPED_TRACE(bad);
        LogCapture log;
        // Set to a good value first, so the check below shows that the refused one left it
        // unchanged instead of resetting it to some default.
        source_->SetPitch(1.25f);
        source_->SetPitch(bad);
        EXPECT_FLOAT_EQ(source_->Pitch(), 1.25f);
        EXPECT_TRUE(log.Contains(LogLevel::Warning, "\"Speaker\": pitch"));
    }
    struct Case {
        const char* label;
        float pitch;
        float volume;
        float scale;
        const char* warning;
    };
    const Case cases[] = {
        {"scale NaN", 1.0f, 1.0f, nan, "volume scale"},
        {"authored pitch 0", 0.0f, 1.0f, 1.0f, "pitch"},
        {"authored volume NaN", 1.0f, nan, 1.0f, "volume"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        LogCapture log;
        // Writes the fields directly, as loading authored data can, and so gets past the check in
        // SetPitch. PlayOneShot has to catch these values itself.
        source_->pitch = c.pitch;
        source_->volume = c.volume;
        source_->PlayOneShot(hit_, c.scale);
        EXPECT_TRUE(log.Contains(LogLevel::Warning, c.warning));
    }
    // A bad value drops the whole shot; nothing is played with a substitute value.
    EXPECT_TRUE(recorder_->Played().empty());
}

TEST(AudioSystem, SaysOnceThatItIsSilent) {
    // Opened before Start, so the capture covers both the start and the three shots, whichever of
    // them logs the line.
    LogCapture log;
    AudioSystem::Start(AudioMode::Silent);
    World world;
    auto& source = world.CreateObject("S").AddComponent<AudioSource>();
    const AudioClip clip = Clip("c");
    for (int i = 0; i < 3; ++i) {
        source.PlayOneShot(clip, 1.0f);
    }
    int silentLines = 0;
    for (const auto& line : log.Lines()) {
        silentLines += line.text.find("silent") != std::string::npos ? 1 : 0;
    }
    EXPECT_EQ(silentLines, 1);
    EXPECT_EQ(AudioSystem::Backend().Name(), "silent");
    AudioSystem::Shutdown();
}

TEST(AudioTypes, RegistersAudioSourceWithAuthoredFields) {
    AudioTypes::Register();
    // Registering a second time must do no harm, since several tests register the same types in
    // one process.
    AudioTypes::Register();
    const TypeInfo* info = TypeRegistry::Instance().Find("AudioSource");
    ASSERT_NE(info, nullptr);
    auto component = info->create();
    auto& source = static_cast<AudioSource&>(*component);
    PlainValues context;
    // Goes through the field's own load function, as a loader would, and reads the result back
    // through the source's accessors.
    info->FindField("pitch")->load(source, Json(1.75), context);
    info->FindField("volume")->load(source, Json(0.5), context);
    EXPECT_FLOAT_EQ(source.Pitch(), 1.75f);
    EXPECT_FLOAT_EQ(source.Volume(), 0.5f);
    // A clone has to carry the authored values; one is read through its accessor, the other
    // through the field's save function.
    const auto copy = source.Clone();
    EXPECT_FLOAT_EQ(static_cast<AudioSource&>(*copy).Pitch(), 1.75f);
    EXPECT_EQ(info->FindField("volume")->save(*copy), Json(0.5));
}

}  // namespace
}  // namespace engine
