/*
 * Sets up and drives UI tests: Load turns JSON text into a world's scene, At and RectAt find parts
 * of it by path, and the pointer steps each run one frame on it. Input is process-wide state, so
 * SetUp and TearDown both put it back, and a test may leave it changed.
 */
#include "tests/engine/ui/UiTest.h"

#include <stdexcept>

#include "engine/camera/CameraTypes.h"
#include "engine/resources/SceneLoader.h"
#include "engine/ui/UiTypes.h"
#include "tests/engine/ui/UiProbe.h"

using engine::Input;
using engine::Vec2;
using engine::World;

void UiTest::SetUp() {
    engine::UiTypes::Register();
    engine::CameraTypes::Register();
    engine::TypeRegistry::Instance().Register<PointerProbe>();
    engine::TypeRegistry::Instance().Register<PressOnlyProbe>();
    // The log is shared by the whole process; events left from an earlier test would otherwise
    // count in this one.
    PointerProbe::Log().clear();
    Input::Reset();
    Input::BeginFrame();
    Input::SetScreenSize({1080.0f, 1920.0f});
}

void UiTest::TearDown() {
    Input::Reset();
    Input::BeginFrame();
    Input::SetScreenSize({1080.0f, 1920.0f});
}

void UiTest::Load(World& world, const std::string& sceneJson) {
    engine::SceneData scene =
        engine::SceneLoader::Build(engine::Json::parse(sceneJson), "test.json", "Scenes/Test");
    world.AdoptScene(std::move(scene.roots));
}

engine::SceneObject& UiTest::At(World& world, const std::string& path) {
    engine::SceneObject* object = world.Find(path);
    // An unknown path ends the test here, with the path in the message, so callers can use the
    // reference unchecked.
    if (object == nullptr) {
        throw std::runtime_error("no object " + path);
    }
    return *object;
}

engine::RectTransform& UiTest::RectAt(World& world, const std::string& path) {
    auto* rect = At(world, path).GetComponent<engine::RectTransform>();
    if (rect == nullptr) {
        throw std::runtime_error("no RectTransform on " + path);
    }
    return *rect;
}

void UiTest::Press(World& world, Vec2 at) {
    // The event goes in after BeginFrame and before Step, so that this frame's step handles it.
    Input::BeginFrame();
    Input::PointerPress(at);
    world.Step(1.0 / 60.0);
}

void UiTest::Drag(World& world, Vec2 to) {
    Input::BeginFrame();
    Input::PointerDrag(to);
    world.Step(1.0 / 60.0);
}

void UiTest::Release(World& world, Vec2 at) {
    Input::BeginFrame();
    Input::PointerRelease(at);
    world.Step(1.0 / 60.0);
}

void UiTest::Frame(World& world) {
    Input::BeginFrame();
    world.Step(1.0 / 60.0);
}
