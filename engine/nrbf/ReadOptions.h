#pragma once

#include "engine/nrbf/ClassInfo.h"

#include <cstddef>
#include <memory>
#include <vector>

namespace engine::nrbf {

// Bounds that keep a hostile stream from costing more than a sane one could.
struct ReadLimits {
    // Member values and array elements over the whole stream. Null runs let a few bytes stand
    // for many elements, so the input size alone does not bound them.
    std::size_t maxValues = std::size_t{1} << 21;
    // Objects written inline within objects (structs in structs, arrays of structs).
    int maxDepth = 64;
};

struct ReadOptions {
    ReadLimits limits;
    // Member types for classes that a stream writes without them (ClassWithMembers and
    // SystemClassWithMembers), matched by class name and member names. Generic lists and
    // classes described earlier in the same stream need no entry.
    std::vector<std::shared_ptr<const ClassInfo>> knownClasses;
    // Bytes after MessageEnd are an error unless allowed.
    bool allowTrailingBytes = false;
};

}  // namespace engine::nrbf
