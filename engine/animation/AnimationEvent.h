#pragma once
#include <string>

#include "engine/core/OperationArgument.h"

namespace engine {

// A named operation that a clip calls on its object's components when its time is passed.
struct AnimationEvent {
    float time = 0.0f;
    std::string operation;
    // Authored as "argument": a string fills the text, a number the number.
    OperationArgument argument;
};

}  // namespace engine
