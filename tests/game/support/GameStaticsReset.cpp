#include "engine/services/ProcessState.h"
#include "game/GameStatics.h"

namespace {

// The game's statics join the engine's in the reset before each test.
const bool gameStaticsReset = engine::ProcessState::AddReset(&stackfort::GameStatics::Clear);

}  // namespace
