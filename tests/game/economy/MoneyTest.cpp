/*
 * Throws dropped bills into the world and checks what happens when one is touched or left lying.
 * ReplaceMe swaps a dropped bill for an ordinary one on the player's back and moves the dropped
 * one from the active list to its own pool; with a full stack it stays in the world.
 * MakeKinematicInTime switches a bill's physics off after a delay that each call restarts. The
 * order of the active list matters, so the tests compare it as a whole.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/World.h"
#include "engine/physics/Rigidbody.h"
#include "game/economy/Money.h"
#include "tests/game/economy/CarryFixture.h"

namespace stackfort::test {
namespace {

using engine::SceneObject;
using engine::Vec3;

// Dropped bills from the shipped template, thrown into the world as a dying enemy does.
class MoneyTest : public CarryFixture {
protected:
    // The bill is placed before it is activated, and it is appended to the active list because the
    // newest lying bill stands last there.
    SceneObject& Throw(Vec3 at) {
        SceneObject& bill = *levels->ColliderMoneyGet();
        bill.GetTransform().SetPositionAndRotation(at, engine::EulerToQuat({0.0f, 35.0f, 10.0f}));
        bill.SetActive(true);
        levels->active_collider_money.emplace_back(&bill);
        return bill;
    }
    std::vector<SceneObject*> Lying() const {
        std::vector<SceneObject*> lying;
        for (const auto& entry : levels->active_collider_money) {
            lying.push_back(entry.Get());
        }
        return lying;
    }
    static Money& Of(SceneObject& bill) {
        Money* money = bill.GetComponent<Money>();
        EXPECT_NE(money, nullptr) << "the dropped-bill template carries Money";
        return *money;
    }
    static bool Kinematic(const SceneObject& bill) {
        const auto* body = bill.GetComponent<engine::Rigidbody>();
        // A bill without a body counts as not kinematic.
        return body != nullptr && body->IsKinematic();
    }
};

TEST_F(MoneyTest, ATouchedBillBecomesAnOrdinaryBillThatFliesOntoTheBackFromWhereItLay) {
    SceneObject& dropped = Throw(Vec3(3.0f, 0.1f, 2.0f));
    SceneObject& other = Throw(Vec3(-1.0f, 0.1f, 5.0f));

    Of(dropped).ReplaceMe();

    ASSERT_EQ(stack->CurrentMoney(), 1);
    const engine::Transform& carried = CarriedAt(0).GetTransform();
    EXPECT_NEAR(glm::length(carried.Position() - Vec3(3.0f, 0.1f, 2.0f)), 0.0f, 1e-4f);
    EXPECT_FALSE(CarriedAt(0).CompareTag("Money")) << "an ordinary bill, not the dropped one";
    EXPECT_EQ(Coins(), "1/35");
    EXPECT_FALSE(dropped.ActiveSelf());
    EXPECT_EQ(Lying(), std::vector<SceneObject*>{&other}) << "the clean-up can never take it back twice";
    // The dropped bill goes back to the end of its own pool, separate from the pool of ordinary
    // bills.
    EXPECT_EQ(levels->DropMoneyPoolAt(levels->DropMoneyPoolCount() - 1), &dropped);
    Advance(MoneyTransfer::kTransferTime + 0.05);
    EXPECT_EQ(carried.LocalPosition(), Vec3(0.0f, MoneyTransfer::kMoneyHeight, 0.0f));
}

TEST_F(MoneyTest, WithTheStackFullABillStaysAsTheNewestLyingAndIsTakenOnceThereIsRoom) {
    Carry(35);
    SceneObject& first = Throw(Vec3(1.0f, 0.1f, 1.0f));
    SceneObject& second = Throw(Vec3(2.0f, 0.1f, 1.0f));
    const std::size_t pooled = levels->MoneyPoolCount();

    Of(first).ReplaceMe();

    EXPECT_TRUE(first.ActiveSelf());
    // The list was first, second. The refused bill is taken out and appended again, which makes it
    // the newest.
    EXPECT_EQ(Lying(), (std::vector<SceneObject*>{&second, &first}));
    EXPECT_EQ(stack->CurrentMoney(), 35);
    EXPECT_EQ(levels->MoneyPoolCount(), pooled) << "no ordinary bill was taken";

    // Paying one bill leaves 34 of 35, just enough room for the waiting bill.
    stack->Destack(Vec3(0.0f, 0.0f, 9.0f));
    Of(first).ReplaceMe();
    EXPECT_FALSE(first.ActiveSelf());
    EXPECT_EQ(Lying(), std::vector<SceneObject*>{&second});
    EXPECT_EQ(stack->CurrentMoney(), 35);
}

TEST_F(MoneyTest, AThrownBillTurnsKinematicSevenAndAHalfSecondsAfterTheLastCall) {
    SceneObject& once = Throw(Vec3(0.0f, 1.0f, 0.0f));
    SceneObject& twice = Throw(Vec3(2.0f, 1.0f, 0.0f));
    // Starts from the opposite state, so the check below proves that the call itself hands the
    // bill back to physics.
    once.GetComponent<engine::Rigidbody>()->SetKinematic(true);

    Of(once).MakeKinematicInTime();
    Of(twice).MakeKinematicInTime();
    EXPECT_FALSE(Kinematic(once)) << "physics moves a thrown bill";
    Advance(3.0);
    Of(twice).MakeKinematicInTime();
    // 7.4 seconds have passed since the first calls, just short of 7.5. The next 0.15 makes 7.55,
    // which is past it for the bill called once.
    Advance(4.4);
    EXPECT_FALSE(Kinematic(once));
    Advance(0.15);
    EXPECT_TRUE(Kinematic(once));
    EXPECT_FALSE(Kinematic(twice)) << "the second call restarted its delay";
    // The repeated call came at 3.0, so this bill is due at 10.5: it still moves at 10.45 and is
    // fixed at 10.55.
    Advance(2.9);
    EXPECT_FALSE(Kinematic(twice));
    Advance(0.1);
    EXPECT_TRUE(Kinematic(twice));
}

}  // namespace
}  // namespace stackfort::test
