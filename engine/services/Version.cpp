/*
 * Hands out the build's version and commit strings, separately or joined into one line for
 * display.
 */
#include "engine/services/Version.h"

#include "BuildCommit.h"

namespace engine {

std::string_view Version::String() {
    return BUILD_VERSION;
}

std::string_view Version::Commit() {
    return BUILD_COMMIT;
}

std::string Version::Described() {
    return std::string(String()) + " (commit " + std::string(Commit()) + ")";
}

}  // namespace engine
