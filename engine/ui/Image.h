#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/TypeBuilderFwd.h"
#include "engine/ui/Graphic.h"

namespace engine {

enum class ImageType { Simple, Filled };
enum class FillMethod { Horizontal, Vertical, Radial360 };

// A rectangle in `color`, or a sprite tinted by it. `sprite` is a PNG's resource path under
// assets/ ("Sprites/Ring") or one of the built-in shapes "Builtin/Circle", "Builtin/Ring",
// "Builtin/RoundedRect"; empty draws a plain rectangle. A Filled image shows the part
// `FillAmount()` of itself, growing from fillOrigin: Horizontal 0 left, 1 right; Vertical
// 0 bottom, 1 top; Radial360 0 bottom, 1 right, 2 top, 3 left, clockwise or not.
class Image : public ComponentOf<Image>, public Graphic {
public:
    static constexpr const char* kTypeName = "Image";
    static void Describe(TypeBuilder<Image>& t);

    std::string sprite;
    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    int fillOrigin = 0;
    bool fillClockwise = true;

    float FillAmount() const;
    // Clamps to 0..1 (NaN counts as 0).
    void SetFillAmount(float amount);

    Component& AsComponent() override { return *this; }
    const Component& AsComponent() const override { return *this; }
    // Reports an authored fill amount or fill origin out of range, and clamps it.
    void OnCreate() override;

private:
    float fillAmount_ = 1.0f;
};

}  // namespace engine
