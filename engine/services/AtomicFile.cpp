/*
 * Replaces, reads, sets aside and cleans up after whole files with POSIX calls, reporting errors
 * as messages. A write goes to a uniquely named temporary in the target's folder, which is synced
 * and then renamed over the target. The temporary's name carries the writer's process id, and the
 * cleanup later parses that id to tell abandoned files from those of a running process. MoveAside
 * and CopyAside share one naming loop and differ only in the step that claims a name. The
 * low-level helpers return 0 or an errno value, which the public methods turn into text.
 */
#include "engine/services/AtomicFile.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <ctime>
#include <string_view>
#include <system_error>

#include "engine/services/Log.h"

namespace engine {

namespace {

// Keeps temporary names apart within one process, even when several threads write the same path;
// the process id keeps them apart between processes.
std::atomic<unsigned> temporaryCounter{0};

std::string ErrnoText(int error) {
    return std::generic_category().message(error);
}

// A bare file name has an empty parent path, which cannot be opened as a folder, so "." stands in
// for it.
std::filesystem::path FolderOf(const std::filesystem::path& path) {
    return path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
}

// Write and RemoveLeftTemporaries both build names from this, so a change here applies to both.
// For "save.json" it gives ".save.json.tmp-".
std::string TemporaryPrefix(const std::filesystem::path& path) {
    return "." + path.filename().string() + ".tmp-";
}

bool AllDigits(std::string_view text) {
    return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
}

// The writer's process id of a temporary named "<prefix><pid>-<counter>", or 0 for any other name.
pid_t TemporaryOwner(std::string_view name, std::string_view prefix) {
    if (!name.starts_with(prefix)) {
        return 0;
    }
    name.remove_prefix(prefix.size());
    const std::size_t dash = name.find('-');
    // At most nine digits are accepted before the dash, so the number fits pid_t and stol cannot
    // overflow. With the prefix removed, "4242-7" gives 4242, while "4242-7-1" and "-7" give 0.
    if (dash == std::string_view::npos || !AllDigits(name.substr(0, dash)) ||
        !AllDigits(name.substr(dash + 1)) || dash > 9) {
        return 0;
    }
    return static_cast<pid_t>(std::stol(std::string(name.substr(0, dash))));
}

// Signal 0 delivers nothing and only tests whether the process exists; EPERM means it exists but
// belongs to another user. This process's own id counts as not other, so its own temporaries can
// be removed, among them those of a dead process whose id it now has.
bool IsOtherLiveProcess(pid_t pid) {
    return pid != ::getpid() && (::kill(pid, 0) == 0 || errno == EPERM);
}

// Returns 0 or the errno of the failure.
int WriteFully(int fd, const std::byte* data, std::size_t size) {
    while (size > 0) {
        // write may take fewer bytes than asked, so the loop moves on by what was taken: 100 bytes
        // with 60 written leaves 40 for the next round. A call interrupted by a signal is simply
        // repeated.
        const ssize_t written = ::write(fd, data, size);
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return errno;
        }
        data += written;
        size -= static_cast<std::size_t>(written);
    }
    return 0;
}

// Makes a rename inside `folder` survive a power cut. Returns 0 or the errno of the failure;
// file systems that cannot sync a folder (EINVAL) count as success.
int SyncFolder(const std::filesystem::path& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        return errno;
    }
    // The result is fixed before close, which may change errno.
    const int result = ::fsync(fd) == 0 || errno == EINVAL ? 0 : errno;
    ::close(fd);
    return result;
}

std::string Timestamp() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
}

// Renames without replacing an existing target; EEXIST when the target is taken.
int RenameNoReplace(const std::filesystem::path& from, const std::filesystem::path& to) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) {
        return 0;
    }
    // Only these two errors mean that the flag or the call is unsupported; others, EEXIST among
    // them, are the real answer and go back to the caller.
    if (errno != EINVAL && errno != ENOSYS) {
        return errno;
    }
    // The file system cannot refuse to replace; check first instead.
    struct stat existing {};
    // lstat does not follow links, so even a symbolic link to nothing counts as a taken name.
    if (::lstat(to.c_str(), &existing) == 0) {
        return EEXIST;
    }
    return std::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

}  // namespace

Status AtomicFile::Write(const std::filesystem::path& path, std::span<const std::byte> bytes) {
    const std::string name = path.string();
    if (!path.has_filename()) {
        return Unexpected("cannot write '" + name + "': the path names no file");
    }
    const std::filesystem::path folder = FolderOf(path);
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) {
        return Unexpected("cannot write " + name + ": cannot create folder " + folder.string() + ": " +
                          ec.message());
    }

    // The temporary sits in the target's own folder because rename cannot move a file across file
    // systems.
    const std::filesystem::path temporary = folder / (TemporaryPrefix(path) + std::to_string(::getpid()) +
                                                      "-" + std::to_string(temporaryCounter.fetch_add(1)));
    // O_EXCL makes the open fail if the name already exists, instead of writing into another
    // writer's file.
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) {
        return Unexpected("cannot write " + name + ": cannot create temporary file " + temporary.string() +
                          ": " + ErrnoText(errno));
    }

    std::string failedStep;
    // From here the first failure is kept with the step it came from, and later steps other than
    // close and cleanup are skipped.
    int failure = WriteFully(fd, bytes.data(), bytes.size());
    if (failure != 0) {
        failedStep = "writing failed";
    } else if (::fsync(fd) != 0) {
        failure = errno;
        failedStep = "syncing to disk failed";
    }
    // close runs whatever happened before, so the descriptor is released, but its error counts
    // only if nothing failed earlier.
    if (::close(fd) != 0 && failure == 0) {
        failure = errno;
        failedStep = "closing failed";
    }
    // The rename comes after the sync; the other way round, a power cut could leave the final name
    // on a file whose contents never reached the disk.
    if (failure == 0 && std::rename(temporary.c_str(), path.c_str()) != 0) {
        failure = errno;
        failedStep = "cannot replace the file";
    }
    if (failure != 0) {
        ::unlink(temporary.c_str());
        return Unexpected("cannot write " + name + ": " + failedStep + ": " + ErrnoText(failure));
    }

    // The new contents are in place either way; only their survival of a power cut is in doubt.
    if (const int syncFailure = SyncFolder(folder); syncFailure != 0) {
        Log::Warning("wrote " + name + " but could not sync folder " + folder.string() + ": " +
                     ErrnoText(syncFailure));
    }
    return Done{};
}

Status AtomicFile::Write(const std::filesystem::path& path, std::string_view text) {
    return Write(path, std::as_bytes(std::span(text.data(), text.size())));
}

Expected<std::vector<std::filesystem::path>> AtomicFile::RemoveLeftTemporaries(
    const std::filesystem::path& path) {
    const std::string name = path.string();
    if (!path.has_filename()) {
        return Unexpected("cannot clean up after '" + name + "': the path names no file");
    }
    const std::string prefix = TemporaryPrefix(path);
    std::vector<std::filesystem::path> removed;
    std::error_code ec;
    std::filesystem::directory_iterator entries(FolderOf(path), ec);
    if (ec) {
        // A folder that does not exist holds no leftovers, so the result is an empty list and not
        // an error.
        if (ec == std::errc::no_such_file_or_directory) {
            return removed;
        }
        return Unexpected("cannot look for temporary files of " + name + ": " + ec.message());
    }
    for (const auto& entry : entries) {
        const std::string entryName = entry.path().filename().string();
        const pid_t owner = TemporaryOwner(entryName, prefix);
        // The owner is checked for 0 before kill sees it, since process id 0 would address the
        // caller's whole process group.
        if (owner <= 0 || IsOtherLiveProcess(owner) || !entry.is_regular_file(ec)) {
            continue;
        }
        // The first file that cannot be removed ends the cleanup with an error; files removed
        // before it stay removed, but their paths are not returned.
        if (::unlink(entry.path().c_str()) != 0) {
            return Unexpected("cannot remove temporary file " + entry.path().string() + ": " +
                              ErrnoText(errno));
        }
        removed.push_back(entry.path());
    }
    return removed;
}

Expected<std::vector<std::byte>> AtomicFile::ReadAll(const std::filesystem::path& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return Unexpected("cannot read " + path.string() + ": " + ErrnoText(errno));
    }
    std::vector<std::byte> bytes;
    struct stat info {};
    // The size only reserves memory. The loop below reads until end of file, so a file that
    // reports size 0 or grows meanwhile is still read to its end.
    if (::fstat(fd, &info) == 0 && info.st_size > 0) {
        bytes.reserve(static_cast<std::size_t>(info.st_size));
    }
    std::byte chunk[65536];
    while (true) {
        const ssize_t count = ::read(fd, chunk, sizeof chunk);
        if (count < 0) {
            if (errno == EINTR) {
                continue;
            }
            const int failure = errno;
            ::close(fd);
            return Unexpected("cannot read " + path.string() + ": " + ErrnoText(failure));
        }
        if (count == 0) {
            break;
        }
        bytes.insert(bytes.end(), chunk, chunk + count);
    }
    ::close(fd);
    return bytes;
}

namespace {

// Runs `place(target)` for "<name>.<reason>-<timestamp>" and then "-1", "-2"... until one is
// free; `place` returns 0, EEXIST for a taken name, or another errno.
template <class Place>
Expected<std::filesystem::path> PlaceAside(const std::filesystem::path& path, std::string_view reason,
                                           std::string_view verb, Place place) {
    const std::string name = path.string();
    const std::string what = "cannot " + std::string(verb) + " ";
    if (!path.has_filename()) {
        return Unexpected(what + "'" + name + "': the path names no file");
    }
    // A slash in the reason would make the target a path into another folder.
    if (reason.empty() || reason.find('/') != std::string_view::npos) {
        return Unexpected(what + name + ": bad reason '" + std::string(reason) + "'");
    }
    // The timestamp is taken once, so all attempts share one base and differ only in the suffix.
    const std::string base = path.filename().string() + "." + std::string(reason) + "-" + Timestamp();
    const std::filesystem::path folder = FolderOf(path);
    constexpr int kMaxAttempts = 1000;
    // Attempt 0 uses the bare base and attempts 1 to 999 add "-1" to "-999". Only EEXIST moves on
    // to the next name; another error ends the search.
    for (int attempt = 0; attempt < kMaxAttempts; ++attempt) {
        const std::filesystem::path target =
            folder / (attempt == 0 ? base : base + "-" + std::to_string(attempt));
        const int failure = place(target);
        if (failure == 0) {
            // The result is ignored: the file already has its new name, and a failed sync only
            // puts its survival of a power cut in doubt.
            SyncFolder(folder);
            return target;
        }
        if (failure != EEXIST) {
            return Unexpected(what + name + " to " + target.string() + ": " + ErrnoText(failure));
        }
    }
    return Unexpected(what + name + ": every name up to " + base + "-" + std::to_string(kMaxAttempts - 1) +
                      " is taken");
}

// A second name for the file, or a copy where links are not allowed; never replaces `to`.
int LinkOrCopy(const std::filesystem::path& from, const std::filesystem::path& to) {
    if (::link(from.c_str(), to.c_str()) == 0) {
        return 0;
    }
    const int linkFailure = errno;
    // A taken name must go back as EEXIST so that PlaceAside tries the next one, and after ENOENT
    // a copy would fail too. Other link errors fall through to the copy.
    if (linkFailure == EEXIST || linkFailure == ENOENT) {
        return linkFailure;
    }
    std::error_code ec;
    // With no options set, copy_file refuses an existing target and reports it as an error, so the
    // copy does not overwrite either.
    if (std::filesystem::copy_file(from, to, std::filesystem::copy_options::none, ec)) {
        return 0;
    }
    // If the copy failed without giving a code, the link's error is returned, because 0 would tell
    // PlaceAside that the file is in place.
    return ec.value() != 0 ? ec.value() : linkFailure;
}

}  // namespace

Expected<std::filesystem::path> AtomicFile::MoveAside(const std::filesystem::path& path,
                                                      std::string_view reason) {
    return PlaceAside(path, reason, "move aside",
                      [&](const std::filesystem::path& target) { return RenameNoReplace(path, target); });
}

Expected<std::filesystem::path> AtomicFile::CopyAside(const std::filesystem::path& path,
                                                      std::string_view reason) {
    return PlaceAside(path, reason, "copy aside",
                      [&](const std::filesystem::path& target) { return LinkOrCopy(path, target); });
}

}  // namespace engine
