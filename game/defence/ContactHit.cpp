/*
 * Looks upward from the touched collider for an Enemy and deals it one non-sword hit of 1 point.
 */
#include "game/defence/ContactHit.h"

#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "game/defence/Enemy.h"

namespace stackfort {

void ContactHit::Give(engine::Collider& other) {
    if (Enemy* enemy = other.Object().GetComponentInParent<Enemy>()) {
        enemy->Damage(false);
    }
}

}  // namespace stackfort
