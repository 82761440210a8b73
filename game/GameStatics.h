#pragma once

namespace stackfort {

// Every static the game keeps (the singletons' instances, the interfaces published across
// folders, the run's save data and state, the event hub's events, the shared sound player),
// listed in one place so that each goes back to its start-up value together; a test checks
// that every static data member under game/ is here.
class GameStatics {
public:
    GameStatics() = delete;

    // Back to the values a new process starts with. Main thread only, with no world alive.
    static void Clear();
};

}  // namespace stackfort
