#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "game/save/SaveGameData.h"
#include "game/save/SaveGameMembers.h"

namespace stackfort {

// Owner of the live save record and of the save file `<data directory>/savedGame.bin`.
// Every change of the record is followed by Save, so the file mirrors the record after the
// last change; nothing is saved on exit.
//
// Two things differ from a plain "truncate and write" save file, so that no player loses a game:
// - Save replaces the file atomically (temporary file in the same folder, flushed, renamed
//   over the old one) on a writer thread; a crash mid-save leaves the previous file, and the
//   temporary it leaves is removed at the next Load.
// - Load, when the file is missing, unreadable or not a save record although it was created
//   before, logs an error naming the file and the problem, moves a bad file aside next to it
//   (never deletes it) and continues as a first launch.
// A save that fails is logged with the file and the reason, and the record stays in memory.
// Without the default record nothing is written over the player's file: the error is logged
// and the record is left as it is (empty on a first launch).
class DataController {
public:
    static SaveGameData gameData;

    // Encodes the record here and hands the bytes to the background writer, which replaces the
    // file; a failure there is logged with the file and the reason.
    static void Save();
    // Returns once every Save made so far has reached the file (or failed and been logged).
    static void WaitForSaves();
    static void Load();
    // Creates the save file from the default record.
    static void FirstTimeLoad();
    // Fills the members the stored file lacked (`stored` holds those it has) from the default
    // record (copies, never shared) and saves; true when any was filled. Sets FieldCount to 48.
    static bool SyncNewData(const SaveGameMembers::Present& stored);
    // The tower list prefix + area (0-9) of `record`: the list itself, or null.
    static SharedList<std::int32_t>* AreaMember(std::string_view prefix, int area, SaveGameData& record);

    static std::filesystem::path SavePath();
    // The default record of "Scriptables/DataBases"; null (after a logged error) when the
    // asset cannot be read.
    static const SaveGameData* DefaultRecord();

private:
    static constexpr const char* saveName = "savedGame";

    // FirstTimeLoad and SyncNewData; false (after a logged error, nothing written) when the
    // default record is not available.
    static bool CreateFromDefault();
    static bool CompleteFromDefault(const SaveGameMembers::Present& stored);
};

}  // namespace stackfort
