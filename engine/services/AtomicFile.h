#pragma once
#include <cstddef>
#include <filesystem>
#include <span>
#include <string_view>
#include <vector>

#include "engine/services/Expected.h"

namespace engine {

// Whole-file reads and writes that never leave a half-written file behind.
// Every failure comes back as a message naming the file and the system's reason.
class AtomicFile {
public:
    // Writes `bytes` to a temporary file next to `path`, syncs it and renames it over `path`, so a
    // reader sees either the old contents or the new ones. Creates missing parent folders. On
    // failure the temporary is removed and the old file is left as it was.
    static Status Write(const std::filesystem::path& path, std::span<const std::byte> bytes);
    static Status Write(const std::filesystem::path& path, std::string_view text);

    // Removes the temporary files that Writes of `path` left in its folder when their process was
    // killed mid-write, recognised by name, and returns their paths. A temporary of another
    // process that is still running is kept; call it while this process writes no `path`.
    // Nothing else in the folder is touched.
    static Expected<std::vector<std::filesystem::path>> RemoveLeftTemporaries(
        const std::filesystem::path& path);

    static Expected<std::vector<std::byte>> ReadAll(const std::filesystem::path& path);

    // Renames a file that cannot be used to "<name>.<reason>-<YYYYmmdd-HHMMSS>" (then "-1",
    // "-2"... if that name is taken) in the same folder and returns the new path. Never
    // overwrites or deletes anything.
    static Expected<std::filesystem::path> MoveAside(const std::filesystem::path& path,
                                                     std::string_view reason);
    // The same name for a copy that leaves the file where it is: a second link to it where the
    // file system allows one, else a copy. A file replaced later (atomically, by Write) keeps
    // the copy unchanged, so there is no moment without a file at `path`.
    static Expected<std::filesystem::path> CopyAside(const std::filesystem::path& path,
                                                     std::string_view reason);
};

}  // namespace engine
