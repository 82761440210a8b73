/*
 * Gives each log level the fixed lower-case word that appears in log tags.
 */
#include "engine/services/LogLevel.h"

namespace engine {

std::string_view LogLevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
    }
    // Reached only by a value cast from outside the enumerators.
    return "unknown";
}

}  // namespace engine
