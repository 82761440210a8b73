#include "engine/display/ShaderSources.h"

namespace engine {

const char* ShaderSources::LitVertex() {
    // Faces are flat, so everything but the shadow is worked out per vertex (the same for the
    // whole face) and the fragment shader stays cheap: the screen is fill-rate bound.
    return R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aModel0;
layout(location = 3) in vec4 aModel1;
layout(location = 4) in vec4 aModel2;
layout(location = 5) in vec4 aModel3;
layout(location = 6) in vec4 aColor;
layout(location = 7) in vec4 aParams;
uniform mat4 uViewProjection;
uniform mat4 uShadowMatrix;
uniform float uNormalOffset;
uniform vec3 uCameraPosition;
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
flat out vec3 vAmbient;
flat out vec3 vSun;
out vec3 vShadowCoord;
void main() {
    mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
    vec4 world = model * vec4(aPosition, 1.0);
    // Cofactors turn normals as the inverse transpose does, up to a scale (no inverse needed).
    mat3 m = mat3(model);
    mat3 cofactor = mat3(cross(m[1], m[2]), cross(m[2], m[0]), cross(m[0], m[1]));
    vec3 n = cofactor * aNormal * (dot(m[0], cofactor[0]) < 0.0 ? -1.0 : 1.0);
    n = dot(n, n) > 1e-20 ? normalize(n) : vec3(0.0, 1.0, 0.0);

    float facing = max(dot(n, -uLightDirection), 0.0);
    // Sky above, a darker bounce from below, and a faint rim where the face turns away (seen
    // from the object's origin, so that a face's two triangles agree).
    vec3 toCamera = uCameraPosition - aModel3.xyz;
    float rim = 1.0 - max(dot(n, toCamera) * inversesqrt(max(dot(toCamera, toCamera), 1e-8)), 0.0);
    vAmbient = aColor.rgb * uAmbient * mix(0.55, 1.0, n.y * 0.5 + 0.5) + vec3(0.12) * rim * rim * rim;
    vSun = aColor.rgb * uLightColor * facing;
    // Looking the shadow up a little off the surface keeps lit faces free of acne. A renderer
    // that receives no shadows looks up in front of everything (depth -1), which is always lit.
    vShadowCoord = (uShadowMatrix * vec4(world.xyz + n * uNormalOffset, 1.0)).xyz;
    vShadowCoord.z = aParams.x > 0.5 ? vShadowCoord.z : -1.0;
    gl_Position = uViewProjection * world;
}
)";
}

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
layout(location = 2) in vec4 aModel0;
layout(location = 3) in vec4 aModel1;
layout(location = 4) in vec4 aModel2;
layout(location = 5) in vec4 aModel3;
uniform mat4 uLightViewProjection;
void main() {
    gl_Position = uLightViewProjection * mat4(aModel0, aModel1, aModel2, aModel3) * vec4(aPosition, 1.0);
}
)";
}

const char* ShaderSources::DepthFragment() {
    return R"(#version 330 core
void main() {}
)";
}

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
