#pragma once

namespace stackfort {

// Registers the character's components for scenes and templates, with the names of their
// enumerations. Safe to call more than once.
class PlayerComponents {
public:
    static void Register();
};

}  // namespace stackfort
