/*
 * Hides or reveals the scene by scaling one image. OnCreate publishes the layer both as its own
 * instance and as SceneTransition::current, so callers can use the concrete type or the interface.
 * Every animation goes through transition_, which holds the one tween that may be running.
 */
#include "game/ui/SceneLoadLayer.h"

#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/services/Log.h"
#include "engine/tween/TweenManager.h"

namespace stackfort {

SceneLoadLayer* SceneLoadLayer::instance = nullptr;

void SceneLoadLayer::Describe(engine::TypeBuilder<SceneLoadLayer>& t) {
    t.ReadOnly<engine::SceneObject*>("img_sceneLoad",
                                     [](const SceneLoadLayer& s) { return s.img_sceneLoad; });
}

void SceneLoadLayer::OnCreate() {
    instance = this;
    SceneTransition::current = this;
    if (Object().ChildCount() == 0) {
        engine::Log::Error("SceneLoadLayer on \"" + Object().Path() +
                           "\" has no child: its first child must be the transition image");
        // The layer stays registered without an image, and PlaySceneLoadAnimation then returns
        // without doing anything.
        return;
    }
    img_sceneLoad = &Object().Child(0);
}

void SceneLoadLayer::OnDestroy() {
    // The tween writes to the image's transform, so it is stopped before the layer goes away.
    transition_.Kill();
    if (instance == this) {
        instance = nullptr;
    }
    if (SceneTransition::current == this) {
        SceneTransition::current = nullptr;
    }
}

void SceneLoadLayer::PlaySceneLoadAnimation(bool isStart) {
    if (img_sceneLoad == nullptr) {
        return;
    }
    engine::Transform& image = img_sceneLoad->GetTransform();
    engine::TweenManager& tweens = engine::TweenManager::For(*Object().GetWorld());
    transition_.Kill();
    if (isStart) {
        image.SetLocalScale({kCoverScale, kCoverScale, 0.0f});
        transition_ = tweens.Scale(image, 0.0f, kDuration);
    } else {
        // No starting scale is set here, so covering the screen while an uncovering move is still
        // under way does not make the image jump.
        transition_ = tweens.Scale(image, kCoverScale, kDuration);
    }
}

}  // namespace stackfort
