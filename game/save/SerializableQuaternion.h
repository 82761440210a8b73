#pragma once
#include <string>

#include "engine/core/Math.h"

namespace stackfort {

// Four floats the save file can hold, convertible to and from the engine's rotation.
struct SerializableQuaternion {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 0.0f;

    SerializableQuaternion() = default;
    SerializableQuaternion(float xValue, float yValue, float zValue, float wValue)
        : x(xValue), y(yValue), z(zValue), w(wValue) {}
    explicit SerializableQuaternion(engine::Quat q) : x(q.x), y(q.y), z(q.z), w(q.w) {}
    engine::Quat ToQuaternion() const { return engine::Quat(w, x, y, z); }
    // "[x, y, z, w]"
    std::string ToString() const;
    bool operator==(const SerializableQuaternion&) const = default;
};

}  // namespace stackfort
