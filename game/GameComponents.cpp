#include "game/GameComponents.h"

#include "game/console/ConsoleComponents.h"
#include "game/core/CoreComponents.h"
#include "game/defence/DefenceComponents.h"
#include "game/economy/EconomyComponents.h"
#include "game/islands/IslandComponents.h"
#include "game/player/PlayerComponents.h"
#include "game/presentation/PresentationComponents.h"
#include "game/ui/UiComponents.h"
#include "game/upgrades/UpgradeComponents.h"

namespace stackfort {

// The one place above every game folder, so each folder registers only its own classes.
void GameComponents::Register() {
    ConsoleComponents::Register();
    CoreComponents::Register();
    DefenceComponents::Register();
    EconomyComponents::Register();
    IslandComponents::Register();
    PlayerComponents::Register();
    PresentationComponents::Register();
    UiComponents::Register();
    UpgradeComponents::Register();
}

}  // namespace stackfort
