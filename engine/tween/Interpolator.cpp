/*
 * Expresses the turn between two rotations as a start, an axis and an angle, then replays a
 * fraction of it.
 */
#include "engine/tween/Interpolator.h"

#include <algorithm>

namespace engine {

Interpolator<Quat>::Span Interpolator<Quat>::Between(const Quat& a, const Quat& b) {
    const Quat start = glm::normalize(a);
    // Chosen so that delta * start equals b; At must therefore multiply from the left.
    Quat delta = glm::normalize(glm::normalize(b) * glm::inverse(start));
    if (delta.w < 0.0f) {
        delta = -delta;  // the same rotation the short way round
    }
    const float sinHalf = std::sqrt(std::max(0.0f, 1.0f - delta.w * delta.w));
    // Too small a turn has no reliable axis; the exact 0 is what At tests for.
    if (sinHalf < 1e-6f) {
        return {start, kUp, 0.0f};
    }
    return {start, Vec3(delta.x, delta.y, delta.z) / sinHalf,
            2.0f * std::acos(std::clamp(delta.w, -1.0f, 1.0f))};
}

Quat Interpolator<Quat>::At(const Span& s, float p) {
    if (s.radians == 0.0f) {
        return s.start;
    }
    return glm::angleAxis(s.radians * p, s.axis) * s.start;
}

}  // namespace engine
