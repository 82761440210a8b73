/*
 * Appends text to a file through a POSIX descriptor that the object owns. The first Append calls
 * Open, later ones reuse fd_, and the destructor closes it. After a failed open fd_ stays
 * negative, so the next Append tries again.
 */
#include "engine/publisher/AnalyticsFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

namespace engine {

AnalyticsFile::~AnalyticsFile() {
    if (fd_ >= 0) {
        ::close(fd_);
    }
}

Status AnalyticsFile::Open() {
    std::error_code ec;
    if (path_.has_parent_path()) {
        std::filesystem::create_directories(path_.parent_path(), ec);
    }
    if (ec) {
        return Unexpected("cannot create the folder of " + path_.string() + ": " + ec.message());
    }
    fd_ = ::open(path_.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (fd_ < 0) {
        return Unexpected("cannot open " + path_.string() + ": " + std::generic_category().message(errno));
    }
    return Done{};
}

Status AnalyticsFile::Append(std::string_view lines) {
    if (fd_ < 0) {
        if (Status opened = Open(); !opened) {
            return opened;
        }
    }
    struct stat before {};
    // Taken before the first write, as this is the length to cut back to.
    const bool sizeKnown = ::fstat(fd_, &before) == 0;
    std::size_t done = 0;
    int failure = 0;
    while (done < lines.size()) {
        const ssize_t count = ::write(fd_, lines.data() + done, lines.size() - done);
        if (count < 0) {
            if (errno == EINTR) {
                // A signal interrupted the call before it wrote anything, so the same bytes are
                // tried again.
                continue;
            }
            failure = errno;
            break;
        }
        done += static_cast<std::size_t>(count);
    }
    if (done == lines.size()) {
        return Done{};
    }
    struct stat after {};
    // Cuts only when the file grew by exactly the bytes written here: 100 before and 30 written
    // must give 130. With 150, cutting back to 100 would also remove another writer's lines.
    if (done > 0 && sizeKnown && ::fstat(fd_, &after) == 0 &&
        after.st_size == before.st_size + static_cast<off_t>(done)) {
        // Failure to cut it off leaves a broken last line; readers skip lines that do not parse.
        [[maybe_unused]] const int ignored = ::ftruncate(fd_, before.st_size);
    }
    return Unexpected("cannot write " + path_.string() + ": " + std::generic_category().message(failure));
}

}  // namespace engine
