/*
 * Prepares sound, vibration and settings so that presentation tests can observe them without any
 * device. Much of that state is static and outlives a single test, so it is reset before and after
 * each one.
 */
#include "tests/game/presentation/PresentationFixture.h"

#include <stdexcept>

#include "engine/audio/AudioSystem.h"
#include "engine/audio/Haptics.h"
#include "game/presentation/AudioManager.h"
#include "game/presentation/GameAudioSource.h"

namespace stackfort::test {

namespace {
// Dropping the clips and the source makes the next owner start from an empty sound player.
void ResetSoundPlayer() {
    AudioManager::audioClips.clear();
    AudioManager::audioSource = {};
}
}  // namespace

PresentationFixture::PresentationFixture() {
    assets.Link("Sounds");
}

void PresentationFixture::SetUp() {
    engine::SettingsStore::SetCurrent(&settings);
    engine::AudioSystem::Start(engine::AudioMode::Silent);
    engine::Haptics::SetDeviceEnabled(false);
    engine::Haptics::ClearRecord();
    ResetSoundPlayer();
}

void PresentationFixture::TearDown() {
    ResetSoundPlayer();
    engine::Haptics::ClearRecord();
    // The current store is a member of this fixture, so the pointer must be withdrawn before the
    // fixture is destroyed.
    engine::SettingsStore::SetCurrent(nullptr);
}

engine::AudioSource* PresentationFixture::AddAudioOwner(const char* name) {
    return world.CreateObject(name).AddComponent<GameAudioSource>().audioSource;
}

const std::vector<engine::SilentBackend::OneShot>& PresentationFixture::Played() {
    engine::SilentBackend* silent = engine::AudioSystem::Silent();
    // A missing backend throws instead of looking like an empty record, which a test expecting
    // silence would accept.
    if (silent == nullptr) {
        throw std::logic_error("the silent sound backend is not running");
    }
    return silent->Played();
}

void PresentationFixture::ClearPlayed() {
    if (engine::SilentBackend* silent = engine::AudioSystem::Silent()) {
        silent->ClearRecord();
    }
}

}  // namespace stackfort::test
