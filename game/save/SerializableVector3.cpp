/*
 * Joins the three components into bracketed text and leaves the number format to FloatText.
 */
#include "game/save/SerializableVector3.h"

#include "game/util/FloatText.h"

namespace stackfort {

std::string SerializableVector3::ToString() const {
    return "[" + FloatText::Format(x) + ", " + FloatText::Format(y) + ", " + FloatText::Format(z) + "]";
}

}  // namespace stackfort
