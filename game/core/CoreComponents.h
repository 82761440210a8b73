#pragma once

namespace stackfort {

// Registers the run-state component and the GameState names for scene loading and dumps.
// Safe to call more than once.
class CoreRunComponents {
public:
    static void Register();
};

}  // namespace stackfort
