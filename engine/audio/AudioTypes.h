#pragma once

namespace engine {

// Registers AudioSource and its fields with the TypeRegistry, and the haptic pattern names
// with EnumNames. Safe to call more than once.
class AudioTypes {
public:
    static void Register();
};

}  // namespace engine
