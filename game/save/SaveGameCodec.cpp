/*
 * Joins the steps between a save record and its bytes. Encoding goes straight to the stream
 * writer, while decoding first parses the bytes into a general document and then maps that
 * document onto the record. A failure in either decoding step returns an error with the same
 * prefix.
 */
#include "game/save/SaveGameCodec.h"

#include "engine/nrbf/Reader.h"
#include "game/save/SaveGameLayout.h"
#include "game/save/SaveGameStreamWriter.h"

namespace stackfort {

namespace {
constexpr const char* kNotARecord = "not a save record: ";

// The options are built on the first call and shared by later ones; C++ makes this initialization
// happen once even with several threads.
const engine::nrbf::ReadOptions& Options() {
    // Streams written without member types name them through these.
    static const engine::nrbf::ReadOptions options = [] {
        engine::nrbf::ReadOptions o;
        o.knownClasses = {SaveGameLayout::Record(), SaveGameLayout::Vector3(), SaveGameLayout::Quaternion()};
        return o;
    }();
    return options;
}
}  // namespace

std::vector<std::uint8_t> SaveGameCodec::Encode(const SaveGameData& record) {
    std::vector<std::uint8_t> out;
    EncodeTo(record, out);
    return out;
}

void SaveGameCodec::EncodeTo(const SaveGameData& record, std::vector<std::uint8_t>& out) {
    SaveGameStreamWriter::Write(record, out);
}

engine::nrbf::Result<SaveGameData> SaveGameCodec::Decode(std::span<const std::uint8_t> bytes,
                                                         Present* present) {
    auto document = engine::nrbf::Reader::Read(bytes, Options());
    if (!document) {
        return engine::nrbf::Error{kNotARecord + document.GetError().ToString(), std::nullopt};
    }
    auto record = SaveGameDocumentReader::Read(*document, present);
    if (!record) {
        return engine::nrbf::Error{kNotARecord + record.GetError().message, std::nullopt};
    }
    return record;
}

engine::nrbf::Result<SaveGameData> SaveGameCodec::Decode(std::span<const std::byte> bytes, Present* present) {
    // Both byte types have size one, so the element count carries over unchanged.
    return Decode(std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()), present);
}

}  // namespace stackfort
