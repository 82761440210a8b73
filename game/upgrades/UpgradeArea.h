#pragma once
#include "engine/core/Component.h"
#include "engine/core/TypeBuilderFwd.h"

namespace engine {
class Collider;
class Image;
}  // namespace engine

namespace stackfort {

// The upgrade station: a trigger zone on an island's floor. While the character stands in it
// a timer image fills; after panelOpenTime the upgrade panel slides up, once per stay. Leaving
// empties the timer and sends the panel its close slide, also when it never opened.
//
// Layout it relies on: the zone's first child holds the timer image as its second child. The
// zone's trigger must meet the character's collider tagged "Player"; other colliders are ignored.
class UpgradeArea : public engine::ComponentOf<UpgradeArea> {
public:
    static constexpr const char* kTypeName = "UpgradeArea";
    static void Describe(engine::TypeBuilder<UpgradeArea>& t);

    static constexpr float kPanelOpenTime = 0.5f;

    engine::Image* TimerImage() const { return timerImage_; }
    bool IsPanelOpened() const { return isPanelOpened_; }
    float Timer() const { return timer_; }

    void OnCreate() override;
    void OnTriggerStay(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

private:
    static bool IsCharacter(const engine::Collider& other);

    engine::Image* timerImage_ = nullptr;
    bool isPanelOpened_ = false;
    float timer_ = 0.0f;
    float panelOpenTime_ = kPanelOpenTime;
};

}  // namespace stackfort
