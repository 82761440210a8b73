#pragma once
#include "engine/core/Component.h"
#include "engine/core/TypeBuilderFwd.h"

namespace engine {
class AudioSource;
}

namespace stackfort {

// Owns the game's one audio source: the first one created survives scene loads, adds the
// source to its object and sets up the sound player; a later copy (from a reloaded scene)
// destroys its own object, so the clips are loaded once per launch.
class GameAudioSource : public engine::ComponentOf<GameAudioSource> {
public:
    static constexpr const char* kTypeName = "GameAudioSource";
    static void Describe(engine::TypeBuilder<GameAudioSource>& t);

    // Added at set-up, not authored.
    engine::AudioSource* audioSource = nullptr;

    // The surviving owner, or null.
    static GameAudioSource* instance;

    void OnCreate() override;
    void OnDestroy() override;
};

}  // namespace stackfort
