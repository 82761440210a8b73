#pragma once
#include <string>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/TypeBuilderFwd.h"

namespace engine {

// Draws one of the procedural meshes (see PrimitiveMeshes) with its object's transform, in one
// flat colour lit by the scene's directional light. It draws while it is enabled and its object
// is active in the hierarchy. Models made of several primitives are objects with child
// renderers, each child scaled and turned as the model needs. The colour's alpha is not used:
// renderers are opaque.
class MeshRenderer : public ComponentOf<MeshRenderer> {
public:
    static constexpr const char* kTypeName = "MeshRenderer";
    static void Describe(TypeBuilder<MeshRenderer>& t);

    std::string mesh = "Box";
    Color color;
    bool castShadows = true;
    bool receiveShadows = true;

    // Index of `mesh` in PrimitiveMeshes, or -1 for an unknown name, which is reported in the
    // log once per name it is given.
    int MeshIndex() const;

private:
    mutable std::string resolvedName_;
    mutable int resolvedIndex_ = -1;
    mutable bool resolved_ = false;
};

}  // namespace engine
