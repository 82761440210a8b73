/*
 * Formats an error for display, prefixing the byte offset when there is one.
 */
#include "engine/nrbf/Error.h"

namespace engine::nrbf {

std::string Error::ToString() const {
    if (!offset) {
        return message;
    }
    return "at byte " + std::to_string(*offset) + ": " + message;
}

}  // namespace engine::nrbf
