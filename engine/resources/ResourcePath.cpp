/*
 * Judges a resource path by its text alone, without looking at the disk. Problem returns a message
 * for the first rule broken, or nothing for a well-formed path; Check throws that message instead.
 */
#include "engine/resources/ResourcePath.h"

#include "engine/resources/ResourceError.h"

namespace engine {

std::optional<std::string> ResourcePath::Problem(std::string_view path) {
    const std::string quoted = "'" + std::string(path) + "'";
    if (path.empty()) {
        return "empty resource path";
    }
    if (path.front() == '/') {
        return "resource path " + quoted + " is absolute; give it relative to the asset root";
    }
    for (const char c : path) {
        if (c == '\\') {
            return "resource path " + quoted + " contains a backslash; separate folders with '/'";
        }
        // The cast matters where char is signed: bytes of non-ASCII UTF-8 text would be negative
        // and count as control characters.
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) {
            return "resource path " + quoted + " contains a control character";
        }
    }
    std::size_t start = 0;
    // Reaching path.size() is intended: after the slash of "Scenes/" start is 7, the segment is
    // empty and the path is refused.
    while (start <= path.size()) {
        const std::size_t slash = path.find('/', start);
        const std::string_view segment =
            path.substr(start, slash == std::string_view::npos ? path.npos : slash - start);
        if (segment.empty()) {
            return "resource path " + quoted + " has an empty folder name";
        }
        // Only whole segments count, so "a..b" and ".hidden" pass.
        if (segment == "." || segment == "..") {
            return "resource path " + quoted + " contains '" + std::string(segment) +
                   "'; resources stay inside the asset root";
        }
        if (slash == std::string_view::npos) {
            break;
        }
        start = slash + 1;
    }
    return std::nullopt;
}

void ResourcePath::Check(std::string_view path) {
    if (auto problem = Problem(path)) {
        throw ResourceError(std::move(*problem));
    }
}

}  // namespace engine
