/*
 * Joins the parts of a resource error into one message and also keeps each part by itself for
 * callers.
 */
#include "engine/resources/ResourceError.h"

namespace engine {

namespace {
std::string Compose(const std::string& file, const std::string& pointer, const std::string& problem) {
    std::string text;
    for (const std::string* part : {&file, &pointer, &problem}) {
        // File "a.json", no pointer and "cannot open the file" give "a.json: cannot open the
        // file".
        if (!part->empty()) {
            text += (text.empty() ? "" : ": ") + *part;
        }
    }
    return text;
}
}  // namespace

// The base is initialized before the members, so Compose reads the strings before they are moved.
ResourceError::ResourceError(std::string file, std::string pointer, std::string problem)
    : std::runtime_error(Compose(file, pointer, problem)),
      file_(std::move(file)),
      pointer_(std::move(pointer)),
      problem_(std::move(problem)) {}

}  // namespace engine
