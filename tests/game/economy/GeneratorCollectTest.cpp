#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/audio/Haptics.h"
#include "engine/core/World.h"
#include "game/core/GameManager.h"
#include "game/player/PlayerCollideControl.h"
#include "game/presentation/AudioManager.h"
#include "tests/game/economy/GeneratorFixture.h"

namespace stackfort::test {
namespace {

using engine::SceneObject;
using engine::Vec3;

// The shipped character with its dispatcher next to the shipped generator, on a ground under
// the game's collision matrix.
class GeneratorCollectTest : public GeneratorFixture {
protected:
    void MakeCharacter() override {
        MakeShippedCharacterOnGround();
        character->GetTransform().SetPosition(Vec3(-20.0f, 0.0f, -20.0f));
    }
    // Stands the character on the side of the pile away from the machine.
    void StandAtThePile() {
        const Vec3 label = spawner->Object().Child(0).GetTransform().Position();
        character->GetTransform().SetPosition(label + Vec3(-0.8f, 0.0f, -0.6f));
    }

    // Seconds from the character's arrival to each bill that leaves the pile (or leaves the
    // price of a broken base), over `seconds`.
    std::vector<double> TickTimes(double seconds, const std::function<int()>& count) {
        std::vector<double> times;
        for (double t = 0.0; t < seconds; t += kFrame) {
            const int before = count();
            world.Step(kFrame);
            for (int i = count(); i < before; ++i) {
                times.push_back(t + kFrame);
            }
        }
        return times;
    }
    void ExpectTheCadence(const std::vector<double>& times, std::size_t count) const {
        ASSERT_EQ(times.size(), count);
        EXPECT_NEAR(times.front(), 0.75, 0.06) << "the first after the start delay";
        // Then one on each physics step at which 0.05 s have gathered: every third step of 0.02 s.
        EXPECT_NEAR(times.back() - times.front(), 0.06 * static_cast<double>(count - 1), 0.03)
            << "then one a tick";
    }
};

TEST_F(GeneratorCollectTest, StandingAtThePileCollectsItAtTheDispatchersCadence) {
    settings.SetInt("tutorialCounter", 0);
    MakeGenerator();
    Advance(0.6);
    ASSERT_EQ(spawner->PileCount(), 10u);
    StandAtThePile();
    engine::Haptics::ClearRecord();
    ExpectTheCadence(TickTimes(2.0, [this] { return static_cast<int>(spawner->PileCount()); }), 10);
    EXPECT_EQ(holder->ChildCount(), 10u);
    // Each bill collected at the pile raises the pitch a step and taps the hand lightly.
    ASSERT_NE(source, nullptr);
    EXPECT_NEAR(source->Pitch(), 1.0f + 10 * AudioManager::kPitchStep, 1e-4f);
    EXPECT_EQ(engine::Haptics::Recorded().size(), 10u);
    for (const auto& call : engine::Haptics::Recorded()) {
        EXPECT_EQ(call.pattern, engine::HapticPattern::LightImpact);
    }
    EXPECT_EQ(GameManager::TutorialCounter(), 1)
        << "the bill that reaches the first tower's price starts the guide";
}

TEST_F(GeneratorCollectTest, StandingAtABrokenBaseRepairsItBillByBill) {
    MakeGenerator();
    for (int i = 0; i < MoneySpawner::kBaseHp; ++i) {
        spawner->GetDamage();
    }
    ASSERT_TRUE(spawner->IsBroken());
    Carry(25);
    StandAtThePile();
    ExpectTheCadence(TickTimes(2.5, [this] { return spawner->IsBroken() ? spawner->RepairCounter() : 0; }),
                     20);
    EXPECT_FALSE(spawner->IsBroken());
    EXPECT_EQ(holder->ChildCount(), 5u) << "the repair takes its price and no more";
}

}  // namespace
}  // namespace stackfort::test
