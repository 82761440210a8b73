#pragma once

namespace stackfort {

// A pay point: a generator, a tower slot or a bridge. While the character stands in the
// point's trigger, the interaction dispatcher calls HandleTriggerStay once per interaction
// tick, and each call moves at most one bill. The dispatcher finds it on the parent of the
// touched trigger object.
class InteractableArea {
public:
    virtual void HandleTriggerStay() = 0;

protected:
    ~InteractableArea() = default;
};

}  // namespace stackfort
