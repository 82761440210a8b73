#pragma once

#include <string>

namespace engine::nrbf {

// A string object (UTF-8). Strings have identity in the stream: two members may share one.
struct StringObject {
    std::string value;
};

}  // namespace engine::nrbf
