#pragma once
#include "engine/core/Component.h"
#include "engine/core/TypeBuilderFwd.h"

namespace engine {

// A soft dark disc on the ground under a small mover, in place of a shadow-map shadow: every
// disc of a frame is drawn in one instanced call, blended over the ground. The disc lies flat at
// the object's position (or, with onGround, straight below it at groundHeight), its diameter
// `size` times the object's larger horizontal scale, darkening by `opacity` at its centre.
class BlobShadow : public ComponentOf<BlobShadow> {
public:
    static constexpr const char* kTypeName = "BlobShadow";
    static void Describe(TypeBuilder<BlobShadow>& t);

    float size = 1.0f;
    float opacity = 0.35f;
    bool onGround = false;
    float groundHeight = 0.0f;
};

}  // namespace engine
