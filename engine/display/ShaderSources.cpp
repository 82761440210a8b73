/*
 * Holds the GLSL text for four vertex and fragment pairs: lit faces, depth only, billboards and
 * trails. The sources are fixed literals except LitFragment, which is assembled to include or
 * leave out the shadow lookup. Attribute locations are written into the vertex shaders, so the
 * vertex layouts set up in C++ must use the same numbers, and the out variables of each vertex
 * stage must match its fragment stage.
 */
#include "engine/display/ShaderSources.h"

namespace engine {

// The colours arrive scaled down and are multiplied back by uColorRange: a stored 0.5 with a range
// of 2 gives 1.0. The alpha of aSun is no opacity but the switch for receiving shadows, on above
// 0.5. There is no divide by w, so uShadowMatrix has to be affine and already map into the 0 to 1
// range of the texture.
const char* ShaderSources::LitVertex() {
    // The faces come lit and in world space (FrameGeometry): the flat look needs nothing per
    // pixel but the shadow lookup, and a software rasterizer is fill-rate bound.
    return R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aShadowPoint;
layout(location = 2) in vec4 aAmbient;
layout(location = 3) in vec4 aSun;
uniform mat4 uViewProjection;
uniform mat4 uShadowMatrix;
uniform float uColorRange;
flat out vec3 vAmbient;
flat out vec3 vSun;
out vec3 vShadowCoord;
void main() {
    vAmbient = aAmbient.rgb * uColorRange;
    vSun = aSun.rgb * uColorRange;
    // A face that receives no shadows looks up in front of everything (depth -1): always lit.
    vShadowCoord = (uShadowMatrix * vec4(aShadowPoint, 1.0)).xyz;
    vShadowCoord.z = aSun.a > 0.5 ? vShadowCoord.z : -1.0;
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";
}

// GLSL wants the version line ahead of everything but comments and blanks, so the define goes
// between it and the body.
std::string ShaderSources::LitFragment(bool shadows) {
    std::string source = "#version 330 core\n";
    if (shadows) {
        source += "#define RECEIVE_SHADOWS\n";
    }
    // Without shadows the program has no sampling at all: a software rasterizer runs both sides
    // of a branch, so a skipped lookup still costs.
    return source + R"(flat in vec3 vAmbient;
flat in vec3 vSun;
in vec3 vShadowCoord;
uniform sampler2DShadow uShadowMap;
out vec4 fragColor;
void main() {
    float lit = 1.0;
#ifdef RECEIVE_SHADOWS
    // One bilinear depth compare: 2 x 2 texel PCF from the hardware filter. Faces turned away
    // from the sun have no sunlight to shade, so no branch is needed.
    lit = texture(uShadowMap, vec3(vShadowCoord.xy, min(vShadowCoord.z, 1.0)));
#endif
    fragColor = vec4(vAmbient + vSun * lit, 1.0);
}
)";
}

const char* ShaderSources::DepthVertex() {
    return R"(#version 330 core
layout(location = 0) in vec3 aPosition;
uniform mat4 uLightViewProjection;
void main() {
    gl_Position = uLightViewProjection * vec4(aPosition, 1.0);
}
)";
}

// Nothing to output: the depth comes from gl_Position through the fixed depth write.
const char* ShaderSources::DepthFragment() {
    return R"(#version 330 core
void main() {}
)";
}

// The corner is scaled by the size in w and laid along the camera's axes: corner x 0.5 with size 2
// moves the vertex 1 unit to the right.
const char* ShaderSources::BillboardVertex() {
    return R"(#version 330 core
layout(location = 0) in vec2 aCorner;
layout(location = 1) in vec4 aPositionSize;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProjection;
uniform vec3 uCameraRight;
uniform vec3 uCameraUp;
out vec2 vCorner;
out vec4 vColor;
void main() {
    vec3 p = aPositionSize.xyz + (uCameraRight * aCorner.x + uCameraUp * aCorner.y) * aPositionSize.w;
    vCorner = aCorner;
    vColor = aColor;
    gl_Position = uViewProjection * vec4(p, 1.0);
}
)";
}

// The dot ends at distance 0.5 from the centre. At 0.4 the factor is (1 - 0.8) * 3 = 0.6, and
// within a third of a unit it is clamped to full strength.
const char* ShaderSources::BillboardFragment() {
    return R"(#version 330 core
in vec2 vCorner;
in vec4 vColor;
out vec4 fragColor;
void main() {
    // A round, soft-edged dot inside the quad.
    float alpha = vColor.a * clamp((1.0 - length(vCorner) * 2.0) * 3.0, 0.0, 1.0);
    if (alpha <= 0.004) {
        discard;
    }
    fragColor = vec4(vColor.rgb, alpha);
}
)";
}

const char* ShaderSources::TrailVertex() {
    return R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec4 aColor;
uniform mat4 uViewProjection;
out vec4 vColor;
void main() {
    vColor = aColor;
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";
}

const char* ShaderSources::TrailFragment() {
    return R"(#version 330 core
in vec4 vColor;
out vec4 fragColor;
void main() {
    fragColor = vColor;
}
)";
}

}  // namespace engine
