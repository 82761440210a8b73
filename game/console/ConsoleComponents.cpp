/*
 * Makes DevConsole known to the type registry, so scenes can create it.
 */
#include "game/console/ConsoleComponents.h"

#include "engine/core/TypeRegistry.h"
#include "game/console/DevConsole.h"

namespace stackfort {

void ConsoleComponents::Register() {
    engine::TypeRegistry::Instance().Register<DevConsole>();
}

}  // namespace stackfort
