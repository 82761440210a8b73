#include "engine/services/Version.h"

namespace engine {

std::string_view Version::String() {
    return BUILD_VERSION;
}

}  // namespace engine
