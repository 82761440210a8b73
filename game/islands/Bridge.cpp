#include "game/islands/Bridge.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/services/Log.h"
#include "game/core/DataController.h"
#include "game/islands/AreaController.h"
#include "game/islands/BridgeMeshes.h"
#include "game/islands/CanvasControl.h"
#include "game/util/ChildLookup.h"

namespace stackfort {

void Bridge::Describe(engine::TypeBuilder<Bridge>& t) {
    t.Field("isUnlocked", &Bridge::isUnlocked);
    t.Field("cost", &Bridge::cost);
    t.Field("affordable", &Bridge::affordable);
    t.Field("bridgeMeshes", &Bridge::bridgeMeshes);
}

void Bridge::OnCreate() {
    label_ = ChildLookup::At(Object(), {0}, "the bridge's label");
    if (label_ != nullptr) {
        canvas_ = ChildLookup::ComponentAt<CanvasControl>(Object(), {0}, "the bridge's label");
    }
    if (engine::Transform* barrier = GetTransform().Find(kBarrierName)) {
        barrier_ = &barrier->Object();
    } else {
        engine::Log::Warning("Bridge on '" + Object().Path() + "': no child named \"" + kBarrierName +
                             "\"; nothing keeps the character off the bridge while it is closed");
    }
}

void Bridge::SetStartValues() {
    const SharedList<bool>& unlocked = DataController::gameData.bridgeUnlocked;
    const int i = _area != nullptr ? _area->index : -1;
    for (BridgeMeshes* segment : bridgeMeshes) {
        if (segment != nullptr) {
            segment->SetAreaIndex(i);
        }
    }
    if (unlocked && i >= 0 && static_cast<std::size_t>(i) < unlocked->size() &&
        (*unlocked)[static_cast<std::size_t>(i)]) {
        Unlock();
        for (BridgeMeshes* segment : bridgeMeshes) {
            if (segment != nullptr) {
                segment->UnlockAtStart();
            }
        }
        return;
    }
    // While the unlock rule holds a bridge back, the rule writes its own progress over this.
    ChangeText(Cost());
    ChangeTestTextToUnlock();
}

void Bridge::ChangeText(const std::string& text) {
    if (canvas_ != nullptr) {
        canvas_->ChangeText(text);
    }
}

void Bridge::ChangeTestTextToUnlock() {
    static const std::string kUnlock = "Unlock";
    if (canvas_ != nullptr) {
        canvas_->InfoTextStatus(true, &kUnlock);
    }
}

void Bridge::MakeMeAffordable() {
    affordable = true;
    ChangeText(Cost());
    ChangeTestTextToUnlock();
}

void Bridge::Unlock() {
    if (label_ != nullptr) {
        label_->SetActive(false);
    }
    if (barrier_ != nullptr) {
        barrier_->SetActive(false);
    }
    isUnlocked = true;
    if (_area != nullptr) {
        _area->UnlockBridge();
    }
}

std::string Bridge::Cost() const {
    return std::to_string(cost) + "$";
}

}  // namespace stackfort
