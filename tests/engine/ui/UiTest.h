#pragma once
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "engine/core/Input.h"
#include "engine/core/World.h"
#include "engine/ui/RectTransform.h"

// The object behind a pointer a test expects to be set; throws (failing the test) otherwise.
template <class T>
T& Need(T* pointer) {
    if (pointer == nullptr) {
        throw std::runtime_error("expected a value, found null");
    }
    return *pointer;
}

// A world with the UI and camera types registered, a 1080x1920 screen and clean input; scenes
// are given as JSON text.
class UiTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    static void Load(engine::World& world, const std::string& sceneJson);
    static engine::RectTransform& RectAt(engine::World& world, const std::string& path);
    static engine::SceneObject& At(engine::World& world, const std::string& path);

    // One frame each, with the pointer event fed before the frame as the runner does.
    static void Press(engine::World& world, engine::Vec2 at);
    static void Drag(engine::World& world, engine::Vec2 to);
    static void Release(engine::World& world, engine::Vec2 at);
    static void Frame(engine::World& world);
};
