#pragma once
#include <nlohmann/json_fwd.hpp>
#include <string>

#include "engine/services/Expected.h"
#include "game/save/SaveGameData.h"

namespace stackfort {

// The save record as JSON, for players and modders: members in record order, lists as arrays,
// a missing list as null, vectors as {"x", "y", "z"} and rotations as {"x", "y", "z", "w"}.
// Floats are written so that they read back to the same bits; NaN and the infinities are the
// strings "NaN", "Infinity" and "-Infinity".
class SaveGameJson {
public:
    static nlohmann::ordered_json ToJson(const SaveGameData& record);
    // Checks every member: all 48 present, no unknown names, each of its type and range. On the
    // first problem returns an error that names the member.
    static engine::Expected<SaveGameData> FromJson(const nlohmann::json& json);
};

}  // namespace stackfort
