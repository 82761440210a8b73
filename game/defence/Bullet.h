#pragma once
#include "engine/core/TypeBuilderFwd.h"
#include "game/defence/ContactHit.h"

namespace stackfort {

// Gives a tower hit to any enemy that touches its trigger (see ContactHit).
class Bullet : public ContactHitComponent<Bullet> {
public:
    static constexpr const char* kTypeName = "Bullet";
    static void Describe(engine::TypeBuilder<Bullet>& /*t*/) {}
};

}  // namespace stackfort
