/*
 * Turns the time the character spends in a trigger zone into opening and closing the upgrade
 * panel. Each stay callback adds the frame time and updates the fill image until the threshold
 * opens the panel; the exit callback resets that state and closes it.
 */
#include "game/upgrades/UpgradeArea.h"

#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/ui/Image.h"
#include "game/upgrades/UpgradePanel.h"
#include "game/util/ChildLookup.h"

namespace stackfort {

namespace {
constexpr const char* kPlayerTag = "Player";
}  // namespace

void UpgradeArea::Describe(engine::TypeBuilder<UpgradeArea>& t) {
    t.ReadOnly<float>("timer", [](const UpgradeArea& a) { return a.timer_; });
    t.ReadOnly<bool>("isPanelOpened", [](const UpgradeArea& a) { return a.isPanelOpened_; });
}

void UpgradeArea::OnCreate() {
    timerImage_ = ChildLookup::ComponentAt<engine::Image>(Object(), {0, 1}, "upgrade zone timer image");
}

bool UpgradeArea::IsCharacter(const engine::Collider& other) {
    return other.Object().CompareTag(kPlayerTag);
}

void UpgradeArea::OnTriggerStay(engine::Collider& other) {
    if (!IsCharacter(other)) {
        return;
    }
    timer_ += Object().GetWorld()->GetClock().DeltaTime();
    // The fill is the share of the waiting time: 0.25 s of 0.5 s gives 0.5.
    if (timerImage_ != nullptr) {
        timerImage_->SetFillAmount(timer_ / panelOpenTime_);
    }
    // The timer keeps growing after the threshold, so the flag is what limits opening to one call
    // per stay.
    if (!isPanelOpened_ && timer_ >= panelOpenTime_) {
        isPanelOpened_ = true;
        if (UpgradePanel::instance != nullptr) {
            UpgradePanel::instance->Activate(true);
        }
    }
}

void UpgradeArea::OnTriggerExit(engine::Collider& other) {
    if (!IsCharacter(other)) {
        return;
    }
    if (timerImage_ != nullptr) {
        timerImage_->SetFillAmount(0.0f);
    }
    // Resetting both timer and flag makes the next entry wait the full time again.
    timer_ = 0.0f;
    isPanelOpened_ = false;
    if (UpgradePanel::instance != nullptr) {
        UpgradePanel::instance->Activate(false);
    }
}

}  // namespace stackfort
