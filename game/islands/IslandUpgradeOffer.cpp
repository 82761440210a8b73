/*
 * Defines the shared upgrade-offer pointer, which starts out as null.
 */
#include "game/islands/IslandUpgradeOffer.h"

namespace stackfort {

IslandUpgradeOffer* IslandUpgradeOffer::live = nullptr;

}  // namespace stackfort
