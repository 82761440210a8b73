#pragma once

#include "engine/nrbf/Document.h"
#include "engine/nrbf/Result.h"

#include <cstdint>
#include <vector>

namespace engine::nrbf {

// Serializes a Document in the layout the platform's binary formatter produces for the same
// graph: the root first, objects it refers to after it in the order they are first met, each
// class described once and referred to by ClassWithId after, value-type objects inline, object
// ids numbered as the formatter numbers them. Never throws; a document that cannot be written
// (a dangling reference, a value of the wrong type, a value type that contains itself) is an Error.
class Writer {
public:
    static Result<std::vector<std::uint8_t>> Write(const Document& document);
    // Writes into out, replacing its contents and keeping its capacity.
    static Status WriteTo(const Document& document, std::vector<std::uint8_t>& out);
};

}  // namespace engine::nrbf
