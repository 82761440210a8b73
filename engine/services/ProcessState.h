#pragma once

namespace engine {

// Process-wide state (singletons, overrides, the current store, configuration) that a new
// process would not have. Each owner adds, next to its state, how to put it back as it is at
// start-up; tests reset all of it before each test, so that no test leaks state into the next.
class ProcessState {
public:
    using Reset = void (*)();

    // Returns true, so that an owner can add its reset in a namespace-scope initialiser. A reset
    // added twice runs once.
    static bool AddReset(Reset reset);
    // Runs every reset added, in the order they were added. Main thread only, with no world
    // alive.
    static void ResetAll();
};

}  // namespace engine
