#pragma once
#include <string>

#include "engine/core/Color.h"
#include "engine/core/TypeBuilderFwd.h"

namespace engine {

class Canvas;
class Component;
class RectTransform;

// What every drawn UI element has. Not a component by itself: Text and Image are components
// that are also Graphics (find one with object.GetComponent<Graphic>()).
class Graphic {
public:
    virtual ~Graphic() = default;

    Color color{1.0f, 1.0f, 1.0f, 1.0f};
    // Whether pointer presses can land on this element.
    bool raycastTarget = true;

    // The graphic a component is, or null: a type compare instead of a cross-cast, for the UI
    // walks that ask it of every component. Knows each graphic class (Image and Text).
    static Graphic* Of(Component& component);

    virtual Component& AsComponent() = 0;
    virtual const Component& AsComponent() const = 0;
    RectTransform* Rect() const;
    Canvas* GetCanvas() const;
    // Active in the hierarchy, enabled, inside a canvas, and with a rect.
    bool IsDrawable() const;
    // color, tinted by a Button on the same object.
    Color DrawColor() const;

protected:
    // Registers the shared fields of a graphic component class.
    template <class T>
    static void DescribeGraphic(TypeBuilder<T>& t) {
        t.Field("color", static_cast<Color T::*>(&Graphic::color));
        t.Field("raycastTarget", static_cast<bool T::*>(&Graphic::raycastTarget));
    }

    // A number as warnings about authored values show it ("0.5", "1e+06").
    static std::string NumberText(float value);

    Graphic() = default;
    Graphic(const Graphic&) = default;
    Graphic& operator=(const Graphic&) = default;
};

}  // namespace engine
