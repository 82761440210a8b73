#pragma once
#include <cstdint>

namespace stackfort {

// The kind of a tower: which parts of its model turn and shoot, and which projectiles it throws.
enum class AmmoType : std::int32_t {
    Electrics = 0,
    Magic = 1,
    CannonBall = 2,
    Arrow = 3,
    Fire = 4,
    Catapult = 5,
};

// "CannonBall" for AmmoType::CannonBall; "" for a value outside the enumeration.
const char* AmmoTypeName(AmmoType type);
// Lets scenes author the kind by name.
void RegisterAmmoTypeNames();

}  // namespace stackfort
