#pragma once

#include "engine/nrbf/Enumerations.h"
#include "engine/nrbf/MemberType.h"
#include "engine/nrbf/Value.h"

#include <cstdint>
#include <vector>

namespace engine::nrbf {

// An array of any shape. A single-dimensional array with no lower bound whose elements are
// primitives, strings or objects is written in its short form (ArraySingle*), every other
// array as a BinaryArray.
struct ArrayObject {
    BinaryArrayType shape = BinaryArrayType::Single;
    std::vector<std::int32_t> lengths;      // one per dimension
    std::vector<std::int32_t> lowerBounds;  // one per dimension for the *Offset shapes, else empty
    MemberType elementType;
    std::vector<Value> elements;  // row-major

    static ArrayObject Single(MemberType elementType, std::vector<Value> elements);

    bool HasShortForm() const;
};

}  // namespace engine::nrbf
