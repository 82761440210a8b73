#pragma once
#include "engine/core/Math.h"

namespace stackfort {

// What a bridge needs of the carried stack (implemented by MoneyTransfer, in a folder above
// this one): whether a bill can be paid, and paying the top one into a world position.
// `current` is the scene's carried stack, or none.
class CarriedBills {
public:
    static CarriedBills* current;

    virtual bool CanDestack() const = 0;
    // Takes the top bill off the column and flies it to `worldTarget`.
    virtual void Destack(engine::Vec3 worldTarget) = 0;

protected:
    ~CarriedBills() = default;
};

}  // namespace stackfort
