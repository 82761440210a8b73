/*
 * Computes how many screen pixels one canvas unit covers, either as a fixed factor or from the
 * screen size relative to the reference resolution.
 */
#include "engine/ui/CanvasScaler.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Input.h"
#include "engine/core/TypeRegistry.h"

namespace engine {

void CanvasScaler::Describe(TypeBuilder<CanvasScaler>& t) {
    t.Field("uiScaleMode", &CanvasScaler::uiScaleMode);
    t.Field("referenceResolution", &CanvasScaler::referenceResolution);
    t.Field("matchWidthOrHeight", &CanvasScaler::matchWidthOrHeight);
    t.Field("scaleFactor", &CanvasScaler::scaleFactor);
}

float CanvasScaler::ScaleFactor() const {
    return ScaleFactorFor(Input::ScreenSize());
}

float CanvasScaler::ScaleFactorFor(Vec2 screen) const {
    const auto usable = [](float v) { return std::isfinite(v) && v > 0.0f; };
    // The fixed factor is returned before the screen is looked at, so it holds even while the
    // screen size is unusable.
    if (uiScaleMode == ScaleMode::ConstantPixelSize) {
        return usable(scaleFactor) ? scaleFactor : 1.0f;
    }
    if (!usable(screen.x) || !usable(screen.y) || !usable(referenceResolution.x) ||
        !usable(referenceResolution.y)) {
        return 1.0f;
    }
    // std::clamp would let a NaN through, so any non-finite match becomes an even blend.
    const float match = std::isfinite(matchWidthOrHeight) ? std::clamp(matchWidthOrHeight, 0.0f, 1.0f) : 0.5f;
    const float logWidth = std::log2(screen.x / referenceResolution.x);
    const float logHeight = std::log2(screen.y / referenceResolution.y);
    // Blending logarithms lets opposite ratios cancel out. A 2160x960 screen against 1080x1920
    // gives logs 1 and -1; at match 0.5 the result is 2^0 = 1, where averaging the ratios 2 and
    // 0.5 would give 1.25.
    return std::exp2(logWidth + (logHeight - logWidth) * match);
}

}  // namespace engine
