/*
 * Binds the light's settings to field names and works out its direction from the transform on each
 * call, so a turned object needs no update here.
 */
#include "engine/render/DirectionalLight.h"

#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"

namespace engine {

void DirectionalLight::Describe(TypeBuilder<DirectionalLight>& t) {
    t.Field("color", &DirectionalLight::color);
    t.Field("intensity", &DirectionalLight::intensity);
    t.Field("ambientColor", &DirectionalLight::ambientColor);
    t.Field("shadows", &DirectionalLight::shadows);
    t.Field("shadowDistance", &DirectionalLight::shadowDistance);
    t.Field("shadowFloor", &DirectionalLight::shadowFloor);
    t.Field("shadowCeiling", &DirectionalLight::shadowCeiling);
}

Vec3 DirectionalLight::Direction() const {
    const Vec3 forward = GetTransform().Forward();
    const float length = glm::length(forward);
    // A forward of zero length cannot be normalised, so the light then falls straight down.
    return length > 0.0f ? forward / length : Vec3(0.0f, -1.0f, 0.0f);
}

}  // namespace engine
