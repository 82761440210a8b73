#pragma once
#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/core/TypeBuilderFwd.h"

namespace stackfort {

// A dropped bill (tag "Money", a rigid body and a collider): it tumbles under physics for a
// while after it is thrown, then freezes where it lies; when the character touches it, it is
// swapped for an ordinary bill that flies onto the carried stack.
class Money : public engine::ComponentOf<Money> {
public:
    static constexpr const char* kTypeName = "Money";
    static void Describe(engine::TypeBuilder<Money>& t);

    static constexpr float kSettleDelay = 7.5f;

    // With room on the carried stack: an ordinary bill takes this one's pose and goes onto the
    // stack, and this one goes back to its pool. With the stack full it stays where it lies and
    // becomes the newest of the lying bills, so the clean-up reaches it last.
    void ReplaceMe();
    // (Re)starts the settle delay: physics moves the bill now, and it turns kinematic
    // kSettleDelay seconds after the last call.
    void MakeKinematicInTime();

private:
    engine::Routine SettleDelay();

    engine::RoutineHandle settle_;
};

}  // namespace stackfort
