/*
 * Supplies the text name of each tower kind and feeds the same names to the engine's enum table,
 * so code and scenes share one spelling.
 */
#include "game/defence/AmmoType.h"

#include <string>
#include <utility>
#include <vector>

#include "engine/core/EnumNames.h"

namespace stackfort {

const char* AmmoTypeName(AmmoType type) {
    switch (type) {
        case AmmoType::Electrics:
            return "Electrics";
        case AmmoType::Magic:
            return "Magic";
        case AmmoType::CannonBall:
            return "CannonBall";
        case AmmoType::Arrow:
            return "Arrow";
        case AmmoType::Fire:
            return "Fire";
        case AmmoType::Catapult:
            return "Catapult";
    }
    return "";
}

void RegisterAmmoTypeNames() {
    std::vector<std::pair<std::string, AmmoType>> names;
    // Walks the values 0 to 5 by number, so the kinds must stay contiguous with Catapult last; one
    // added after it needs a new upper bound here.
    for (int value = static_cast<int>(AmmoType::Electrics); value <= static_cast<int>(AmmoType::Catapult);
         ++value) {
        names.emplace_back(AmmoTypeName(static_cast<AmmoType>(value)), static_cast<AmmoType>(value));
    }
    engine::EnumNames<AmmoType>::Set(std::move(names));
}

}  // namespace stackfort
