#pragma once
#include <filesystem>
#include <string>
#include <string_view>

#include "engine/services/Expected.h"

namespace engine {

// The analytics file, opened for appending on first use (with its missing folders) and closed
// when destroyed. Other processes may append to the same file at the same time.
class AnalyticsFile {
public:
    explicit AnalyticsFile(std::filesystem::path path) : path_(std::move(path)) {}
    ~AnalyticsFile();
    AnalyticsFile(const AnalyticsFile&) = delete;
    AnalyticsFile& operator=(const AnalyticsFile&) = delete;

    const std::filesystem::path& Path() const { return path_; }

    // Appends `lines` at the end of the file, all of them or none: after a failed write (disk
    // full, file too large) the part already written is cut off again, so the file keeps whole
    // lines, unless another writer appended in between. On failure a message naming the file
    // and the reason.
    Status Append(std::string_view lines);

private:
    Status Open();

    std::filesystem::path path_;
    int fd_ = -1;
};

}  // namespace engine
