/*
 * Gives the shared overlay pointer its storage, null until an overlay publishes itself.
 */
#include "game/core/SceneTransition.h"

namespace stackfort {

SceneTransition* SceneTransition::current = nullptr;

}  // namespace stackfort
