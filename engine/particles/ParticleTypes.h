#pragma once

namespace engine {

// Registers the particle and trail components (and their enumeration names) with the
// TypeRegistry; safe to call more than once.
class ParticleTypes {
public:
    static void Register();
};

}  // namespace engine
