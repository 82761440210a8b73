/*
 * Keeps a queue of world positions with ages: a new point enters at the back with age 0, and
 * expired ones leave at the front. All points age by the same amount, so the front is the oldest
 * and expiry need look no further. OnCreate repairs bad limits before they are used.
 */
#include "engine/particles/TrailRenderer.h"

#include <cmath>
#include <string>

#include "engine/core/Clock.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/services/Log.h"

namespace engine {

void TrailRenderer::Describe(TypeBuilder<TrailRenderer>& t) {
    t.Field("time", &TrailRenderer::time);
    t.Field("minVertexDistance", &TrailRenderer::minVertexDistance);
    t.Field("emitting", &TrailRenderer::emitting);
    t.Field("startWidth", &TrailRenderer::startWidth);
    t.Field("endWidth", &TrailRenderer::endWidth);
    t.Field("startColor", &TrailRenderer::startColor);
    t.Field("endColor", &TrailRenderer::endColor);
}

void TrailRenderer::OnCreate() {
    const std::string where = "TrailRenderer on '" + Object().Path() + "': ";
    // A negated comparison also catches NaN. Infinity passes, and then points never expire.
    if (!(time >= 0.0f) || std::isnan(time)) {
        Log::Warning(where + "time " + std::to_string(time) + " must be >= 0; using 0");
        time = 0.0f;
    }
    // Infinity is refused here, because no gap could reach it and the trail would stop at its
    // first point.
    if (!(minVertexDistance >= 0.0f) || !std::isfinite(minVertexDistance)) {
        Log::Warning(where + "minVertexDistance " + std::to_string(minVertexDistance) +
                     " must be >= 0; using 0");
        minVertexDistance = 0.0f;
    }
}

void TrailRenderer::OnLateUpdate() {
    Advance(Clock::Current().FrameDelta());
}

void TrailRenderer::Advance(float deltaTime) {
    // A zero, negative or non-finite delta ages nothing, but expiry and recording below still run.
    if (deltaTime > 0.0f && std::isfinite(deltaTime)) {
        for (TrailPoint& point : points_) {
            point.age += deltaTime;
        }
    }
    while (!points_.empty() && points_.front().age > time) {
        points_.pop_front();
    }
    // Checked after expiry, so an existing trail still fades out once emission stops.
    if (!emitting) {
        return;
    }
    const Vec3 here = GetTransform().Position();
    // A point where the newest one already is would add nothing to draw.
    const float gap = points_.empty() ? 0.0f : glm::distance(points_.back().position, here);
    if (points_.empty() || (gap >= minVertexDistance && gap > 0.0f)) {
        points_.push_back(TrailPoint{here, 0.0f});
    }
}

}  // namespace engine
