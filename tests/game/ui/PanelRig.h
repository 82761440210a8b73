#pragma once
#include <string_view>

#include "engine/core/Key.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

namespace stackfort::test {

// A shipped UI template ("Prefabs/UI/SettingsPanel") placed on a screen canvas of its own, as
// the game scene places it. The template's folders must be linked into the test's asset root.
engine::SceneObject& PlaceOnCanvas(engine::World& world, std::string_view templatePath);

// One frame of `seconds` with `key` pressed in it (released at the start of the next).
void StepWithKey(engine::World& world, engine::Key key, double seconds = 1.0 / 60.0);
void StepFrames(engine::World& world, double seconds, double frame = 1.0 / 60.0);

}  // namespace stackfort::test
