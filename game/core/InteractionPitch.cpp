/*
 * Defines the shared dispatcher pointer, which starts as null.
 */
#include "game/core/InteractionPitch.h"

namespace stackfort {

InteractionPitch* InteractionPitch::current = nullptr;

}  // namespace stackfort
