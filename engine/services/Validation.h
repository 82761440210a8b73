#pragma once
#include <string_view>

namespace engine {

// Consistency checks of the engine's own bookkeeping (the world's live and pending lists, the
// physics slot tables), run after each step when switched on. Off by default: they walk whole
// tables. Tests switch them on, so every test that drives a world also checks its tables.
class Validation {
public:
    static void SetEnabled(bool enabled);
    static bool Enabled();

    // What happens to a broken invariant; by default Assertion::Fail. `problem` names the table
    // and what is wrong with it.
    using FailureHandler = void (*)(std::string_view problem);
    // nullptr goes back to the default.
    static void SetFailureHandler(FailureHandler handler);

    // Does nothing for an empty `problem` (the tables are consistent).
    static void Report(std::string_view problem);
};

}  // namespace engine
