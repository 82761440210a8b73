/*
 * Binds the renderer's settings to field names and turns its mesh name into a primitive index,
 * looked up again only when the name changes.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/PrimitiveMeshes.h"
#include "engine/services/Log.h"

namespace engine {

void MeshRenderer::Describe(TypeBuilder<MeshRenderer>& t) {
    t.Field("mesh", &MeshRenderer::mesh);
    t.Field("color", &MeshRenderer::color);
    t.Field("castShadows", &MeshRenderer::castShadows);
    t.Field("receiveShadows", &MeshRenderer::receiveShadows);
}

int MeshRenderer::MeshIndex() const {
    // A failed lookup is cached like a successful one, so asking again each frame does not repeat
    // the error.
    if (resolved_ && mesh == resolvedName_) {
        return resolvedIndex_;
    }
    resolved_ = true;
    resolvedName_ = mesh;
    resolvedIndex_ = PrimitiveMeshes::IndexOf(mesh);
    if (resolvedIndex_ < 0) {
        Log::Error("MeshRenderer on '" + Object().Path() + "': unknown mesh '" + mesh +
                   "' (known: " + std::string(PrimitiveMeshes::NameList()) + "); it is not drawn");
    }
    return resolvedIndex_;
}

}  // namespace engine
