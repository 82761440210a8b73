/*
 * Makes the presentation component types and the names of two enumerations known to the engine,
 * which has to happen before a scene that uses them is loaded.
 */
#include "game/presentation/PresentationComponents.h"

#include "engine/audio/HapticPattern.h"
#include "engine/core/TypeRegistry.h"
#include "game/presentation/AudioClipName.h"
#include "game/presentation/CameraController.h"
#include "game/presentation/GameAudioSource.h"
#include "game/presentation/OrvaneEvents.h"

namespace stackfort {

void PresentationComponents::Register() {
    engine::TypeRegistry& registry = engine::TypeRegistry::Instance();
    registry.Register<CameraController>();
    registry.Register<GameAudioSource>();
    registry.Register<OrvaneEvents>();
    RegisterAudioClipNames();
    engine::RegisterHapticPatternNames();
}

}  // namespace stackfort
