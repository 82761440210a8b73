#pragma once
#include "engine/core/Math.h"

namespace engine {
class SceneObject;
}

namespace stackfort {

// What the folders below the player need of the character: its placement at the start of a
// run, and the guide moves that show the player where to go next. The character implements it
// and publishes itself, so the islands, the economy and the defence do not depend on the
// player folder.
class CharacterControl {
public:
    // The live character, or none.
    static CharacterControl* instance;

    // Puts the character at a world position.
    virtual void SetMyPos(engine::Vec3 position) = 0;
    // A guide move to where `target` stands when the move starts; it rests there 0.5 s.
    virtual void Tutorial(engine::SceneObject& target) = 0;
    // A guide move to a world position; it rests there 1 s.
    virtual void Tutorial(engine::Vec3 position) = 0;

protected:
    ~CharacterControl() = default;
};

}  // namespace stackfort
