/*
 * Reads a colour field from JSON, given either as a '#' hex string or as an array of three or four
 * numbers. Input of another shape throws FieldError through the detail helpers, and the target is
 * assigned only after all its channels have been read.
 */
#include "engine/core/FieldCodec.h"

namespace engine {

namespace {
int HexDigit(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}
}  // namespace

void FieldCodec<Color>::Load(Color& c, const Json& j, FieldLoadContext&) {
    if (j.is_string()) {
        const std::string text = j.get<std::string>();
        if ((text.size() == 7 || text.size() == 9) && text[0] == '#') {
            // Alpha starts at 1, so the seven-character form, which fills just three channels,
            // comes out opaque.
            float channels[4] = {1.0f, 1.0f, 1.0f, 1.0f};
            bool valid = true;
            for (std::size_t i = 1, k = 0; i < text.size(); i += 2, ++k) {
                const int hi = HexDigit(text[i]);
                const int lo = HexDigit(text[i + 1]);
                valid = valid && hi >= 0 && lo >= 0;
                // "#FF8000" gives 1, 128/255 (about 0.502) and 0. A bad digit's -1 also passes
                // through here, but valid is then false and the channels are dropped.
                channels[k] = static_cast<float>(hi * 16 + lo) / 255.0f;
            }
            if (valid) {
                c = Color{channels[0], channels[1], channels[2], channels[3]};
                return;
            }
        }
        detail::Expected("a colour \"#RRGGBB\", \"#RRGGBBAA\" or [r, g, b, a]", j);
    }
    if (j.is_array() && j.size() == 3) {
        float v[3];
        detail::ReadFloats<3>(j, v, "[r, g, b]");
        c = Color{v[0], v[1], v[2], 1.0f};
        return;
    }
    float v[4];
    detail::ReadFloats<4>(j, v, "a colour [r, g, b, a]");
    c = Color{v[0], v[1], v[2], v[3]};
}

}  // namespace engine
