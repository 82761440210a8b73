#pragma once

namespace engine {
class World;
}

namespace stackfort {

// How a screen closes the level: the transition overlay covers the screen, and after the wait
// the active scene loads again from its set-up with the saved world.
class SceneReload {
public:
    // Starts the covering move of the scene's transition overlay, when there is one.
    static void CoverScreen();
    // Loads the active scene again by its build index.
    static void ReloadActiveScene(engine::World& world);
};

}  // namespace stackfort
