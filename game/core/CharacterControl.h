#pragma once
#include "engine/core/Math.h"

namespace engine {
class SceneObject;
}

namespace stackfort {

// What the folders below the player need of the character: its placement and the tutorial's
// guide moves. The character implements it and publishes itself in `instance`.
class CharacterControl {
public:
    // The live character, or none.
    static CharacterControl* instance;

    virtual void SetMyPos(engine::Vec3 position) = 0;
    // Guide move to an object's current world position.
    virtual void Tutorial(engine::SceneObject& target) = 0;
    // Guide move to a world position.
    virtual void Tutorial(engine::Vec3 position) = 0;

protected:
    ~CharacterControl() = default;
};

}  // namespace stackfort
