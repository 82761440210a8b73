#include "engine/runner/EngineComponents.h"

#include "engine/animation/AnimationTypes.h"
#include "engine/audio/AudioTypes.h"
#include "engine/camera/CameraTypes.h"
#include "engine/particles/ParticleTypes.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/render/RenderTypes.h"
#include "engine/runner/InputScript.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UiTypes.h"

namespace engine {

void EngineComponents::Register() {
    PhysicsTypes::Register();
    AudioTypes::Register();
    AnimationTypes::Register();
    CameraTypes::Register();
    ParticleTypes::Register();
    RenderTypes::Register();
    UiTypes::Register();
    // Taps in input scripts name UI elements; the UI's event system finds them.
    EventSystem::SetTapResolverInstaller(&InputScript::SetTapResolver);
}

}  // namespace engine
