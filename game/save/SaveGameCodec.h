#pragma once
#include <cstdint>
#include <span>
#include <vector>

#include "engine/nrbf/Result.h"
#include "game/save/SaveGameDocumentReader.h"

namespace stackfort {

// The save file's bytes: the record as the platform's binary formatter writes it (library
// "Assembly-CSharp", class "SaveGameData", lists as List`1, the two vector types as structs),
// and back. Decoding takes a record from any library and of any age (see
// SaveGameDocumentReader); every problem is an error that begins "not a save record: ".
class SaveGameCodec {
public:
    using Present = SaveGameDocumentReader::Present;

    static std::vector<std::uint8_t> Encode(const SaveGameData& record);
    // The same into `out`, reusing its capacity: what a save that runs after every bill paid uses.
    static void EncodeTo(const SaveGameData& record, std::vector<std::uint8_t>& out);

    // `present`, when given, gets the members the file holds.
    static engine::nrbf::Result<SaveGameData> Decode(std::span<const std::uint8_t> bytes,
                                                     Present* present = nullptr);
    static engine::nrbf::Result<SaveGameData> Decode(std::span<const std::byte> bytes,
                                                     Present* present = nullptr);
};

}  // namespace stackfort
