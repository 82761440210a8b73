#pragma once
#include "engine/core/TypeBuilderFwd.h"
#include "game/defence/ContactHit.h"

namespace stackfort {

// A part of a tower model that gives a tower hit to any enemy touching its trigger (see
// ContactHit).
class TurretPart : public ContactHitComponent<TurretPart> {
public:
    static constexpr const char* kTypeName = "TurretPart";
    static void Describe(engine::TypeBuilder<TurretPart>& /*t*/) {}
};

}  // namespace stackfort
