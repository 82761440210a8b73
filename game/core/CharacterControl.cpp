/*
 * Defines the shared character pointer, which is null until a character is published.
 */
#include "game/core/CharacterControl.h"

namespace stackfort {

CharacterControl* CharacterControl::instance = nullptr;

}  // namespace stackfort
