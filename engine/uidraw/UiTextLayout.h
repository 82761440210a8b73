#pragma once
#include <string_view>
#include <vector>

struct ImFont;

namespace engine {

// One line of a laid-out text: a byte range of the text and its width.
struct UiTextLine {
    std::string_view text;
    float width = 0.0f;
};

// Breaks a text into lines at newlines and, when wrapWidth > 0, at word boundaries to fit.
class UiTextLayout {
public:
    static std::vector<UiTextLine> Lines(const ImFont& font, float size, std::string_view text,
                                         float wrapWidth);
};

}  // namespace engine
