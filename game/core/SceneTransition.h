#pragma once

namespace stackfort {

// The screen cover that hides scene changes, as the run state sees it. The overlay in the ui
// folder implements it and publishes itself, so the run state can uncover the screen without
// depending on the screens above it.
class SceneTransition {
public:
    // The scene's overlay, or none.
    static SceneTransition* current;

    virtual ~SceneTransition() = default;
    // true: uncover a scene that has just started; false: cover the screen before a change.
    virtual void PlaySceneLoadAnimation(bool isStart) = 0;
};

}  // namespace stackfort
