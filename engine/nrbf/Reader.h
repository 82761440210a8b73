#pragma once

#include "engine/nrbf/Document.h"
#include "engine/nrbf/ReadOptions.h"
#include "engine/nrbf/Result.h"

#include <cstdint>
#include <span>

namespace engine::nrbf {

// Parses one binary-formatter stream into a Document. Never throws; any defect of the
// stream comes back as an Error with the byte offset where it was found.
class Reader {
public:
    static Result<Document> Read(std::span<const std::uint8_t> bytes, const ReadOptions& options = {});
};

}  // namespace engine::nrbf
