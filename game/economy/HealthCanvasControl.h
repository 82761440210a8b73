#pragma once
#include <array>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/TypeBuilderFwd.h"
#include "engine/tween/TweenHandle.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace stackfort {

// The hit-point bar above a generator: a filled image and a percentage text ("%80").
//
// Child layout it relies on: the first child is the bar's canvas; its second child holds the
// fill image and its fourth child the percentage text.
class HealthCanvasControl : public engine::ComponentOf<HealthCanvasControl> {
public:
    static constexpr const char* kTypeName = "HealthCanvasControl";
    static void Describe(engine::TypeBuilder<HealthCanvasControl>& t);

    // Before the first frame the bar shows a whole base of 5 hit points.
    static constexpr float kStartHealth = 5.0f;

    // Fill and text at once.
    void HealthSetter(float maxHealth, float currentHealth);
    // The fill moves to the new value over 0.5 s; the text shows it from the next frame on.
    void HealthVisualSetter(float maxHealth, float currentHealth);

    // "%" and the percentage truncated towards zero: 4 of 5 reads "%80".
    static std::string PercentText(float fraction);

    void OnCreate() override;
    void OnStart() override;

    engine::Image* FillImage() const { return imgPb_; }
    engine::Text* PercentLabel() const { return textPer_; }

private:
    static constexpr float kFillSeconds = 0.5f;
    static constexpr float kTextSeconds = 1.0f;

    void ShowText(float fraction);

    engine::Image* imgPb_ = nullptr;
    engine::Text* textPer_ = nullptr;
    // The fill tween and the text tween most recently started.
    std::array<engine::TweenHandle, 2> progressTween_{};
};

}  // namespace stackfort
