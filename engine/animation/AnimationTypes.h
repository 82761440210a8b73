#pragma once

namespace engine {

// Registers the animation components with the TypeRegistry.
class AnimationTypes {
public:
    static void Register();
};

}  // namespace engine
