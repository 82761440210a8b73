#include <gtest/gtest.h>

#include <vector>

#include "game/economy/MoneyPileGrid.h"

namespace stackfort::test {
namespace {

using engine::Vec3;

// The slot of the n-th bill of a pile (counting from 1).
Vec3 SlotOfBill(int n) {
    MoneyPileGrid grid;
    Vec3 slot{0.0f};
    for (int i = 0; i < n; ++i) {
        slot = grid.TakeSlot();
    }
    return slot;
}

struct SlotCase {
    int bill;
    Vec3 position;
};

TEST(MoneyPileGridTest, BillsFillRowsThenColumnsThenLayers) {
    const std::vector<SlotCase> cases = {
        {1, {0, 0.125f, 0}},     {2, {0, 0.125f, 0.5f}}, {4, {0, 0.125f, 1.5f}},
        {5, {1, 0.125f, 0}},     {8, {1, 0.125f, 1.5f}}, {9, {0, 0.375f, 0}},
        {16, {1, 0.375f, 1.5f}}, {17, {0, 0.625f, 0}},   {30, {1, 0.875f, 0.5f}},
    };
    for (const SlotCase& c : cases) {
        const Vec3 slot = SlotOfBill(c.bill);
        EXPECT_FLOAT_EQ(slot.x, c.position.x) << "bill " << c.bill;
        EXPECT_FLOAT_EQ(slot.y, c.position.y) << "bill " << c.bill;
        EXPECT_FLOAT_EQ(slot.z, c.position.z) << "bill " << c.bill;
    }
}

TEST(MoneyPileGridTest, SteppingBackUndoesEachStepAcrossRowsAndLayers) {
    // Taking bill n away and placing a new one puts the new one where bill n was, for every n
    // of three layers: the step back is the exact inverse also where a row or a layer ends.
    for (int n = 1; n <= 24; ++n) {
        MoneyPileGrid grid;
        for (int i = 1; i < n; ++i) {
            grid.TakeSlot();
        }
        const Vec3 nth = grid.TakeSlot();
        grid.StepBack();
        EXPECT_EQ(grid.SlotPosition(), nth) << "bill " << n;
        EXPECT_EQ(grid.TakeSlot(), nth) << "bill " << n;
    }
}

TEST(MoneyPileGridTest, EmptyingAPileBringsTheCursorBackToTheFirstSlot) {
    MoneyPileGrid grid;
    for (int i = 0; i < 19; ++i) {
        grid.TakeSlot();
    }
    for (int i = 0; i < 19; ++i) {
        grid.StepBack();
    }
    EXPECT_EQ(grid.X(), 0);
    EXPECT_EQ(grid.Y(), 0);
    EXPECT_EQ(grid.Z(), 0);
}

}  // namespace
}  // namespace stackfort::test
