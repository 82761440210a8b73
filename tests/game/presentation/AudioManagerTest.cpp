/*
 * Checks AudioManager's static functions against the audio source that AddAudioOwner returns and
 * the sounds the fixture reports through Played(). The pitch sits on the source: PitchIncrease
 * raises it by 0.05 within a range, Play uses the pitch reached so far and PitchReset returns it
 * to 1. The volume follows the soundLevel setting. The later tests take away a clip, the source or
 * a table entry and check what still works.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "game/presentation/AudioManager.h"
#include "tests/game/presentation/PresentationFixture.h"

namespace stackfort::test {
namespace {

class AudioManagerTest : public PresentationFixture {};

struct PitchCase {
    float start;
    bool isStack;
    float expected;
};

TEST_F(AudioManagerTest, PitchIncreaseStepsByAFiftiethAndClampsToItsRange) {
    engine::AudioSource* source = AddAudioOwner();
    ASSERT_NE(source, nullptr);
    // For a payment 1.48 + 0.05 is cut to 1.5, and 2.0 falls back to 1.5 as well; collecting may
    // climb to 2.5. 0.5 + 0.05 is lifted to the floor of 1.
    const PitchCase cases[] = {
        {1.0f, false, 1.05f}, {1.48f, false, 1.5f}, {2.0f, false, 1.5f}, {1.0f, true, 1.05f},
        {2.48f, true, 2.5f},  {2.5f, true, 2.5f},   {0.5f, true, 1.0f},
    };
    for (const PitchCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.start) + (c.isStack ? " collect" : " pay"));
        source->SetPitch(c.start);
        AudioManager::PitchIncrease(c.isStack);
        EXPECT_FLOAT_EQ(source->Pitch(), c.expected);
    }
}

TEST_F(AudioManagerTest, FortyCollectsReachTheTopAndTheNextPaymentFallsBackToItsCeiling) {
    engine::AudioSource* source = AddAudioOwner();
    settings.SetInt("soundLevel", 1);
    // From 1.0 the top of 2.5 is about 30 steps of 0.05 away, so the remaining calls have to hold
    // it there. Playing before raising makes entry 0 sound at 1.0 and entry 1 at 1.05.
    for (int i = 0; i < 40; ++i) {
        AudioManager::Play(AudioClipName::Collect);
        AudioManager::PitchIncrease(true);
    }
    EXPECT_FLOAT_EQ(source->Pitch(), 2.5f);
    ASSERT_EQ(Played().size(), 40u);
    EXPECT_FLOAT_EQ(Played()[1].pitch, 1.05f) << "each collect plays at the pitch reached so far";

    AudioManager::PitchIncrease(false);
    AudioManager::Play(AudioClipName::Drop);
    EXPECT_FLOAT_EQ(Played().back().pitch, 1.5f);

    AudioManager::PitchReset();
    EXPECT_FLOAT_EQ(source->Pitch(), 1.0f);
}

TEST_F(AudioManagerTest, EveryNamePlaysItsOwnClip) {
    AddAudioOwner();
    settings.SetInt("soundLevel", 1);
    for (AudioClipName name : kAllAudioClipNames) {
        AudioManager::Play(name);
    }
    std::vector<std::string> clips;
    for (const auto& shot : Played()) {
        clips.push_back(shot.clip);
    }
    // Compared in order, so kAllAudioClipNames has to list the names in this sequence.
    EXPECT_EQ(clips, (std::vector<std::string>{"Sounds/bonus", "Sounds/collect", "Sounds/collectAlternative",
                                               "Sounds/drop", "Sounds/hit"}));
}

struct VolumeCase {
    std::optional<int> soundLevel;  // none: the key is absent
    float gain;
    bool warns;
};

TEST_F(AudioManagerTest, TheSoundSettingIsTheVolumeOfEverySound) {
    AddAudioOwner();
    // An absent key counts as 0. Values other than 0 and 1 are warned about and pulled to the
    // nearer end: 5 plays at 1 and -2 at 0.
    const VolumeCase cases[] = {
        {1, 1.0f, false}, {0, 0.0f, false}, {std::nullopt, 0.0f, false}, {5, 1.0f, true}, {-2, 0.0f, true},
    };
    for (const VolumeCase& c : cases) {
        SCOPED_TRACE(c.soundLevel ? std::to_string(*c.soundLevel) : "absent");
        settings.DeleteAll();
        if (c.soundLevel) {
            settings.SetInt("soundLevel", *c.soundLevel);
        }
        ClearPlayed();
        AudioManager::Play(AudioClipName::Hit);
        // A gain of 0 still gives a recorded sound; muting does not skip the call.
        ASSERT_EQ(Played().size(), 1u);
        EXPECT_EQ(Played()[0].clip, "Sounds/hit");
        EXPECT_FLOAT_EQ(Played()[0].gain, c.gain);
        if (c.warns) {
            EXPECT_TRUE(
                log.Contains(engine::LogLevel::Warning,
                             "sound setting " + std::to_string(*c.soundLevel) + " is neither 0 nor 1"));
        }
    }
}

TEST_F(AudioManagerTest, AMissingClipIsReportedWithItsPathAndOnlyThatSoundIsSilent) {
    GameAssetRoot partial;
    for (const char* file : {"bonus.wav", "collect.wav", "collectAlternative.wav", "drop.wav"}) {
        partial.Link(std::string("Sounds/") + file);
    }
    // The file exists but cannot be read as a sound. The folder has to be ready before
    // AddAudioOwner, after which the error is already in the log.
    partial.Write("Sounds/hit.wav", "not a wave file");
    settings.SetInt("soundLevel", 1);
    AddAudioOwner();

    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "the Hit sound (Sounds/hit) stays silent"));
    EXPECT_EQ(AudioManager::audioClips.count(AudioClipName::Hit), 0u);
    AudioManager::Play(AudioClipName::Hit);
    EXPECT_TRUE(Played().empty());
    AudioManager::Play(AudioClipName::Bonus);
    ASSERT_EQ(Played().size(), 1u);
    EXPECT_EQ(Played()[0].clip, "Sounds/bonus");
}

TEST_F(AudioManagerTest, OnceTheOwnerIsGoneSoundsAreSkippedWithOneWarning) {
    settings.SetInt("soundLevel", 1);
    AddAudioOwner();
    world.Destroy(*world.Find("Audio"));
    // The step lets the destruction take effect before the handle is checked.
    world.Step(1.0 / 60.0);
    ASSERT_EQ(AudioManager::audioSource.Get(), nullptr);

    AudioManager::Play(AudioClipName::Bonus);
    AudioManager::Play(AudioClipName::Drop);
    AudioManager::PitchIncrease(true);
    AudioManager::PitchReset();
    EXPECT_TRUE(Played().empty());
    int warnings = 0;
    for (const auto& line : log.Lines()) {
        warnings += line.text.find("no audio source") != std::string::npos ? 1 : 0;
    }
    // Four calls met the missing source, yet the warning is given once.
    EXPECT_EQ(warnings, 1);
}

TEST_F(AudioManagerTest, ClearSoundRefillsTheTableOnTheSameSource) {
    engine::AudioSource* source = AddAudioOwner();
    AudioManager::audioClips.erase(AudioClipName::Drop);
    // One entry is gone, so a count of five shows that the table was filled again.
    AudioManager::ClearSound();
    EXPECT_EQ(AudioManager::audioClips.size(), 5u);
    EXPECT_EQ(AudioManager::audioSource.Get(), source);
}

}  // namespace
}  // namespace stackfort::test
