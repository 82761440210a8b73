#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/TypeBuilderFwd.h"

namespace engine {
class SceneObject;
}

namespace stackfort {

class LevelManager;
class PlayerAnimationController;
class PlayerCanvas;

// The character's evolution meter (0 to 1) and its stage models. Only CheckForEvolution moves
// the meter and nothing in play calls it: the developer console does. The stage tables and the
// choice of one-sided or double-sided evolution come from the level's RunnerSpecs.
//
// Character list, built before the first frame: one-sided, the children of this object in
// order; double-sided, the first child, then for each child k of the second child the third
// child's child k followed by the second child's child k (prepared only: its models never
// switch).
class PlayerEvolutionControl : public engine::ComponentOf<PlayerEvolutionControl> {
public:
    static constexpr const char* kTypeName = "PlayerEvolutionControl";
    static void Describe(engine::TypeBuilder<PlayerEvolutionControl>& t);
    static PlayerEvolutionControl* instance;

    static constexpr float kFillDuration = 0.5f;

    std::vector<engine::SceneObject*> characters;
    int characterIndex = 0;
    float evolutionProcess = 0.0f;
    // Belong to the double-sided mode; nothing reads or writes them.
    bool isGoodSide = false;
    int interactedGates = 0;

    // Moves the meter by increaseRate (clamped to 0..1), then shows the stage's model (one-sided
    // only), and the label's height, name and colour.
    void CheckForEvolution(float increaseRate);
    void UpdateOneSidedEvolution(float value);
    void OneSidedCharacterSwitch();
    void DoubleSidedCharacterSwitch() {}

    // RunnerSpecs chooses one-sided evolution.
    bool OneSided() const;

    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;

private:
    void SetValues();

    LevelManager* _levelManager = nullptr;
    PlayerAnimationController* _playerAnimationController = nullptr;
    PlayerCanvas* _playercanvas = nullptr;
};

}  // namespace stackfort
