#pragma once
#include <cmath>

#include "engine/core/Color.h"
#include "engine/core/Math.h"

namespace engine {

// Values a tween can animate. Between(start, end) prepares the change once, when the tween
// starts; At(span, p) is the value at progress p (0 start, 1 end; beyond 0..1, for overshooting
// easings and incremental loops, it extrapolates); Distance(span) is the size of the change, for
// speed-based durations.
template <class T>
struct Interpolator;

template <class V>
struct LinearInterpolator {
    struct Span {
        V start;
        V change;
    };
    static Span Between(const V& a, const V& b) { return {a, b - a}; }
    static V At(const Span& s, float p) { return s.start + s.change * p; }
};

template <>
struct Interpolator<float> : LinearInterpolator<float> {
    static float Distance(const Span& s) { return std::abs(s.change); }
};

// Integers round to the nearest value.
template <>
struct Interpolator<int> {
    struct Span {
        int start;
        int end;
    };
    static Span Between(int a, int b) { return {a, b}; }
    static int At(const Span& s, float p) {
        return static_cast<int>(
            std::lround(static_cast<double>(s.start) + (static_cast<double>(s.end) - s.start) * p));
    }
    static float Distance(const Span& s) {
        return std::abs(static_cast<float>(s.end) - static_cast<float>(s.start));
    }
};

template <class V>
struct VectorInterpolator : LinearInterpolator<V> {
    static float Distance(const typename LinearInterpolator<V>::Span& s) { return glm::length(s.change); }
};
template <>
struct Interpolator<Vec2> : VectorInterpolator<Vec2> {};
template <>
struct Interpolator<Vec3> : VectorInterpolator<Vec3> {};
template <>
struct Interpolator<Vec4> : VectorInterpolator<Vec4> {};

template <>
struct Interpolator<Color> {
    using Span = LinearInterpolator<Vec4>::Span;
    static Span Between(const Color& a, const Color& b) {
        return LinearInterpolator<Vec4>::Between({a.r, a.g, a.b, a.a}, {b.r, b.g, b.b, b.a});
    }
    static Color At(const Span& s, float p) {
        const Vec4 v = LinearInterpolator<Vec4>::At(s, p);
        return {v.x, v.y, v.z, v.w};
    }
    static float Distance(const Span& s) { return glm::length(s.change); }
};

// Rotations turn the shortest way about one axis, at constant angular speed; Distance is in
// degrees.
template <>
struct Interpolator<Quat> {
    struct Span {
        Quat start;
        Vec3 axis;
        float radians;
    };
    static Span Between(const Quat& a, const Quat& b);
    static Quat At(const Span& s, float p);
    static float Distance(const Span& s) { return glm::degrees(s.radians); }
};

}  // namespace engine
