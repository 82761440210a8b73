#pragma once
#include <filesystem>
#include <string_view>

#include "engine/services/Expected.h"
#include "engine/services/LogLevel.h"
#include "engine/services/LogLine.h"

namespace engine {

class LogCapture;

// The engine log: one line per message, "[info] text", "[warning] text" or "[error] text", on
// standard error and, once a file is open, appended to that file as well, where each line
// starts with the local date and time to the millisecond ("2026-12-25 09:50:01.123 [info] text"):
// the file gathers run after run. Safe to call from any thread; lines never interleave.
class Log {
public:
    static void Info(std::string_view text);
    static void Warning(std::string_view text);
    static void Error(std::string_view text);
    static void Write(LogLevel level, std::string_view text);

    // Appends every later line to `path` (creating it and its folders), flushed per line.
    // Replaces a file opened before. On failure a message naming the file; lines go on reaching
    // the console and the captures.
    static Status OpenFile(const std::filesystem::path& path);
    static void CloseFile();
    // Writes a separator line to the file only, before the lines of a new run:
    // "===== 2026-12-25 09:50:01 <title> =====".
    static void StartRun(std::string_view title);

    // Whether lines go to standard error (on by default); the file and captures get them anyway.
    static void SetEcho(bool enabled);
    static bool Echoes();

private:
    friend class LogCapture;
    static void AddCapture(LogCapture* capture);
    static void RemoveCapture(LogCapture* capture);
};

}  // namespace engine
