#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/TypeBuilderFwd.h"
#include "engine/tween/TweenHandle.h"
#include "game/core/InteractableArea.h"
#include "game/islands/TowerSlot.h"

namespace engine {
class SceneObject;
class Transform;
}  // namespace engine

namespace stackfort {

class AreaController;
class CanvasControl;

// A tower slot: a pay point where the player builds a tower and then levels it up, one bill at a
// time. Level 0 is the empty slot; each completed price raises the level and shows the next
// model, up to the top level, one below the number of skins.
//
// Child layout: 0 the label (a CanvasControl whose object carries the pay point's trigger);
// 1 the skin holder, one child per level in level order: first the empty slot, whose own first
// child is the silhouette shown while the player stands at an empty slot, then the towers of
// levels 1, 2, ... . Skins are authored inactive; the set-up only shows the current one.
//
// A RangedTowerAttack on the same object is handed the level at set-up and at each level-up.
//
// The price of the next level after reaching level L is the default record's base price of the
// slot plus L times the slot's saved price increase.
class Turret : public engine::ComponentOf<Turret>, public InteractableArea, public TowerSlot {
public:
    static constexpr const char* kTypeName = "Turret";
    static void Describe(engine::TypeBuilder<Turret>& t);

    static constexpr float kShakeTime = 1.0f;
    static constexpr float kShakeStrength = 0.3f;
    static constexpr int kShakeVibrato = 6;
    static constexpr float kShakeRandomness = 10.0f;
    static constexpr float kTutorialTextTime = 2.5f;

    // Remaining price of the next level in bills; 0 once the top level is reached.
    int cost = 0;
    // 0: the empty slot.
    int level = 0;
    // Position in the island's slot list, the index into the island's tower lists.
    int myIndex = 0;
    AreaController* _myArea = nullptr;
    // The second child.
    engine::Transform* skinHolder = nullptr;

    void SetSlot(int slotCost, int slotLevel, int slotIndex, AreaController* area) override;
    // Shows the current level's skin and the label's state.
    void SetStart() override;
    engine::SceneObject& SlotObject() const override { return Object(); }
    void HandleTriggerStay() override;

    // Takes one bill when the carried stack has one and the slot is below its top level.
    void StartPayment();
    // Books one bill: lowers the price, levels up at zero, saves the price.
    void FinishPayment();
    // Levels the slot up.
    void DefineState();
    // The price text, "120$".
    std::string Cost() const;
    // Shows or hides the silhouette while the slot is empty; does nothing once a tower stands.
    void ActivateSilhouette(bool status);

    bool IsMax() const { return isMax_; }
    int TopLevel() const;
    CanvasControl* Canvas() const { return canvas_; }

    void OnCreate() override;

private:
    engine::SceneObject* Skin(int skinLevel) const;
    void ShowMax();
    // The price of the level after `level`, by the formula above.
    int NextPrice() const;
    void MoveTutorialToTheBridge() const;
    // The tower's attack on the same object, if any, takes the level.
    void HandLevelToAttack();

    CanvasControl* canvas_ = nullptr;
    bool isMax_ = false;
    engine::TweenHandle shake_;
};

}  // namespace stackfort
