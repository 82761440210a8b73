/*
 * Keeps one audio owner alive across scene loads and passes its source on to the sound player.
 */
#include "game/presentation/GameAudioSource.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "game/presentation/AudioManager.h"

namespace stackfort {

GameAudioSource* GameAudioSource::instance = nullptr;

void GameAudioSource::Describe(engine::TypeBuilder<GameAudioSource>& t) {
    t.ReadOnly<engine::AudioSource*>("audioSource", [](const GameAudioSource& g) { return g.audioSource; });
}

void GameAudioSource::OnCreate() {
    if (instance != nullptr && instance != this) {
        // A duplicate returns here, before it could add a second source or initialize the player
        // again.
        Object().GetWorld()->Destroy(Object());
        return;
    }
    instance = this;
    Object().GetWorld()->KeepAcrossLoads(Object());
    audioSource = &Object().AddComponent<engine::AudioSource>();
    AudioManager::Initialize(*audioSource);
}

void GameAudioSource::OnDestroy() {
    // The destruction of a duplicate must not clear the pointer to the surviving owner.
    if (instance == this) {
        instance = nullptr;
    }
}

}  // namespace stackfort
