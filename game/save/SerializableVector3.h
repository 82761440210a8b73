#pragma once
#include <string>

#include "engine/core/Math.h"

namespace stackfort {

// Three floats the save file can hold, convertible to and from the engine's vector.
struct SerializableVector3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    SerializableVector3() = default;
    SerializableVector3(float xValue, float yValue, float zValue) : x(xValue), y(yValue), z(zValue) {}
    explicit SerializableVector3(engine::Vec3 v) : x(v.x), y(v.y), z(v.z) {}
    engine::Vec3 ToVector() const { return {x, y, z}; }
    // "[x, y, z]"
    std::string ToString() const;
    bool operator==(const SerializableVector3&) const = default;
};

}  // namespace stackfort
