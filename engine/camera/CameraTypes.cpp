/*
 * Registers both camera component classes with the shared type registry in a single call.
 */
#include "engine/camera/CameraTypes.h"

#include "engine/camera/Camera.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/TypeRegistry.h"

namespace engine {

void CameraTypes::Register() {
    TypeRegistry::Instance().Register<Camera>();
    TypeRegistry::Instance().Register<VirtualCamera>();
}

}  // namespace engine
