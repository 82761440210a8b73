#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class InstanceBatcher;

// One corner of a lit face as the GPU reads it: its world position, the point where the shadow
// map is looked up (pushed off the face along its normal, which keeps lit faces free of acne),
// and the face's ambient and sunlit colours, each channel 0 to kColorRange in steps of
// kColorRange / 65535 (a bright sun may light a face past white). The sun's alpha is the full
// step count where the face receives shadows, else 0.
struct LitVertex {
    static constexpr float kColorRange = 4.0f;
    float position[3];
    float shadowPoint[3];
    std::uint16_t ambient[4];
    std::uint16_t sun[4];
};

// What the faces are lit with, in world space.
struct FrameLighting {
    Vec3 cameraPosition{0.0f};
    Vec3 lightDirection{0.0f, -1.0f, 0.0f};
    Vec3 lightColor{0.0f};
    Vec3 ambient{0.5f};
    float normalOffset = 0.0f;
};

// The frame's mesh instances (after culling) as world-space triangles in two lists: the faces
// the camera sees, each lit as a whole (the flat look), and the shadow casters' faces turned to
// the light, for the shadow map. A software rasterizer pays for every instance drawn and every
// vertex it transforms; here each pass is one draw of only the triangles that can show, and
// faces turned away cost nothing at all. The lit faces come nearest first, so that the depth
// test spares the shading of what they hide; the batcher's last mesh (the large ground plane)
// stays last. Pure data, no GL, so it is tested headless.
class FrameGeometry {
public:
    // `withCasters` false leaves the depth lists empty (no shadow pass this frame).
    void Build(const InstanceBatcher& meshes, const FrameLighting& lighting, bool withCasters);

    const std::vector<LitVertex>& LitVertices() const { return litVertices_; }
    // The faces that need no shadow lookup come first (those without sun on them, which a
    // shadow cannot darken, and those that receive no shadows), UnshadowedIndexCount() of the
    // indices; then the rest. The lookup is a good part of a software rasterizer's pixel.
    const std::vector<std::uint32_t>& LitIndices() const { return litIndices_; }
    std::size_t UnshadowedIndexCount() const { return unshadowedIndexCount_; }
    // Positions only, three floats each.
    const std::vector<float>& DepthVertices() const { return depthVertices_; }
    const std::vector<std::uint32_t>& DepthIndices() const { return depthIndices_; }

private:
    void AddLit(int slot, const float* model, const float* color, bool receives,
                const FrameLighting& lighting);
    void AddCaster(int slot, const float* model, Vec3 towardLight);

    std::vector<LitVertex> litVertices_;
    std::vector<std::uint32_t> litIndices_;
    std::vector<std::uint32_t> shadowedIndices_;
    std::size_t unshadowedIndexCount_ = 0;
    std::vector<float> depthVertices_;
    std::vector<std::uint32_t> depthIndices_;
    struct LitInstance {
        float distance2;
        int slot;
        std::size_t index;
    };
    std::vector<LitInstance> order_;
    std::vector<Vec3> corners_;
};

}  // namespace engine
