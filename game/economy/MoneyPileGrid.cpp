/*
 * Steps a cursor through the pile's slots, forwards for a new bill and backwards for a removed
 * one.
 */
#include "game/economy/MoneyPileGrid.h"

namespace stackfort {

engine::Vec3 MoneyPileGrid::SlotPosition() const {
    return engine::Vec3(kOffsetX * static_cast<float>(x_), (static_cast<float>(y_) + 0.5f) * kOffsetY,
                        kOffsetZ * static_cast<float>(z_));
}

engine::Vec3 MoneyPileGrid::TakeSlot() {
    const engine::Vec3 slot = SlotPosition();
    ++z_;
    // The carry runs from z to x to y: after (2, 0, 3) comes (0, 1, 0), the 13th slot.
    if (z_ > kCubeSize) {
        z_ = 0;
        ++x_;
    }
    if (x_ > kCubeSize - 2) {
        x_ = 0;
        ++y_;
    }
    return slot;
}

void MoneyPileGrid::StepBack() {
    --z_;
    if (z_ < 0) {
        z_ = kCubeSize;
        --x_;
    }
    if (x_ < 0) {
        x_ = kCubeSize - 2;
        --y_;
    }
}

}  // namespace stackfort
