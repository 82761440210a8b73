/*
 * Registers the engine's animation types and both test components; tests may call it repeatedly.
 */
#include "tests/engine/animation/AnimationTestComponents.h"

#include "engine/animation/AnimationTypes.h"

void RegisterAnimationTestTypes() {
    engine::AnimationTypes::Register();
    engine::TypeRegistry::Instance().Register<EventRecorder>();
    engine::TypeRegistry::Instance().Register<HitCounter>();
}
