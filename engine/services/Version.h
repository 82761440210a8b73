#pragma once
#include <string_view>

namespace engine {

class Version {
public:
    // The game's version, such as "0.1.0", taken from the build.
    static std::string_view String();
};

}  // namespace engine
