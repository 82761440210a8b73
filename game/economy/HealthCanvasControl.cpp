/*
 * Shows a ratio of hit points as an image fill and a percentage text, found among the object's
 * children when it is created. Values arrive either at once or through two tweens, and both ways
 * divide the current value by the maximum, so the maximum must not be zero. A missing image or
 * text is skipped, and the other one still updates.
 */
#include "game/economy/HealthCanvasControl.h"

#include <cmath>
#include <string>

#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/util/ChildLookup.h"

namespace stackfort {

void HealthCanvasControl::Describe(engine::TypeBuilder<HealthCanvasControl>& t) {
    t.ReadOnly<float>("fillAmount", [](const HealthCanvasControl& bar) {
        return bar.imgPb_ != nullptr ? bar.imgPb_->FillAmount() : 0.0f;
    });
}

void HealthCanvasControl::OnCreate() {
    imgPb_ = ChildLookup::ComponentAt<engine::Image>(Object(), {0, 1}, "hit-point fill image");
    textPer_ = ChildLookup::ComponentAt<engine::Text>(Object(), {0, 3}, "hit-point percentage text");
}

void HealthCanvasControl::OnStart() {
    // No tween is stopped here, so one that is already running writes its own value over the full
    // bar at its next update.
    HealthSetter(kStartHealth, kStartHealth);
}

std::string HealthCanvasControl::PercentText(float fraction) {
    // The cast needs a finite fraction; 1 of 3 gives 33.33 and reads "%33".
    return "%" + std::to_string(static_cast<int>(std::trunc(fraction * 100.0f)));
}

void HealthCanvasControl::ShowText(float fraction) {
    if (textPer_ != nullptr) {
        textPer_->SetText(PercentText(fraction));
    }
}

void HealthCanvasControl::HealthSetter(float maxHealth, float currentHealth) {
    const float fraction = currentHealth / maxHealth;
    if (imgPb_ != nullptr) {
        imgPb_->SetFillAmount(fraction);
    }
    ShowText(fraction);
}

void HealthCanvasControl::HealthVisualSetter(float maxHealth, float currentHealth) {
    const float fraction = currentHealth / maxHealth;
    engine::TweenManager& tweens = engine::TweenManager::For(*Object().GetWorld());
    // A newer value replaces the one still on its way, so an older tween never writes last.
    for (engine::TweenHandle& handle : progressTween_) {
        tweens.Kill(handle);
    }
    if (imgPb_ != nullptr) {
        engine::Image* image = imgPb_;
        // The start value is read from the image, so a replacement goes on from the fill the bar
        // shows then.
        progressTween_[0] =
            tweens
                .To<float>([image] { return image->FillAmount(); },
                           [image](float value) { image->SetFillAmount(value); }, fraction, kFillSeconds)
                .SetTarget(*image);
    }
    // The tweened number is ignored: each update writes the same final text, so the percentage
    // jumps instead of counting.
    progressTween_[1] =
        tweens.FromTo<float>(0.0f, 1.0f, kTextSeconds, [this, fraction](float) { ShowText(fraction); })
            .SetTarget(*this);
}

}  // namespace stackfort
