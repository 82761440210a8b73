#pragma once
#include <string>
#include <string_view>

namespace engine {

class Version {
public:
    // The game's version, such as "0.1.0", taken from the build.
    static std::string_view String();
    // The commit the build comes from (twelve hex digits), or "unknown" outside a git checkout.
    static std::string_view Commit();
    // "0.1.0 (commit 4b5a34b1c2d3)": what --version and the log's first line show.
    static std::string Described();
};

}  // namespace engine
