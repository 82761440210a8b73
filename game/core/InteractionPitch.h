#pragma once

namespace stackfort {

// What the carried stack needs of the character's interaction dispatcher: whether a stay at a
// pay point or generator has produced a tick since the character last left one, so that the
// sound of money flowing rises only then. The dispatcher implements it and publishes itself.
class InteractionPitch {
public:
    // The live dispatcher, or none.
    static InteractionPitch* current;

    // Above 0 once a stay has produced at least one tick since the last leave.
    virtual float PitchTimer() const = 0;

protected:
    ~InteractionPitch() = default;
};

}  // namespace stackfort
