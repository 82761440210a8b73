#pragma once
#include <filesystem>
#include <string_view>

#include "engine/core/FieldCodecFwd.h"

namespace engine {

// Reads and parses an authored JSON file. Strict JSON: no comments, no trailing commas.
class JsonFile {
public:
    // Throws ResourceError naming the file, and for a syntax error its line and column.
    static Json Read(const std::filesystem::path& file);
    // Parses `text` read from `file` (the name is only used in errors).
    static Json Parse(std::string_view text, const std::string& file);
};

}  // namespace engine
