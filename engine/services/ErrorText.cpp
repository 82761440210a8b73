/*
 * Trims error text for display without rejecting any input: text that lacks the tag or is short
 * enough comes back unchanged.
 */
#include "engine/services/ErrorText.h"

namespace engine {

std::string ErrorText::FromJsonException(const char* what) {
    std::string text = what;
    const std::size_t end = text.find("] ");
    // Skipping the two characters of "] " turns "[json.exception.parse_error.101] parse error"
    // into "parse error".
    return text.starts_with("[json.exception.") && end != std::string::npos ? text.substr(end + 2) : text;
}

std::string ErrorText::Shortened(std::string text) {
    constexpr std::size_t kMaxShown = 40;
    if (text.size() > kMaxShown) {
        text.resize(kMaxShown);
        text += "...";
    }
    return text;
}

}  // namespace engine
