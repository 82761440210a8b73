/*
 * Splits a text into lines, first at newlines and then by width, and returns views into the
 * caller's text, which must therefore outlive them.
 */
#include "engine/uidraw/UiTextLayout.h"

#include <imgui.h>

#include <cfloat>

namespace engine {

namespace {
// Trailing blanks are not measured, so they do not shift centred or right-aligned lines.
float Width(const ImFont& font, float size, const char* begin, const char* end) {
    while (end > begin && (end[-1] == ' ' || end[-1] == '\t' || end[-1] == '\r')) {
        --end;
    }
    return font.CalcTextSizeA(size, FLT_MAX, 0.0f, begin, end).x;
}
}  // namespace

std::vector<UiTextLine> UiTextLayout::Lines(const ImFont& font, float size, std::string_view text,
                                            float wrapWidth) {
    std::vector<UiTextLine> lines;
    const char* s = text.data();
    const char* const end = text.data() + text.size();
    // The wrap function takes a scale relative to the font's own size, not a size in units.
    const float scale = font.FontSize > 0.0f ? size / font.FontSize : 1.0f;
    while (s < end) {
        const char* newline = s;
        while (newline < end && *newline != '\n') {
            ++newline;
        }
        const char* lineEnd = newline;
        if (wrapWidth > 0.0f && s < newline) {
            lineEnd = font.CalcWordWrapPositionA(scale, s, newline, wrapWidth);
            if (lineEnd <= s) {
                // Not even one character fits: take one whole UTF-8 character anyway.
                lineEnd = s + 1;
                // Bytes of the form 10xxxxxx continue a UTF-8 character. Taking at least one
                // character guarantees progress.
                while (lineEnd < newline && (static_cast<unsigned char>(*lineEnd) & 0xC0) == 0x80) {
                    ++lineEnd;
                }
            }
        }
        lines.push_back(UiTextLine{std::string_view(s, static_cast<std::size_t>(lineEnd - s)),
                                   Width(font, size, s, lineEnd)});
        s = lineEnd;
        if (s < newline) {
            // A wrapped line: the blanks at the break belong to neither line.
            while (s < newline && (*s == ' ' || *s == '\t')) {
                ++s;
            }
        } else if (s < end) {
            // An empty line between two newlines is kept, but a newline at the very end adds none:
            // "a\n\nb" gives three lines, "a\n" one.
            ++s;  // the newline itself
        }
    }
    return lines;
}

}  // namespace engine
