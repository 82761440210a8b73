#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/ShadowFrustum.h"

namespace engine {
namespace {

// A camera as Camera builds its matrices: at `position`, pitched down, 9:16 portrait.
struct View {
    Mat4 view;
    Mat4 projection;
    Vec3 position;
};
View HighCamera(Vec3 position, float pitchDegrees, float farPlane = 200.0f) {
    const Quat rotation = EulerToQuat(Vec3(pitchDegrees, 0.0f, 0.0f));
    const Mat4 cameraToWorld = glm::translate(Mat4(1.0f), position) * glm::mat4_cast(rotation);
    const Mat4 view = glm::scale(Mat4(1.0f), Vec3(1.0f, 1.0f, -1.0f)) * glm::inverse(cameraToWorld);
    return {view, glm::perspectiveRH_NO(glm::radians(55.0f), 9.0f / 16.0f, 0.5f, farPlane), position};
}

Vec3 Clip(const Mat4& m, Vec3 p) {
    const Vec4 c = m * Vec4(p, 1.0f);
    return Vec3(c) / c.w;
}

bool Inside(Vec3 clip) {
    return std::abs(clip.x) <= 1.0f && std::abs(clip.y) <= 1.0f && std::abs(clip.z) <= 1.0f;
}

// The ground point seen at a screen position (NDC), or nothing when that ray misses it.
std::optional<Vec3> GroundAt(const View& v, Vec2 ndc) {
    const Mat4 inverse = glm::inverse(v.projection * v.view);
    const Vec3 a = Clip(inverse, Vec3(ndc, -1.0f));
    const Vec3 b = Clip(inverse, Vec3(ndc, 1.0f));
    if (!(a.y > 0.0f && b.y < 0.0f)) {
        return std::nullopt;
    }
    return a + (b - a) * (a.y / (a.y - b.y));
}

const Vec3 kLight = glm::normalize(Vec3(0.5f, -0.75f, 0.3f));

TEST(ShadowFrustumTest, TheVisibleGroundAndWhatStandsOnItFitInTheBox) {
    const View v = HighCamera({0.0f, 12.5f, -10.0f}, 47.0f);
    const auto fit = ShadowFrustum::FitView(v.view, v.projection, kLight, 45.0f, -0.5f, 6.0f, 1024);
    ASSERT_FALSE(fit.empty);
    int checked = 0;
    for (float x = -1.0f; x <= 1.0f; x += 0.25f) {
        for (float y = -1.0f; y <= 1.0f; y += 0.25f) {
            const auto ground = GroundAt(v, {x, y});
            if (!ground || glm::distance(*ground, v.position) > 40.0f) {
                continue;
            }
            ++checked;
            EXPECT_TRUE(Inside(Clip(fit.viewProjection, *ground))) << x << ", " << y;
            // A caster up at the ceiling between the light and this point shades it: it must
            // be in the box too, or the point would be lit by mistake.
            const Vec3 caster = *ground - kLight * (6.0f / -kLight.y);
            EXPECT_TRUE(Inside(Clip(fit.viewProjection, caster))) << x << ", " << y;
        }
    }
    EXPECT_GT(checked, 40);
}

TEST(ShadowFrustumTest, AViewTowardsTheHorizonIsCutAtTheShadowDistance) {
    // Nearly level: the far plane is 1000 away, but shadows only matter up to 40.
    const View v = HighCamera({0.0f, 10.0f, 0.0f}, 10.0f, 1000.0f);
    const auto fit = ShadowFrustum::FitView(v.view, v.projection, kLight, 40.0f, -0.5f, 6.0f, 1024);
    ASSERT_FALSE(fit.empty);
    // 1024 texels over the box: a box of a few dozen units, not hundreds.
    EXPECT_LT(fit.texelSize * 1024.0f, 60.0f);
    EXPECT_GT(fit.texelSize * 1024.0f, 5.0f);
}

TEST(ShadowFrustumTest, LookingAtTheSkyNeedsNoShadowMap) {
    const View v = HighCamera({0.0f, 50.0f, 0.0f}, -60.0f);
    const auto fit = ShadowFrustum::FitView(v.view, v.projection, kLight, 40.0f, -0.5f, 6.0f, 1024);
    EXPECT_TRUE(fit.empty);
}

TEST(ShadowFrustumTest, SlidingTheCameraMovesTheMapByWholeTexels) {
    // Shadow edges stay put while the camera follows the player: a fixed world point keeps its
    // place inside its texel.
    const Vec3 landmark(1.3f, 0.0f, 4.7f);
    auto texel = [&](float dx) {
        const View v = HighCamera({dx, 12.5f, -10.0f}, 47.0f);
        const auto fit = ShadowFrustum::FitView(v.view, v.projection, kLight, 45.0f, -0.5f, 6.0f, 1024);
        const Vec3 clip = Clip(fit.viewProjection, landmark);
        return Vec2(clip) * 0.5f * 1024.0f;
    };
    const Vec2 before = texel(0.0f);
    for (float dx : {0.01f, 0.237f, 1.5f}) {
        const Vec2 after = texel(dx);
        const Vec2 shift = after - before;
        EXPECT_NEAR(shift.x, std::round(shift.x), 0.02f) << dx;
        EXPECT_NEAR(shift.y, std::round(shift.y), 0.02f) << dx;
    }
}

TEST(ShadowFrustumTest, ClippingKeepsOnlyTheSlabOfTheVolume) {
    // A box from y = -2 to 4 clipped to [0, 1]: the slab's eight corners remain.
    std::array<Vec3, 8> corners = {Vec3{-1, -2, -1}, Vec3{1, -2, -1}, Vec3{1, -2, 1}, Vec3{-1, -2, 1},
                                   Vec3{-1, 4, -1},  Vec3{1, 4, -1},  Vec3{1, 4, 1},  Vec3{-1, 4, 1}};
    const auto points = ShadowFrustum::ClipToHeights(corners, 0.0f, 1.0f);
    ASSERT_FALSE(points.empty());
    for (const Vec3& p : points) {
        EXPECT_GE(p.y, -1e-5f);
        EXPECT_LE(p.y, 1.0f + 1e-5f);
    }
    EXPECT_TRUE(ShadowFrustum::ClipToHeights(corners, 5.0f, 6.0f).empty());
}

TEST(ShadowFrustumTest, StraightDownLightAndZeroDirectionStillFit) {
    const View v = HighCamera({0.0f, 12.5f, -10.0f}, 47.0f);
    for (const Vec3 light : {Vec3(0.0f, -1.0f, 0.0f), Vec3(0.0f)}) {
        const auto fit = ShadowFrustum::FitView(v.view, v.projection, light, 45.0f, -0.5f, 6.0f, 1024);
        ASSERT_FALSE(fit.empty);
        EXPECT_TRUE(std::isfinite(fit.viewProjection[0][0]));
        EXPECT_TRUE(Inside(Clip(fit.viewProjection, *GroundAt(v, {0.0f, 0.0f}))));
    }
}

}  // namespace
}  // namespace engine
