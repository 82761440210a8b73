/*
 * Gives the engine the value names of two enumerations and then the component types of the
 * character, so it has to run before anything looks up those names or builds those components from
 * a scene.
 */
#include "game/player/PlayerComponents.h"

#include "engine/core/EnumNames.h"
#include "engine/core/TypeRegistry.h"
#include "game/player/AxisOptions.h"
#include "game/player/FloatingJoystick.h"
#include "game/player/InputPanel.h"
#include "game/player/Joystick.h"
#include "game/player/MovementEventAdder.h"
#include "game/player/Player.h"
#include "game/player/PlayerAnimStates.h"
#include "game/player/PlayerAnimationController.h"
#include "game/player/PlayerCanvas.h"
#include "game/player/PlayerCollideControl.h"
#include "game/player/PlayerEvolutionControl.h"
#include "game/player/PlayerFight.h"
#include "game/player/PlayerMovement.h"
#include "game/player/PlayerParticle.h"
#include "game/player/Sword.h"

namespace stackfort {

void PlayerComponents::Register() {
    // SetAnimState turns a state into the string for the animation player through this table, so
    // an entry has to match the player's state name exactly; a state without an entry is stored
    // but not played.
    engine::EnumNames<PlayerAnimStates>::Set({{"Idle", PlayerAnimStates::Idle},
                                              {"Run", PlayerAnimStates::Run},
                                              {"Attack", PlayerAnimStates::Attack}});
    engine::EnumNames<AxisOptions>::Set({{"Both", AxisOptions::Both},
                                         {"Horizontal", AxisOptions::Horizontal},
                                         {"Vertical", AxisOptions::Vertical}});
    engine::TypeRegistry& registry = engine::TypeRegistry::Instance();
    // The types are listed by hand, so a new component needs its include above and a line here.
    registry.Register<Joystick>();
    registry.Register<FloatingJoystick>();
    registry.Register<Player>();
    registry.Register<PlayerAnimationController>();
    registry.Register<PlayerCanvas>();
    registry.Register<PlayerCollideControl>();
    registry.Register<PlayerEvolutionControl>();
    registry.Register<PlayerFight>();
    registry.Register<PlayerParticle>();
    registry.Register<Sword>();
    registry.Register<InputPanel>();
    registry.Register<MovementEventAdder>();
    registry.Register<PlayerMovement>();
}

}  // namespace stackfort
