/*
 * Builds one-dimensional arrays and decides whether an array qualifies for the short form.
 */
#include "engine/nrbf/ArrayObject.h"

namespace engine::nrbf {

ArrayObject ArrayObject::Single(MemberType elementType, std::vector<Value> elements) {
    ArrayObject array;
    // The count has to be taken before elements is moved from below.
    array.lengths = {static_cast<std::int32_t>(elements.size())};
    array.elementType = std::move(elementType);
    array.elements = std::move(elements);
    return array;
}

bool ArrayObject::HasShortForm() const {
    if (shape != BinaryArrayType::Single || lengths.size() != 1) {
        return false;
    }
    const BinaryType kind = elementType.binaryType;
    // Elements of class or array types need the full BinaryArray form.
    return kind == BinaryType::Primitive || kind == BinaryType::String || kind == BinaryType::Object;
}

}  // namespace engine::nrbf
