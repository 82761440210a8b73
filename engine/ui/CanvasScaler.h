#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/TypeBuilderFwd.h"

namespace engine {

enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };

// Sets the scale factor of the canvas on the same object, so that a layout authored for the
// reference resolution fits other screens.
class CanvasScaler : public ComponentOf<CanvasScaler> {
public:
    static constexpr const char* kTypeName = "CanvasScaler";
    static void Describe(TypeBuilder<CanvasScaler>& t);

    ScaleMode uiScaleMode = ScaleMode::ScaleWithScreenSize;
    Vec2 referenceResolution{1080.0f, 1920.0f};
    // 0 matches the width, 1 the height; blended logarithmically in between.
    float matchWidthOrHeight = 0.5f;
    // Used by ConstantPixelSize.
    float scaleFactor = 1.0f;

    // From the current Input::ScreenSize(); never zero or negative (unusable values give 1).
    float ScaleFactor() const;
    // The same for a given screen size.
    float ScaleFactorFor(Vec2 screenSize) const;
};

}  // namespace engine
