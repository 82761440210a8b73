/*
 * Makes AnimationPlayer, the one component registered here, known to the shared TypeRegistry.
 */
#include "engine/animation/AnimationTypes.h"

#include "engine/animation/AnimationPlayer.h"
#include "engine/core/TypeRegistry.h"

namespace engine {

void AnimationTypes::Register() {
    TypeRegistry::Instance().Register<AnimationPlayer>();
}

}  // namespace engine
