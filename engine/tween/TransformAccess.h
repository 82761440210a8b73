#pragma once
#include "engine/core/Transform.h"

namespace engine {

// Reads and writes one property of a transform through plain functions (no allocation).
template <class T>
struct TransformAccess {
    Transform* transform;
    T (*get)(const Transform&);
    void (*set)(Transform&, T);

    T Get() const { return get(*transform); }
    void Set(T value) const { set(*transform, value); }
};

}  // namespace engine
