#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/TypeBuilderFwd.h"
#include "engine/ui/Graphic.h"

namespace engine {

enum class FontStyle { Normal, Bold };
enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};
enum class TextEffect { None, Outline, Shadow };

// A text drawn in its rect in DejaVu Sans, aligned by `alignment`, with an optional outline or
// drop shadow in effectColor offset by effectDistance (canvas units, y up).
class Text : public ComponentOf<Text>, public Graphic {
public:
    static constexpr const char* kTypeName = "Text";
    static void Describe(TypeBuilder<Text>& t);

    std::string text;
    // Height of a line in canvas units.
    float fontSize = 36.0f;
    FontStyle fontStyle = FontStyle::Normal;
    TextAnchor alignment = TextAnchor::MiddleCenter;
    TextEffect effect = TextEffect::None;
    Color effectColor{0.0f, 0.0f, 0.0f, 0.5f};
    Vec2 effectDistance{2.0f, -2.0f};

    void SetText(std::string value) { text = std::move(value); }
    const std::string& GetText() const { return text; }

    Component& AsComponent() override { return *this; }
    const Component& AsComponent() const override { return *this; }
    void OnCreate() override;
};

}  // namespace engine
