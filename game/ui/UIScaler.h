#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/TypeBuilderFwd.h"

namespace stackfort {

// Picks the canvas scaler's reference resolution from the screen's aspect ratio, once, so the
// portrait layout fits phones and tablets alike.
class UIScaler : public engine::ComponentOf<UIScaler> {
public:
    static constexpr const char* kTypeName = "UIScaler";
    static void Describe(engine::TypeBuilder<UIScaler>&) {}
    static UIScaler* instance;

    void ScreenResolutionArranger();

    // The reference resolution for a screen of this height over width; `authored` when the
    // screen is taller than every listed phone.
    static engine::Vec2 ReferenceFor(float aspect, engine::Vec2 authored);

    void OnCreate() override;
    void OnDestroy() override;
};

}  // namespace stackfort
