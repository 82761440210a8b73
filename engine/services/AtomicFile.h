#pragma once
#include <cstddef>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Whole-file reads and writes that never leave a half-written file behind.
// Every failure returns false / nothing / an empty path and, if `error` is given, stores a
// message naming the file and the system's reason.
class AtomicFile {
public:
    // Writes `bytes` to a temporary file next to `path`, syncs it and renames it over `path`, so a
    // reader sees either the old contents or the new ones. Creates missing parent folders. On
    // failure the temporary is removed and the old file is left as it was.
    static bool Write(const std::filesystem::path& path, std::span<const std::byte> bytes,
                      std::string* error);
    static bool Write(const std::filesystem::path& path, std::string_view text, std::string* error);

    static std::optional<std::vector<std::byte>> ReadAll(const std::filesystem::path& path,
                                                         std::string* error);

    // Renames a file that cannot be used to "<name>.<reason>-<YYYYmmdd-HHMMSS>" (then "-1",
    // "-2"... if that name is taken) in the same folder and returns the new path. Never
    // overwrites or deletes anything; returns an empty path on failure.
    static std::filesystem::path MoveAside(const std::filesystem::path& path, std::string_view reason,
                                           std::string* error);
};

}  // namespace engine
