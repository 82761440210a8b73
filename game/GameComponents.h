#pragma once

namespace stackfort {

// Registers every component class of the game with the engine's type registry, so scenes
// and templates can author them. Safe to call more than once.
class GameComponents {
public:
    static void Register();
};

}  // namespace stackfort
