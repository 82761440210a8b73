#pragma once

namespace stackfort {

// Registers the screen components for scene loading. Safe to call more than once.
class UiComponents {
public:
    static void Register();
};

}  // namespace stackfort
