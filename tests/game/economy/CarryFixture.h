#pragma once
#include <memory>
#include <string>

#include "engine/core/Math.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/ui/Text.h"
#include "game/core/LevelManager.h"
#include "game/economy/MoneyTransfer.h"
#include "game/ui/UpperPanel.h"
#include "tests/game/presentation/PresentationFixture.h"

namespace stackfort::test {

// A carried stack on a bare character, with the level's money pools, the HUD, the sounds, the
// settings in memory and the haptic record; past its first frame. Sound and vibration are on,
// the tutorial is over and the stack upgrade is at level 0 unless a test says otherwise.
class CarryFixture : public PresentationFixture {
protected:
    static constexpr double kFrame = 1.0 / 60.0;

    CarryFixture();
    void SetUp() override;
    // Sets character, holder and stack; by default a bare character with only the stack.
    virtual void MakeCharacter();
    // Sets character, holder and stack to the shipped character (with its trigger volume and
    // dispatcher), standing on a wide ground under the game's collision matrix.
    void MakeShippedCharacterOnGround();

    // Frames of kFrame until `seconds` have passed.
    void Advance(double seconds);
    // A bill from the money pool, active, at a world position.
    engine::SceneObject& PooledBill(engine::Vec3 at = engine::Vec3(4.0f, 0.0f, 2.0f));
    // Stacks `count` bills and lets them land.
    void Carry(int count);
    std::string Coins() const { return hud->coinText->GetText(); }
    // How often `bill` is among the free bills of the money pool.
    int TimesPooled(const engine::SceneObject& bill) const;
    // The carried bill at `index` from the bottom.
    engine::SceneObject& CarriedAt(std::size_t index) const;

    LevelManager* levels = nullptr;
    UpperPanel* hud = nullptr;
    engine::SceneObject* character = nullptr;
    engine::SceneObject* holder = nullptr;
    MoneyTransfer* stack = nullptr;
    engine::AudioSource* source = nullptr;
    std::unique_ptr<engine::PhysicsWorld> physics;
};

}  // namespace stackfort::test
