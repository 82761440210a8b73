#pragma once
#include "engine/core/World.h"
#include "game/ui/UpperPanel.h"

namespace stackfort::test {

// The HUD's child layout, with texts and images where the panel looks for them: the coin text
// reads "0/35", the level bar's fill is full and the tutorial holder is hidden.
UpperPanel& BuildHud(engine::World& world);

}  // namespace stackfort::test
