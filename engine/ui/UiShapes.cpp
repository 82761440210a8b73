/*
 * Turns sprite names and image fills into convex polygons and cuts one polygon by another.
 * CurveRadius and SegmentsFor lead from a rect to a number of circle steps, which Shape uses to
 * build its outline or pieces. FillRegion separately gives the part of the rect that a fill
 * covers; its radial wedges overshoot the rect, so they only make sense once cut with Clip.
 * Nothing here keeps state, so the functions can be called in any order.
 */
#include "engine/ui/UiShapes.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
constexpr float kPi = 3.14159265358979f;
// Ring thickness and corner radius, as fractions of the rect's smaller half side.
constexpr float kRingInner = 0.72f;
constexpr float kCornerRadius = 0.5f;

// The angle is the ellipse's parameter, counter-clockwise from the right. In a 200x100 rect at
// scale 1, angle 0 lies 100 right of the centre and a quarter turn 50 above it.
Vec2 OnEllipse(const Rect& rect, float radians, float scale) {
    const Vec2 half = rect.size * 0.5f * scale;
    return rect.Center() + Vec2(std::cos(radians) * half.x, std::sin(radians) * half.y);
}

float Cross(Vec2 a, Vec2 b) {
    return a.x * b.y - a.y * b.x;
}

// Counter-clockwise with y up, as long as lo is the lower left corner and hi the upper right.
UiPolygon Quad(Vec2 lo, Vec2 hi) {
    return {lo, Vec2(hi.x, lo.y), hi, Vec2(lo.x, hi.y)};
}
}  // namespace

bool UiShapes::IsBuiltin(std::string_view sprite) {
    return sprite == kCircle || sprite == kRing || sprite == kRoundedRect;
}

// An ellipse is measured by its larger half side so that its long axis gets enough steps. A
// 200x100 rect gives 100 for a circle or ring and 50 * 0.5 = 25 for a rounded rect.
float UiShapes::CurveRadius(std::string_view sprite, const Rect& rect) {
    const float larger = std::max(std::abs(rect.size.x), std::abs(rect.size.y)) * 0.5f;
    if (sprite == kCircle || sprite == kRing) {
        return larger;
    }
    if (sprite == kRoundedRect) {
        return std::min(std::abs(rect.size.x), std::abs(rect.size.y)) * 0.5f * kCornerRadius;
    }
    return 0.0f;
}

int UiShapes::SegmentsFor(float pixels) {
    // NaN and infinity have no int value, so they are answered before the cast. Otherwise a radius
    // of 10 gives the minimum of 12, 42 gives 26 (25.2 rounded up) and 200 the maximum of 64.
    if (!std::isfinite(pixels)) {
        return 64;
    }
    return std::clamp(static_cast<int>(std::ceil(pixels * 0.6f)), 12, 64);
}

std::vector<UiPolygon> UiShapes::Shape(std::string_view sprite, const Rect& rect, int segments) {
    segments = std::max(segments, 8);
    if (sprite == kCircle) {
        UiPolygon circle;
        // Stops one step short of the full turn, because the polygon closes itself and a repeated
        // first point would add an edge of no length.
        for (int i = 0; i < segments; ++i) {
            circle.push_back(
                OnEllipse(rect, 2.0f * kPi * static_cast<float>(i) / static_cast<float>(segments), 1.0f));
        }
        return {circle};
    }
    if (sprite == kRing) {
        std::vector<UiPolygon> pieces;
        // A ring is not convex, so each step becomes its own quad between the inner and outer
        // ellipse. The end angle of one quad is computed like the start angle of the next, so
        // neighbours meet without a gap.
        for (int i = 0; i < segments; ++i) {
            const float a0 = 2.0f * kPi * static_cast<float>(i) / static_cast<float>(segments);
            const float a1 = 2.0f * kPi * static_cast<float>(i + 1) / static_cast<float>(segments);
            pieces.push_back({OnEllipse(rect, a0, kRingInner), OnEllipse(rect, a0, 1.0f),
                              OnEllipse(rect, a1, 1.0f), OnEllipse(rect, a1, kRingInner)});
        }
        return pieces;
    }
    if (sprite == kRoundedRect) {
        const float radius = CurveRadius(sprite, rect);
        const Vec2 lo = rect.Min() + radius;
        const Vec2 hi = rect.Max() - radius;
        // Centres of the corner arcs, in the order in which the loop's start angle advances:
        // bottom right, top right, top left, bottom left.
        const Vec2 centres[4] = {Vec2(hi.x, lo.y), hi, Vec2(lo.x, hi.y), lo};
        const int steps = std::max(2, segments / 4);
        UiPolygon outline;
        for (int corner = 0; corner < 4; ++corner) {
            // Bottom-right first, counter-clockwise; each corner sweeps a quarter turn.
            const float start = -0.5f * kPi + 0.5f * kPi * static_cast<float>(corner);
            // Both ends of the quarter turn are included; the straight sides arise between the
            // last point of one corner and the first of the next. With 12 segments each corner has
            // 3 steps and 4 points, 16 in all.
            for (int s = 0; s <= steps; ++s) {
                const float a = start + 0.5f * kPi * static_cast<float>(s) / static_cast<float>(steps);
                outline.push_back(centres[corner] + Vec2(std::cos(a), std::sin(a)) * radius);
            }
        }
        return {outline};
    }
    return {Quad(rect.Min(), rect.Max())};
}

std::optional<std::vector<UiPolygon>> UiShapes::FillRegion(const Image& image, const Rect& rect) {
    if (image.type != ImageType::Filled) {
        return std::nullopt;
    }
    const float amount = image.FillAmount();
    // A full fill returns no region, meaning no cut is needed, while an empty fill below returns a
    // list without polygons. Callers must keep the two apart.
    if (amount >= 1.0f) {
        return std::nullopt;
    }
    if (amount <= 0.0f) {
        return std::vector<UiPolygon>{};
    }
    const Vec2 lo = rect.Min();
    const Vec2 hi = rect.Max();
    switch (image.fillMethod) {
        case FillMethod::Horizontal: {
            // With x from 0 to 200 and an amount of 0.25 the strip is 50 wide: 150 to 200 for
            // origin 1, 0 to 50 for any other origin.
            const float width = rect.size.x * amount;
            return std::vector<UiPolygon>{image.fillOrigin == 1 ? Quad(Vec2(hi.x - width, lo.y), hi)
                                                                : Quad(lo, Vec2(lo.x + width, hi.y))};
        }
        case FillMethod::Vertical: {
            const float height = rect.size.y * amount;
            return std::vector<UiPolygon>{image.fillOrigin == 1 ? Quad(Vec2(lo.x, hi.y - height), hi)
                                                                : Quad(lo, Vec2(hi.x, lo.y + height))};
        }
        case FillMethod::Radial360:
            break;
    }
    // Radial: wedges of at most a quarter turn from the centre, reaching past the corners.
    static constexpr float kStart[4] = {-0.5f * kPi, 0.0f, 0.5f * kPi, kPi};
    // Origins 0 to 3 start at the bottom, right, top and left. The clamp keeps other values inside
    // the table.
    const float start = kStart[std::clamp(image.fillOrigin, 0, 3)];
    const float direction = image.fillClockwise ? -1.0f : 1.0f;
    const float sweep = 2.0f * kPi * amount;
    // A wedge ends in a straight chord, which for a quarter turn comes as near as 0.71 * reach to
    // the centre. Twice the diagonal keeps even that beyond the corners, which are half a diagonal
    // away.
    const float reach = 2.0f * glm::length(rect.size) + 1e-3f;
    const Vec2 centre = rect.Center();
    std::vector<UiPolygon> wedges;
    // The small subtraction stops rounding from adding a sliver after an exact quarter. An amount
    // of 0.6 is 2.4 quarters, so 3 wedges, the last from 180 to 216 degrees.
    const int pieces = static_cast<int>(std::ceil(sweep / (0.5f * kPi) - 1e-4f));
    for (int i = 0; i < pieces; ++i) {
        const float a0 = start + direction * std::min(sweep, 0.5f * kPi * static_cast<float>(i));
        const float a1 = start + direction * std::min(sweep, 0.5f * kPi * static_cast<float>(i + 1));
        UiPolygon wedge{centre, centre + Vec2(std::cos(a0), std::sin(a0)) * reach,
                        centre + Vec2(std::cos(a1), std::sin(a1)) * reach};
        // Sweeping clockwise reverses the order of the points; the swap makes the wedge
        // counter-clockwise again.
        if (direction < 0.0f) {
            std::swap(wedge[1], wedge[2]);
        }
        wedges.push_back(std::move(wedge));
    }
    return wedges;
}

UiPolygon UiShapes::Clip(const UiPolygon& subject, const UiPolygon& clip) {
    if (clip.size() < 3) {
        return {};
    }
    // Works for either winding of the clip polygon.
    float area = 0.0f;
    for (std::size_t i = 0; i < clip.size(); ++i) {
        area += Cross(clip[i], clip[(i + 1) % clip.size()]);
    }
    const float side = area >= 0.0f ? 1.0f : -1.0f;
    UiPolygon output = subject;
    // Each clip edge trims what the previous one left, which is correct only for a convex clip
    // polygon.
    for (std::size_t e = 0; e < clip.size() && !output.empty(); ++e) {
        const Vec2 a = clip[e];
        const Vec2 b = clip[(e + 1) % clip.size()];
        // Points exactly on the edge's line count as inside, so shapes that merely touch it keep
        // their corners.
        const auto inside = [&](Vec2 p) { return side * Cross(b - a, p - a) >= 0.0f; };
        UiPolygon input = std::move(output);
        output.clear();
        for (std::size_t i = 0; i < input.size(); ++i) {
            const Vec2 current = input[i];
            const Vec2 previous = input[(i + input.size() - 1) % input.size()];
            const bool currentIn = inside(current);
            const bool previousIn = inside(previous);
            // The crossing goes in before the current point to keep the outline in order. For a
            // clip edge from (0,0) to (10,0), going from (5,5) to (5,-5) gives s = -50 / -100 =
            // 0.5 and the point (5,0).
            if (currentIn != previousIn) {
                const Vec2 edge = current - previous;
                // Where previous + s * edge crosses the clip edge's line.
                const float denominator = Cross(b - a, edge);
                if (denominator != 0.0f) {
                    const float s = Cross(b - a, a - previous) / denominator;
                    output.push_back(previous + edge * std::clamp(s, 0.0f, 1.0f));
                }
            }
            if (currentIn) {
                output.push_back(current);
            }
        }
    }
    // One or two remaining points enclose no area and count as nothing.
    return output.size() >= 3 ? output : UiPolygon{};
}

}  // namespace engine
