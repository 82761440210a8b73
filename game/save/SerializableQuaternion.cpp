/*
 * Joins the four components into bracketed text with w last, each number formatted by FloatText.
 */
#include "game/save/SerializableQuaternion.h"

#include "game/util/FloatText.h"

namespace stackfort {

std::string SerializableQuaternion::ToString() const {
    return "[" + FloatText::Format(x) + ", " + FloatText::Format(y) + ", " + FloatText::Format(z) + ", " +
           FloatText::Format(w) + "]";
}

}  // namespace stackfort
