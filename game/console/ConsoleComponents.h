#pragma once

namespace stackfort {

// Registers the developer console for scene loading. Safe to call more than once.
class ConsoleComponents {
public:
    static void Register();
};

}  // namespace stackfort
