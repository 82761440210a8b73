/*
 * Loads a save file in stages: the size check comes before the content is read into memory, and
 * decoding comes last. Each failure becomes a message and a reason.
 */
#include "game/save/SaveGameFile.h"

#include <span>
#include <system_error>
#include <utility>

#include "engine/services/AtomicFile.h"
#include "game/save/SaveGameCodec.h"

namespace stackfort {

namespace fs = std::filesystem;

bool SaveGameFile::IsThere(const fs::path& path) {
    std::error_code ec;
    // The error code is tested after the call has set it, as && evaluates left to right.
    return fs::symlink_status(path, ec).type() != fs::file_type::not_found && !ec;
}

engine::Expected<StoredRecord, SaveFileProblem> SaveGameFile::Read(const fs::path& path) {
    std::error_code ec;
    const std::uintmax_t size = fs::file_size(path, ec);
    // A failed size query is passed over here; the read that follows decides the outcome.
    if (!ec && size > kLargest) {
        return SaveFileProblem{
            path.string() + " is " + std::to_string(size) + " bytes, far more than a save record", "damaged"};
    }
    const auto bytes = engine::AtomicFile::ReadAll(path);
    if (!bytes) {
        return SaveFileProblem{bytes.GetError(), IsThere(path) ? "unreadable" : ""};
    }
    SaveGameMembers::Present present;
    auto record = SaveGameCodec::Decode(std::span(*bytes), &present);
    if (!record) {
        // The decoder's message starts with "not a save record: ", so it completes the sentence
        // begun here.
        return SaveFileProblem{path.string() + " is " + record.GetError().message, "damaged"};
    }
    return StoredRecord{std::move(*record), present};
}

}  // namespace stackfort
