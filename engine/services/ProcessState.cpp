#include "engine/services/ProcessState.h"

#include <algorithm>
#include <mutex>
#include <vector>

namespace engine {

namespace {

struct Resets {
    std::mutex mutex;
    std::vector<ProcessState::Reset> list;
};

// Built on first use: owners add their resets from static initialisers in any order.
Resets& Registered() {
    static Resets resets;
    return resets;
}

}  // namespace

bool ProcessState::AddReset(Reset reset) {
    Resets& resets = Registered();
    std::lock_guard lock(resets.mutex);
    if (std::find(resets.list.begin(), resets.list.end(), reset) == resets.list.end()) {
        resets.list.push_back(reset);
    }
    return true;
}

void ProcessState::ResetAll() {
    std::vector<Reset> list;
    {
        Resets& resets = Registered();
        std::lock_guard lock(resets.mutex);
        list = resets.list;
    }
    for (const Reset reset : list) {
        reset();
    }
}

}  // namespace engine
