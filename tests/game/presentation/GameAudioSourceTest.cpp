/*
 * Checks that one audio owner object stays in charge of the game's sound across scene loads. The
 * first test adds an owner directly and looks at what it set up; the second loads a scene that
 * contains one, reloads it, and uses changed state as markers to tell the surviving owner from a
 * fresh one.
 */
#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "engine/core/WeakRef.h"
#include "engine/resources/SceneManager.h"
#include "game/presentation/AudioManager.h"
#include "game/presentation/GameAudioSource.h"
#include "tests/game/presentation/PresentationFixture.h"

namespace stackfort::test {
namespace {

constexpr double kAudioFrame = 1.0 / 60.0;

class GameAudioSourceTest : public PresentationFixture {
protected:
    // Counts over all objects of the world, so a second source is found wherever it sits.
    int AudioSourcesInWorld() const {
        int count = 0;
        for (const engine::SceneObject* object : world.AllObjects()) {
            count += static_cast<int>(object->GetComponents<engine::AudioSource>().size());
        }
        return count;
    }
};

TEST_F(GameAudioSourceTest, TheFirstOwnerSurvivesLoadsAndSetsUpTheSoundPlayer) {
    engine::AudioSource* source = AddAudioOwner();
    ASSERT_NE(source, nullptr);
    ASSERT_NE(GameAudioSource::instance, nullptr);
    EXPECT_EQ(&GameAudioSource::instance->Object(), world.Find("Audio"));
    EXPECT_TRUE(world.Find("Audio")->SurvivesSceneLoads());
    EXPECT_EQ(source->GetComponent<GameAudioSource>(), GameAudioSource::instance);
    EXPECT_EQ(AudioManager::audioSource.Get(), source);
    EXPECT_EQ(AudioManager::audioClips.size(), 5u);
}

TEST_F(GameAudioSourceTest, AReloadMakesNoSecondSourceAndLoadsNoClipsAgain) {
    // The scene lists only GameAudioSource for its object, so the AudioSource expected below has
    // to come from that component.
    assets.Write(
        "Scenes/Run.json",
        R"({"name": "Run", "objects": [{"name": "Audio", "components": [{"type": "GameAudioSource"}]}]})");
    engine::SceneManager& scenes = engine::SceneManager::Of(world);
    ASSERT_TRUE(scenes.LoadScene("Scenes/Run"));
    world.Step(kAudioFrame);
    ASSERT_NE(GameAudioSource::instance, nullptr);
    // A weak reference turns false once its source is destroyed, which tells survival apart from
    // replacement by a new source.
    const engine::WeakRef<engine::AudioSource> source(AudioManager::audioSource.Get());
    ASSERT_TRUE(source);
    source->SetPitch(1.3f);
    // A marker: a second set-up would put the clip back.
    AudioManager::audioClips.erase(AudioClipName::Hit);

    ASSERT_TRUE(scenes.ReloadActive());
    world.Step(kAudioFrame);

    EXPECT_TRUE(source) << "the owner must survive the reload";
    EXPECT_EQ(AudioManager::audioSource.Get(), source.Get());
    EXPECT_EQ(AudioSourcesInWorld(), 1);
    EXPECT_EQ(AudioManager::audioClips.count(AudioClipName::Hit), 0u) << "the clips were loaded again";
    EXPECT_FLOAT_EQ(source->Pitch(), 1.3f) << "the pitch belongs to the one source and survives reloads";
    int owners = 0;
    // The reload creates the scene's "Audio" object again. After one frame only the surviving one
    // may remain among the roots.
    for (std::size_t i = 0; i < world.RootCount(); ++i) {
        owners += world.Root(i).Name() == "Audio" ? 1 : 0;
    }
    EXPECT_EQ(owners, 1) << "the reloaded scene's copy must destroy itself";
}

}  // namespace
}  // namespace stackfort::test
