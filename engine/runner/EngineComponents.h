#pragma once

namespace engine {

// Registers every component class the engine ships (physics, sound, animation, camera,
// particles, rendering and UI) with the TypeRegistry, so scenes and templates can author them.
// Safe to call more than once.
class EngineComponents {
public:
    static void Register();
};

}  // namespace engine
