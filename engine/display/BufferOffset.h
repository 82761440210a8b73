#pragma once
#include <cstddef>

namespace engine {

// A byte offset into the bound vertex buffer, as the pointer that GL's attribute calls take.
inline const void* BufferOffset(std::size_t bytes) {
    return reinterpret_cast<const void*>(bytes);  // NOLINT: GL's API
}

}  // namespace engine
