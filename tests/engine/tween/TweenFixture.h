#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/tween/TweenManager.h"

// A world with its tween manager, stepped in frames of 0.25 s (exact in binary, so progress
// values are exact too).
class TweenTest : public ::testing::Test {
protected:
    static constexpr double kFrame = 0.25;

    engine::Transform& NewTransform(const std::string& name = "T", engine::Transform* parent = nullptr) {
        return world.CreateObject(name, parent).GetTransform();
    }
    void Frames(int count, double delta = kFrame) {
        for (int i = 0; i < count; ++i) {
            world.Step(delta);
        }
    }

    engine::World world;
    engine::TweenManager& tweens = engine::TweenManager::For(world);
};

inline void ExpectVec(engine::Vec3 actual, engine::Vec3 expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance) << "x";
    EXPECT_NEAR(actual.y, expected.y, tolerance) << "y";
    EXPECT_NEAR(actual.z, expected.z, tolerance) << "z";
}
