#pragma once

namespace stackfort {

// Registers the core components (boot settings, event hub, run state) and the GameState names
// for scene loading and dumps. Safe to call more than once.
class CoreComponents {
public:
    static void Register();
};

}  // namespace stackfort
