/*
 * Reads a file whole and parses it as JSON, reporting open and parser failures as ResourceError.
 * Read passes the text to Parse, where Position turns the parser's byte offset into a line and
 * column and Reason cuts the parser's own preamble, so the place is not given twice.
 */
#include "engine/resources/JsonFile.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "engine/core/FieldCodec.h"
#include "engine/resources/ResourceError.h"

namespace engine {

namespace {
// "line L, column C" of the byte the parser stopped at (1-based, columns in bytes).
std::string Position(std::string_view text, std::size_t byte) {
    // The offset counts from 1, so 0 is guarded against wrapping around, and an error at the end
    // of input is held to the text's size.
    const std::size_t at = std::min(byte > 0 ? byte - 1 : 0, text.size());
    const std::string_view before = text.substr(0, at);
    const auto line = std::count(before.begin(), before.end(), '\n') + 1;
    const std::size_t lineStart = before.rfind('\n');
    const std::size_t column = lineStart == std::string_view::npos ? at + 1 : at - lineStart;
    return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

// The parser's own text without its "[json.exception...] parse error at ...: " preamble.
std::string Reason(const std::string& what) {
    const std::size_t column = what.find("column ");
    if (column != std::string::npos) {
        const std::size_t colon = what.find(": ", column);
        if (colon != std::string::npos) {
            return what.substr(colon + 2);
        }
    }
    const std::size_t bracket = what.find("] ");
    return bracket != std::string::npos ? what.substr(bracket + 2) : what;
}
}  // namespace

Json JsonFile::Read(const std::filesystem::path& file) {
    // Binary mode keeps the parser's byte offsets equal to those in the file.
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        throw ResourceError(file.string(), {}, "cannot open the file");
    }
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad()) {
        throw ResourceError(file.string(), {}, "cannot read the file");
    }
    return Parse(text.str(), file.string());
}

Json JsonFile::Parse(std::string_view text, const std::string& file) {
    try {
        return Json::parse(text);
    } catch (const Json::parse_error& e) {
        throw ResourceError(file, {}, Position(text, e.byte) + ": " + Reason(e.what()));
    } catch (const Json::exception& e) {
        // These carry no byte offset, for example a number too large to represent, so the message
        // has no position.
        throw ResourceError(file, {}, Reason(e.what()));
    }
}

}  // namespace engine
