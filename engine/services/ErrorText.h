#pragma once
#include <string>

namespace engine {

// Short texts for error messages about files a player or a modder edits.
class ErrorText {
public:
    // A JSON library message without its "[json.exception.parse_error.101] " tag.
    static std::string FromJsonException(const char* what);
    // At most 40 characters of a value, with "..." when cut.
    static std::string Shortened(std::string text);
};

}  // namespace engine
