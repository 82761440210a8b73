/*
 * Saves a Rect as four named numbers and loads it back, storing the size and not the far corner: a
 * rect from (10, 20) to (110, 70) has w 100 and h 50.
 */
#pragma once
#include "engine/core/FieldCodec.h"
#include "engine/ui/Rect.h"

namespace engine {

// Rects as {"x", "y", "w", "h"}: the bottom-left corner and the size.
template <>
struct FieldCodec<Rect> {
    static Json Save(const Rect& r) {
        return Json{{"x", detail::WriteFloat(r.position.x)},
                    {"y", detail::WriteFloat(r.position.y)},
                    {"w", detail::WriteFloat(r.size.x)},
                    {"h", detail::WriteFloat(r.size.y)}};
    }
    static void Load(Rect& r, const Json& j, FieldLoadContext&) {
        // All four keys are required, with no defaults for a partial rect; extra keys are ignored.
        if (!j.is_object() || !j.contains("x") || !j.contains("y") || !j.contains("w") || !j.contains("h")) {
            detail::Expected("{\"x\", \"y\", \"w\", \"h\"}", j);
        }
        r.position = Vec2(detail::ReadFloat(j["x"]), detail::ReadFloat(j["y"]));
        r.size = Vec2(detail::ReadFloat(j["w"]), detail::ReadFloat(j["h"]));
    }
};

}  // namespace engine
