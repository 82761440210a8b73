/*
 * Holds the two steps of a reload apart so that the caller can wait between them: cover first,
 * then load, which hides the change of scene.
 */
#include "game/ui/SceneReload.h"

#include "engine/core/World.h"
#include "engine/resources/SceneManager.h"
#include "game/ui/SceneLoadLayer.h"

namespace stackfort {

void SceneReload::CoverScreen() {
    if (SceneLoadLayer::instance != nullptr) {
        SceneLoadLayer::instance->PlaySceneLoadAnimation(false);
    }
}

void SceneReload::ReloadActiveScene(engine::World& world) {
    engine::SceneManager& scenes = engine::SceneManager::Of(world);
    scenes.LoadScene(scenes.ActiveSceneIndex());
}

}  // namespace stackfort
