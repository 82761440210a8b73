/*
 * Registers the authored fields of an image and, on creation, makes sure it has a rect and usable
 * fill settings.
 */
#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/services/Log.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {
float ClampUnit(float value) {
    // NaN is tested first because std::clamp would hand it back unchanged.
    return std::isnan(value) ? 0.0f : std::clamp(value, 0.0f, 1.0f);
}
}  // namespace

void Image::Describe(TypeBuilder<Image>& t) {
    DescribeGraphic(t);
    t.Field("sprite", &Image::sprite);
    t.Field("type", &Image::type);
    t.Field("fillMethod", &Image::fillMethod);
    t.Field("fillOrigin", &Image::fillOrigin);
    t.Field("fillClockwise", &Image::fillClockwise);
    t.Field("fillAmount", &Image::fillAmount_);
}

float Image::FillAmount() const {
    // Clamps on reading too, since the registered field is the raw member and can be written
    // without SetFillAmount.
    return ClampUnit(fillAmount_);
}

void Image::SetFillAmount(float amount) {
    fillAmount_ = ClampUnit(amount);
}

void Image::OnCreate() {
    if (GetComponent<RectTransform>() == nullptr) {
        Object().AddComponent<RectTransform>();
    }
    // NaN differs from everything, so it is reported here as well and becomes 0; 1.5 becomes 1.
    if (ClampUnit(fillAmount_) != fillAmount_) {
        Log::Warning("Image '" + Object().Path() + "': fillAmount " + NumberText(fillAmount_) +
                     " is outside 0..1; clamped to " + NumberText(ClampUnit(fillAmount_)));
        fillAmount_ = ClampUnit(fillAmount_);
    }
    // A radial fill can start at four sides, a straight one at two ends: origin 3 is kept for
    // Radial360 but reset to 0 for Horizontal.
    const int origins = fillMethod == FillMethod::Radial360 ? 4 : 2;
    if (fillOrigin < 0 || fillOrigin >= origins) {
        Log::Warning("Image '" + Object().Path() + "': fillOrigin " + std::to_string(fillOrigin) +
                     " is not one of 0.." + std::to_string(origins - 1) + " for its fill method; using 0");
        fillOrigin = 0;
    }
}

}  // namespace engine
