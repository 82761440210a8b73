#include "engine/services/Assertion.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/services/Log.h"

namespace engine {

void Assertion::Fail(const char* condition, std::string_view message, const char* file, int line) {
    std::string text = "assertion failed: ";
    text += condition;
    if (!message.empty()) {
        text += ": ";
        text += message;
    }
    text += " (";
    text += file;
    text += ':';
    text += std::to_string(line);
    text += ')';
    // The log may not echo (tests keep it quiet), and an abort must always say why.
    if (!Log::Echoes()) {
        std::fprintf(stderr, "%s\n", text.c_str());
    }
    Log::Error(text);
    std::fflush(stderr);
    std::abort();
}

}  // namespace engine
