#include "engine/services/Version.h"

namespace engine {

std::string_view Version::String() {
    return STACKFORT_VERSION;
}

}  // namespace engine
