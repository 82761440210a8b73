/*
 * Answers what the drawn UI elements have in common by looking up components on the element's
 * object and its parents at each call, storing nothing in the graphic.
 */
#include "engine/ui/Graphic.h"

#include <sstream>

#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiLookup.h"

namespace engine {

// Casting to the concrete class first lets the compiler adjust the pointer to its Graphic base. A
// new graphic class must be added here, or it yields null.
Graphic* Graphic::Of(Component& component) {
    if (component.IsType<Image>()) {
        return static_cast<Image*>(&component);
    }
    if (component.IsType<Text>()) {
        return static_cast<Text*>(&component);
    }
    return nullptr;
}

std::string Graphic::NumberText(float value) {
    std::ostringstream out;
    out << value;
    return out.str();
}

RectTransform* Graphic::Rect() const {
    return FindUi<RectTransform>(AsComponent().Object());
}

Canvas* Graphic::GetCanvas() const {
    return AsComponent().Object().GetComponentInParent<Canvas>(true);
}

bool Graphic::IsDrawable() const {
    const Component& self = AsComponent();
    return self.IsActiveAndEnabled() && Rect() != nullptr && GetCanvas() != nullptr;
}

Color Graphic::DrawColor() const {
    const Button* button = FindUi<Button>(AsComponent().Object());
    // A disabled button leaves the colour untinted. Otherwise channels multiply: 0.5 under a tint
    // of 0.5 gives 0.25.
    if (button == nullptr || !button->Enabled()) {
        return color;
    }
    const Color tint = button->CurrentTint();
    return Color{color.r * tint.r, color.g * tint.g, color.b * tint.b, color.a * tint.a};
}

}  // namespace engine
