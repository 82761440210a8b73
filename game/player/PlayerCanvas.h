#pragma once
#include "engine/core/Component.h"
#include "engine/core/TypeBuilderFwd.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace stackfort {

class LevelManager;
class PlayerEvolutionControl;

// The label over the character that shows its evolution: the stage name, a fill bar of the
// meter in the stage's colour, at a height that suits the stage's model. Its first child holds
// the name text, the first child of its second child the fill image. The label is a world-space
// canvas carried by the character, so its anchored height is its local height.
class PlayerCanvas : public engine::ComponentOf<PlayerCanvas> {
public:
    static constexpr const char* kTypeName = "PlayerCanvas";
    static void Describe(engine::TypeBuilder<PlayerCanvas>& t);
    static PlayerCanvas* instance;

    engine::Image* img_fill = nullptr;

    // Height for the shown model's index 0 to 3; higher indices keep the height.
    static constexpr float kHeights[] = {2.2f, 2.5f, 2.7f, 3.2f};

    void ArrangeCanvasHeight();
    void OneSidedUpdateColorAndName();
    void DoubleSidedUpdateColorAndName() {}

    engine::Text* NameText() const { return t_evolution_; }

    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;

private:
    void SetValues();

    LevelManager* _levelManager = nullptr;
    PlayerEvolutionControl* _playerEvolutionControl = nullptr;
    engine::Text* t_evolution_ = nullptr;
};

}  // namespace stackfort
