#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/TypeBuilderFwd.h"
#include "game/core/InteractableArea.h"

namespace engine {
class SceneObject;
}

namespace stackfort {

class AreaController;
class BridgeMeshes;
class CanvasControl;

// The bridge by which an island is reached, bought bill by bill at its pay point.
//
// Layout on the bridge object:
// - first child: the label (a CanvasControl), whose object also carries the pay point's trigger;
// - a child named "Barrier" (kBarrierName): the solid colliders that keep the character off the
//   bridge while it is closed. The bridge switches the barrier off (deactivates it) when it opens.
// The segments (BridgeMeshes) are objects of their own, listed in `bridgeMeshes`.
//
// The island sets `cost`, `isUnlocked` and `_area` from the save record and then calls
// SetStartValues.
class Bridge : public engine::ComponentOf<Bridge>, public InteractableArea {
public:
    static constexpr const char* kTypeName = "Bridge";
    static constexpr const char* kBarrierName = "Barrier";
    static void Describe(engine::TypeBuilder<Bridge>& t);

    AreaController* _area = nullptr;
    bool isUnlocked = false;
    // Remaining price in bills.
    int cost = 0;
    // The island-unlock rule has released the bridge for payment.
    bool affordable = false;
    std::vector<BridgeMeshes*> bridgeMeshes;

    // Passes the island's index to the segments, then shows a bridge the record holds open as
    // open (segments at rest, no label, no barrier), or sets the label: the price, or the unlock
    // rule's progress while the rule holds the bridge back.
    void SetStartValues();
    // One bill, unless the unlock rule holds the bridge back.
    void HandleTriggerStay() override;
    // Takes the top carried bill into the label, unless the bridge is open or nothing is carried.
    void StartPayment();
    // Books one bill; the last one opens the bridge: label hidden, segments swinging to rest,
    // experience, the upgrade offer refreshed, "bridge_unlocked", sound and haptic.
    void FinishPayment();
    // Hides the label, opens the barrier and records the bridge as open through the island.
    void Unlock();
    // The price text, "40$".
    std::string Cost() const;
    // Sets the label's main text.
    void ChangeText(const std::string& text);
    // Releases the bridge for payment: the price and "Unlock".
    void MakeMeAffordable();
    void ChangeTestTextToUnlock();

    engine::SceneObject* Label() const { return label_; }
    CanvasControl* Canvas() const { return canvas_; }
    engine::SceneObject* Barrier() const { return barrier_; }

    void OnCreate() override;

private:
    // The remote switch of the unlock rule.
    static bool RuleActive();
    int AreaIndex() const;

    engine::SceneObject* label_ = nullptr;
    CanvasControl* canvas_ = nullptr;
    engine::SceneObject* barrier_ = nullptr;
};

}  // namespace stackfort
