#pragma once
#include "engine/core/Math.h"

namespace stackfort {

// The slots of a generator's pile in fill order, and the cursor on the next free one.
//
// A layer holds (cubeSize + 1) rows along z times (cubeSize - 1) columns along x: z runs
// fastest, then x, then y counts layers without limit. Slot (x, y, z) lies at
// (offsetX x, (y + 0.5) offsetY, offsetZ z) under the pile anchor. The cursor stays on the slot
// after the newest bill, so a pile of n bills fills the first n slots.
class MoneyPileGrid {
public:
    static constexpr int kCubeSize = 3;
    static constexpr float kOffsetX = 1.0f;
    static constexpr float kOffsetY = 0.25f;
    static constexpr float kOffsetZ = 0.5f;

    // The cursor's slot, then the cursor moves on to the next one.
    engine::Vec3 TakeSlot();
    // The cursor moves back one slot, the exact inverse of TakeSlot's step.
    void StepBack();
    engine::Vec3 SlotPosition() const;
    int X() const { return x_; }
    int Y() const { return y_; }
    int Z() const { return z_; }

private:
    int x_ = 0;
    int y_ = 0;
    int z_ = 0;
};

}  // namespace stackfort
