#pragma once
#include <gtest/gtest.h>

#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/audio/SilentBackend.h"
#include "engine/core/World.h"
#include "engine/services/LogCapture.h"
#include "engine/services/SettingsStore.h"
#include "tests/game/core/GameAssetRoot.h"

namespace stackfort::test {

// The shipped sounds, an empty settings store in memory, the silent sound recorder and no
// vibration device; the sound player's static state is emptied before and after.
class PresentationFixture : public ::testing::Test {
protected:
    PresentationFixture();
    void SetUp() override;
    void TearDown() override;

    // A new audio owner object; returns its source (null when the owner was a duplicate).
    engine::AudioSource* AddAudioOwner(const char* name = "Audio");
    static const std::vector<engine::SilentBackend::OneShot>& Played();
    static void ClearPlayed();

    engine::LogCapture log;
    engine::SettingsStore settings;
    GameAssetRoot assets;
    engine::World world;
};

}  // namespace stackfort::test
