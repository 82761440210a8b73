#pragma once
#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/TypeBuilderFwd.h"

namespace engine {

// The scene's sun: light travelling along its transform's forward (+Z), plus the ambient light
// every surface gets. The first enabled one in hierarchy order lights the scene.
//
// Shadows cover what the camera sees up to shadowDistance, between the heights shadowFloor
// and shadowCeiling (the play area); casters above the ceiling still cast into that region.
class DirectionalLight : public ComponentOf<DirectionalLight> {
public:
    static constexpr const char* kTypeName = "DirectionalLight";
    static void Describe(TypeBuilder<DirectionalLight>& t);

    Color color;
    float intensity = 1.0f;
    Color ambientColor{0.38f, 0.40f, 0.46f, 1.0f};
    bool shadows = true;
    float shadowDistance = 60.0f;
    float shadowFloor = -1.0f;
    float shadowCeiling = 12.0f;

    // Unit direction the light travels in, in world space.
    Vec3 Direction() const;
};

}  // namespace engine
