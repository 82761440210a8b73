/*
 * Registers three drawing component types with the shared TypeRegistry, which must happen before
 * scenes or templates that use them are loaded.
 */
#include "engine/render/RenderTypes.h"

#include "engine/core/TypeRegistry.h"
#include "engine/render/BlobShadow.h"
#include "engine/render/DirectionalLight.h"
#include "engine/render/MeshRenderer.h"

namespace engine {

void RenderTypes::Register() {
    TypeRegistry::Instance().Register<MeshRenderer>();
    TypeRegistry::Instance().Register<DirectionalLight>();
    TypeRegistry::Instance().Register<BlobShadow>();
}

}  // namespace engine
