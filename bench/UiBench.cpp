/*
 * Builds a crowded UI scene in a World and measures two costs on it: producing the draw list for a
 * whole frame, and finding the topmost element under a press. The scene is put together by helpers
 * that create a child object with a RectTransform and then hang a text or an image on it. Each
 * benchmark builds its own World before its timed loop, so creating the scene stays out of the
 * figures. The camera must exist and be aimed before the world canvases are made, because they
 * take their rotation from it.
 */
#include <benchmark/benchmark.h>
#include <imgui.h>

#include <string>

#include "engine/camera/Camera.h"
#include "engine/core/Input.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/uidraw/UiDrawBuilder.h"

namespace {

using engine::Image;
using engine::RectTransform;
using engine::SceneObject;
using engine::Text;
using engine::Vec2;
using engine::Vec3;
using engine::World;

// The returned reference lets the caller set what the parameters leave out, as the scene does with
// the pivot of "Top", and rect.Object() then serves as the parent for nested elements.
RectTransform& Place(World& world, SceneObject& parent, const std::string& name, Vec2 anchorMin,
                     Vec2 anchorMax, Vec2 size, Vec2 position = Vec2(0.0f)) {
    SceneObject& object = world.CreateObject(name, &parent.GetTransform());
    auto& rect = object.AddComponent<RectTransform>();
    rect.anchorMin = anchorMin;
    rect.anchorMax = anchorMax;
    rect.sizeDelta = size;
    rect.anchoredPosition = position;
    return rect;
}

Text& AddText(RectTransform& rect, std::string text, float size, bool outline) {
    auto& t = rect.Object().AddComponent<Text>();
    t.text = std::move(text);
    t.fontSize = size;
    t.effect = outline ? engine::TextEffect::Outline : engine::TextEffect::None;
    return t;
}

Image& AddImage(RectTransform& rect, const char* sprite, float fill = 1.0f) {
    auto& image = rect.Object().AddComponent<Image>();
    image.sprite = sprite;
    if (fill < 1.0f) {
        image.type = engine::ImageType::Filled;
        image.SetFillAmount(fill);
    }
    return image;
}

// The scale of 0.01 turns canvas units into world units, so a 200 by 110 label spans 2 by 1.1. The
// rotation is copied from the camera once, at creation, so a later turn of the camera is not
// followed.
SceneObject& WorldCanvas(World& world, const std::string& name, Vec3 position, Vec2 size,
                         const engine::Camera& eye) {
    SceneObject& root = world.CreateObject(name);
    root.GetTransform().SetPosition(position);
    root.GetTransform().SetLocalScale(Vec3(0.01f));
    root.GetTransform().SetRotation(eye.GetTransform().Rotation());
    auto& canvas = root.AddComponent<engine::Canvas>();
    canvas.renderMode = engine::RenderMode::WorldSpace;
    canvas.Rect()->sizeDelta = size;
    return root;
}

// The game's screen at its busiest: the HUD (coins, level bar, tutorial message, retry, the
// joystick), 40 pay-point labels (price, bar, info line) and 200 enemy health bars, seen from
// the high game camera on a 1080x1920 screen.
void BuildStressScene(World& world) {
    // The same 1080 by 1920 is passed to UiDrawBuilder::Build, and the two must stay equal for the
    // camera and the layout to refer to one screen.
    engine::Input::SetScreenSize({1080, 1920});
    SceneObject& eye = world.CreateObject("Main Camera");
    eye.SetTag(engine::Camera::kMainTag);
    auto& camera = eye.AddComponent<engine::Camera>();
    eye.GetTransform().SetPosition({0, 18, -14});
    // This has to come before the WorldCanvas calls below, which copy the rotation it produces.
    eye.GetTransform().LookAt({0, 0, 6});

    SceneObject& hud = world.CreateObject("Canvas");
    hud.AddComponent<engine::Canvas>();
    hud.AddComponent<engine::CanvasScaler>();
    RectTransform& top = Place(world, hud, "Top", {0, 1}, {1, 1}, {0, 220});
    top.pivot = {0.5f, 1};
    AddImage(top, "Builtin/RoundedRect");
    AddText(Place(world, top.Object(), "Coins", {0, 0}, {0.5f, 1}, {0, 0}), "12/20", 64, true);
    AddText(Place(world, top.Object(), "Level", {0.5f, 0}, {1, 1}, {0, 0}), "LEVEL", 48, true);
    RectTransform& bar = Place(world, hud, "LevelBar", {0.5f, 1}, {0.5f, 1}, {700, 60}, {0, -280});
    AddImage(Place(world, bar.Object(), "Back", {0, 0}, {1, 1}, {0, 0}), "Builtin/RoundedRect");
    AddImage(Place(world, bar.Object(), "Fill", {0, 0}, {1, 1}, {0, 0}), "", 0.4f);
    AddText(Place(world, bar.Object(), "Current", {0, 0.5f}, {0, 0.5f}, {80, 80}), "3", 48, true);
    AddText(Place(world, bar.Object(), "Next", {1, 0.5f}, {1, 0.5f}, {80, 80}), "4", 48, true);
    AddText(Place(world, hud, "Tutorial", {0, 0.5f}, {1, 0.5f}, {-100, 120}, {0, 300}), "Unlock New Island",
            72, true);
    RectTransform& retry = Place(world, hud, "Retry", {1, 1}, {1, 1}, {140, 140}, {-90, -330});
    AddImage(retry, "Builtin/Circle");
    AddText(Place(world, retry.Object(), "Label", {0, 0}, {1, 1}, {0, 0}), "R", 60, false);
    RectTransform& stick = Place(world, hud, "Joystick", {0.5f, 0}, {0.5f, 0}, {320, 320}, {0, 400});
    AddImage(stick, "Builtin/Ring");
    AddImage(Place(world, stick.Object(), "Handle", {0.5f, 0.5f}, {0.5f, 0.5f}, {140, 140}),
             "Builtin/Circle");

    // The labels form 8 columns and 5 rows: x runs from -10.5 to 10.5 in steps of 3, z from 0 to
    // 16 in steps of 4. The row comes from integer division before the cast, so label 39 lands in
    // column 7, row 4, at x 10.5 and z 16.
    for (int i = 0; i < 40; ++i) {
        const Vec3 at(static_cast<float>(i % 8) * 3.0f - 10.5f, 1.5f, static_cast<float>(i / 8) * 4.0f);
        SceneObject& label = WorldCanvas(world, "Label" + std::to_string(i), at, {200, 110}, camera);
        AddText(Place(world, label, "Price", {0, 0.5f}, {1, 1}, {0, 0}), std::to_string(100 + i) + "$", 44,
                true);
        RectTransform& progress = Place(world, label, "Bar", {0, 0.3f}, {1, 0.45f}, {-20, 0});
        AddImage(progress, "Builtin/RoundedRect");
        AddImage(Place(world, progress.Object(), "Fill", {0, 0}, {1, 1}, {0, 0}), "", 0.3f);
        AddText(Place(world, label, "Info", {0, 0}, {1, 0.3f}, {0, 0}), "Upgrade", 28, false);
    }
    // Here the grid is 20 columns by 10 rows, with x from -10 to 9 and z from 0 to 18.
    for (int i = 0; i < 200; ++i) {
        const Vec3 at(static_cast<float>(i % 20) - 10.0f, 2.2f, static_cast<float>(i / 20) * 2.0f);
        SceneObject& bars = WorldCanvas(world, "Enemy" + std::to_string(i), at, {100, 12}, camera);
        AddImage(Place(world, bars, "Back", {0, 0}, {1, 1}, {0, 0}), "");
        // The fill grows from 0.2 to 0.996 at i = 199. It stays below 1, so AddImage makes every
        // one of these bars a Filled image.
        AddImage(Place(world, bars, "Fill", {0, 0}, {1, 1}, {0, 0}), "",
                 0.2f + 0.004f * static_cast<float>(i));
    }
    // One frame is stepped here so that the benchmarks start from a world that has already run,
    // not from freshly added components.
    world.Step(1.0 / 60.0);
}

void BM_UiLayoutAndDrawList(benchmark::State& state) {
    World world;
    BuildStressScene(world);
    engine::UiDrawBuilder builder;
    // An untimed first build keeps one-time work, such as the first growth of the buffers, out of
    // the loop, which then measures repeated builds with the same builder.
    builder.Build(world, {1080, 1920});
    for (auto _ : state) {
        builder.Build(world, {1080, 1920});
        // Using the vertex pointer as an observed result keeps the compiler from dropping the
        // work.
        benchmark::DoNotOptimize(builder.DrawList().VtxBuffer.Data);
    }
    // ImGui can leave commands without elements in the list, and those draw nothing, so they are
    // not counted.
    int commands = 0;
    for (const ImDrawCmd& command : builder.DrawList().CmdBuffer) {
        commands += command.ElemCount > 0 ? 1 : 0;
    }
    // The counters are read after the loop and describe the last build alone, so they do not grow
    // with the number of iterations.
    state.counters["elements"] = static_cast<double>(builder.Elements().size());
    state.counters["vertices"] = builder.DrawList().VtxBuffer.Size;
    state.counters["drawCommands"] = commands;
}
BENCHMARK(BM_UiLayoutAndDrawList)->Unit(benchmark::kMillisecond);

// A press on the stress scene: every raycast target is tested, world labels through the camera.
void BM_UiPressHitTest(benchmark::State& state) {
    World world;
    BuildStressScene(world);
    // The event system is looked up once, outside the loop, so only the raycast is timed.
    engine::EventSystem& events = engine::EventSystem::For(world);
    for (auto _ : state) {
        benchmark::DoNotOptimize(events.RaycastTop({540, 400}));
    }
}
BENCHMARK(BM_UiPressHitTest)->Unit(benchmark::kMicrosecond);

}  // namespace
