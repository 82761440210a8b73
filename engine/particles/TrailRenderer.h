#pragma once
#include <deque>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/TypeBuilderFwd.h"

namespace engine {

// One recorded point of a trail, in world space; age in seconds since it was recorded.
struct TrailPoint {
    Vec3 position{0.0f};
    float age = 0.0f;
};

// Records where its object has been, for a renderer to draw a ribbon through, oldest first.
// Each OnLateUpdate the points age by the frame delta, those older than `time` are dropped, and
// the object's position is added once it lies minVertexDistance or more (and not 0) from
// the newest point. A renderer draws the ribbon startWidth wide and in startColor at the newest
// point, going linearly to endWidth and endColor at the age `time`.
class TrailRenderer : public ComponentOf<TrailRenderer> {
public:
    static constexpr const char* kTypeName = "TrailRenderer";
    static void Describe(TypeBuilder<TrailRenderer>& t);

    // Seconds a point lives.
    float time = 5.0f;
    float minVertexDistance = 0.1f;
    bool emitting = true;
    float startWidth = 0.3f;
    float endWidth = 0.0f;
    Color startColor;
    Color endColor{1.0f, 1.0f, 1.0f, 0.0f};

    void OnCreate() override;
    void OnLateUpdate() override;

    // What OnLateUpdate does with the frame delta.
    void Advance(float deltaTime);
    void Clear() { points_.clear(); }
    const std::deque<TrailPoint>& Points() const { return points_; }

private:
    std::deque<TrailPoint> points_;
};

}  // namespace engine
