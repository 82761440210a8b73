#pragma once

namespace stackfort {

// Registers the component classes of the defence with the engine's type registry, so scenes and
// templates can author them. Safe to call more than once.
class DefenceComponents {
public:
    static void Register();
};

}  // namespace stackfort
