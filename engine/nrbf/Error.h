#pragma once

#include <cstddef>
#include <optional>
#include <string>

namespace engine::nrbf {

// Why a stream could not be read or a document could not be written. Reading errors carry the
// byte offset at which the stream went wrong.
struct Error {
    std::string message;
    std::optional<std::size_t> offset;

    // "at byte 42: <message>" for reading errors, the bare message otherwise.
    std::string ToString() const;
};

}  // namespace engine::nrbf
