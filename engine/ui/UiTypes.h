#pragma once

namespace engine {

// Registers the UI components and the names of their enumerations with the TypeRegistry
// (safe to call more than once).
class UiTypes {
public:
    static void Register();
};

}  // namespace engine
