#pragma once
#include "engine/core/Component.h"
#include "engine/core/TypeBuilderFwd.h"
#include "engine/tween/TweenHandle.h"
#include "game/core/SceneTransition.h"

namespace engine {
class SceneObject;
}

namespace stackfort {

// The game scene's transition overlay: its first child is a full-screen image that covers the
// screen at scale 75 and is not seen at scale 0. It uncovers when the scene starts and covers
// before a reload.
class SceneLoadLayer : public engine::ComponentOf<SceneLoadLayer>, public SceneTransition {
public:
    static constexpr const char* kTypeName = "SceneLoadLayer";
    static void Describe(engine::TypeBuilder<SceneLoadLayer>& t);
    static SceneLoadLayer* instance;

    static constexpr float kCoverScale = 75.0f;
    static constexpr float kDuration = 1.0f;

    // The transition image, found at creation as the first child.
    engine::SceneObject* img_sceneLoad = nullptr;

    // true: jump to covering (75, 75, 0) and shrink to 0 over 1 s; false: grow to 75 over 1 s.
    // Each call replaces a transition still running. Default easing.
    void PlaySceneLoadAnimation(bool isStart) override;

    void OnCreate() override;
    void OnDestroy() override;

private:
    engine::TweenHandle transition_;
};

}  // namespace stackfort
