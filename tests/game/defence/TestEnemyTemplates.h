#pragma once

namespace stackfort::test {

class GameAssetRoot;

// Small enemy templates with the layout of the game's own: Enemy, the animation states "Walk"
// and "Die", a trigger capsule on a kinematic body on the "Enemy" layer; 0 the model, 1 an
// anchor, 2 two hit effects, 3 the bar (its canvas holds the back, then the fill). An ordinary
// one at "TestEnemies/Ordinary" (speed kOrdinarySpeed) and a stronger one at
// "TestEnemies/Stronger" (kStrongerSpeed), with their clips.
struct TestEnemyTemplates {
    static constexpr const char* kOrdinary = "TestEnemies/Ordinary";
    static constexpr const char* kStronger = "TestEnemies/Stronger";
    static constexpr float kOrdinarySpeed = 2.5f;
    static constexpr float kStrongerSpeed = 3.0f;

    static void Write(GameAssetRoot& root);
};

}  // namespace stackfort::test
