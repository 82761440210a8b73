/*
 * Picks the current world's clock, or a shared idle one without a world.
 */
#include "engine/core/Clock.h"

#include "engine/core/World.h"

namespace engine {

const Clock& Clock::Current() {
    static const Clock idle;
    World* world = World::Current();
    return world != nullptr ? world->GetClock() : idle;
}

}  // namespace engine
