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
    // open (segments at rest, no label, no barrier), or sets the label.
    void SetStartValues();
    // Paying for a bridge comes with the island passage; until then a tick takes nothing.
    void HandleTriggerStay() override {}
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
    engine::SceneObject* label_ = nullptr;
    CanvasControl* canvas_ = nullptr;
    engine::SceneObject* barrier_ = nullptr;
};

}  // namespace stackfort
