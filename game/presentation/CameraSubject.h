#pragma once
#include "engine/core/Math.h"

namespace engine {
class Transform;
}

namespace stackfort {

// What the camera rig needs of the character it swings over and then follows. The character
// implements it and publishes itself, so the rig does not depend on the player folder.
class CameraSubject {
public:
    // The live character, or none.
    static CameraSubject* current;

    virtual ~CameraSubject() = default;
    // Where the character stands.
    virtual engine::Vec3 SubjectPosition() const = 0;
    // The point the camera follows after the opening move; none when the character has none.
    virtual engine::Transform* CameraFollowPoint() const = 0;
};

}  // namespace stackfort
