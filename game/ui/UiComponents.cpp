/*
 * Enters the screen component types in the shared type registry. A new screen component needs its
 * include and its own Register call here before scene loading can create it by type.
 */
#include "game/ui/UiComponents.h"

#include "engine/core/TypeRegistry.h"
#include "game/ui/CompletePanel.h"
#include "game/ui/LoadingScreen.h"
#include "game/ui/SceneLoadLayer.h"
#include "game/ui/SettingsPanel.h"
#include "game/ui/UIScaler.h"
#include "game/ui/UpperPanel.h"

namespace stackfort {

void UiComponents::Register() {
    engine::TypeRegistry& registry = engine::TypeRegistry::Instance();
    registry.Register<SceneLoadLayer>();
    registry.Register<LoadingScreen>();
    registry.Register<UIScaler>();
    registry.Register<UpperPanel>();
    registry.Register<SettingsPanel>();
    registry.Register<CompletePanel>();
}

}  // namespace stackfort
