/*
 * Turns a float into text, with fixed words for NaN and the infinities and std::to_chars for the
 * rest.
 */
#include "game/util/FloatText.h"

#include <charconv>
#include <cmath>

namespace stackfort {

std::string FloatText::Format(float value) {
    if (std::isnan(value)) {
        return "NaN";
    }
    if (std::isinf(value)) {
        return value > 0 ? "Infinity" : "-Infinity";
    }
    // The longest shortest form of a float, such as -1.17549435e-38, has 15 characters, so the
    // conversion cannot run out of room.
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof(buffer), value);
    return std::string(buffer, result.ptr);
}

}  // namespace stackfort
