#pragma once
#include <string>

namespace engine {

// The argument a caller by name (an animation event) passes; each operation reads the part
// its method takes.
struct OperationArgument {
    std::string text;
    float number = 0.0f;
};

}  // namespace engine
