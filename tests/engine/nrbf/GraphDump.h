#pragma once

#include "engine/nrbf/Document.h"

#include <string>

namespace engine::nrbf::test {

// Prints a document in the text form the interop program prints a graph in: depth first from
// the root, members in order, objects with identity numbered at their first visit ("#3") and
// referred to after ("@3"), value-type objects inline. Two graphs print alike exactly when
// they hold the same values in the same shape.
std::string DumpGraph(const Document& document);

}  // namespace engine::nrbf::test
