/*
 * Binds the disc's four settings to the names by which the type builder lists them as fields.
 */
#include "engine/render/BlobShadow.h"

#include "engine/core/TypeRegistry.h"

namespace engine {

void BlobShadow::Describe(TypeBuilder<BlobShadow>& t) {
    t.Field("size", &BlobShadow::size);
    t.Field("opacity", &BlobShadow::opacity);
    t.Field("onGround", &BlobShadow::onGround);
    t.Field("groundHeight", &BlobShadow::groundHeight);
}

}  // namespace engine
