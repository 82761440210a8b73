/*
 * Places UI templates on a canvas and drives the world in frames with scripted key input. Both
 * stepping helpers begin an input frame before they step the world, so a press belongs to a single
 * frame.
 */
#include "tests/game/ui/PanelRig.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/Input.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Canvas.h"

namespace stackfort::test {

engine::SceneObject& PlaceOnCanvas(engine::World& world, std::string_view templatePath) {
    engine::SceneObject& canvas = world.CreateObject("Canvas");
    canvas.AddComponent<engine::Canvas>();
    const engine::SceneObject* prototype = engine::Resources::LoadTemplate(std::string(templatePath));
    EXPECT_NE(prototype, nullptr) << templatePath;
    // EXPECT does not end the function, and ASSERT cannot be used where a value is returned, so
    // the canvas stands in as a valid reference.
    if (prototype == nullptr) {
        return canvas;
    }
    return world.Instantiate(*prototype, &canvas.GetTransform());
}

void StepWithKey(engine::World& world, engine::Key key, double seconds) {
    engine::Input::BeginFrame();
    engine::Input::KeyDown(key);
    world.Step(seconds);
    engine::Input::KeyUp(key);
}

void StepFrames(engine::World& world, double seconds, double frame) {
    // The small slack keeps rounding in the summed time from adding an extra frame.
    for (double t = 0.0; t < seconds - 1e-9; t += frame) {
        engine::Input::BeginFrame();
        world.Step(frame);
    }
}

}  // namespace stackfort::test
