#pragma once
#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

// Plain file access for setting up and checking tests, independent of the code under test.
class TextFile {
public:
    static std::string Read(const std::filesystem::path& path);
    static void Write(const std::filesystem::path& path, std::string_view text);
};

}  // namespace engine
