#include "engine/render/FrameGeometry.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "engine/render/InstanceBatcher.h"
#include "engine/render/PrimitiveMeshes.h"
#include "engine/render/RenderScene.h"

namespace engine {

namespace {

// A flat face of a mesh: its corners (each position once) and its triangles over them.
struct MeshFace {
    Vec3 normal{0.0f};
    std::uint32_t firstCorner = 0;
    std::uint32_t cornerCount = 0;
    std::uint32_t firstIndex = 0;
    std::uint32_t indexCount = 0;
};

struct FaceTable {
    std::vector<MeshFace> faces;
    std::vector<Vec3> corners;
    // Indices into the face's own corners.
    std::vector<std::uint32_t> indices;
};

// Consecutive triangles with one normal on one plane (a quad's two halves, a cap's fan) make a
// face, so that it is tested and lit once and its shared corners are transformed once.
FaceTable FacesOf(const Mesh& mesh) {
    FaceTable table;
    for (std::size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
        const Vec3 normal = mesh.normals[mesh.indices[t]];
        const Vec3 first = mesh.positions[mesh.indices[t]];
        const bool joins =
            !table.faces.empty() && table.faces.back().normal == normal &&
            std::abs(glm::dot(normal, first - table.corners[table.faces.back().firstCorner])) < 1e-5f;
        if (!joins) {
            table.faces.push_back(MeshFace{normal, static_cast<std::uint32_t>(table.corners.size()), 0,
                                           static_cast<std::uint32_t>(table.indices.size()), 0});
        }
        MeshFace& face = table.faces.back();
        for (std::size_t k = 0; k < 3; ++k) {
            const Vec3 p = mesh.positions[mesh.indices[t + k]];
            std::uint32_t local = 0;
            while (local < face.cornerCount && table.corners[face.firstCorner + local] != p) {
                ++local;
            }
            if (local == face.cornerCount) {
                table.corners.push_back(p);
                ++face.cornerCount;
            }
            table.indices.push_back(local);
            ++face.indexCount;
        }
    }
    return table;
}

const FaceTable& LitFaces(int slot) {
    static const std::array<FaceTable, RenderScene::kMeshSlots> tables = [] {
        std::array<FaceTable, RenderScene::kMeshSlots> all;
        for (int s = 0; s < RenderScene::kMeshSlots; ++s) {
            const int primitive = RenderScene::PrimitiveOf(s);
            all[static_cast<std::size_t>(s)] =
                FacesOf(RenderScene::IsCoarse(s) ? PrimitiveMeshes::GetCoarse(primitive)
                                                 : PrimitiveMeshes::Get(primitive));
        }
        return all;
    }();
    return tables[static_cast<std::size_t>(slot)];
}

// The shadow pass draws every slot of a primitive with its coarse mesh, welded: a silhouette's
// last facets do not show in the map.
const Mesh& DepthMesh(int slot) {
    static const std::array<Mesh, PrimitiveMeshes::kCount> meshes = [] {
        std::array<Mesh, PrimitiveMeshes::kCount> all;
        for (int p = 0; p < PrimitiveMeshes::kCount; ++p) {
            all[static_cast<std::size_t>(p)] = PrimitiveMeshes::GetCoarse(p).Welded();
        }
        return all;
    }();
    return meshes[static_cast<std::size_t>(RenderScene::PrimitiveOf(slot))];
}

Vec3 Transformed(const float* m, Vec3 p) {
    return Vec3(m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12], m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13],
                m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14]);
}

std::uint16_t Channel(float value) {
    const float steps = std::clamp(value / LitVertex::kColorRange, 0.0f, 1.0f) * 65535.0f + 0.5f;
    return static_cast<std::uint16_t>(steps);
}

void Store(float* out, Vec3 v) {
    out[0] = v.x;
    out[1] = v.y;
    out[2] = v.z;
}
}  // namespace

void FrameGeometry::Build(const InstanceBatcher& meshes, const FrameLighting& lighting, bool withCasters) {
    litVertices_.clear();
    litIndices_.clear();
    shadowedIndices_.clear();
    depthVertices_.clear();
    depthIndices_.clear();
    order_.clear();
    const auto& instances = meshes.Instances();
    const Vec3 towardLight = -lighting.lightDirection;
    for (const InstanceBatch& batch : meshes.Batches()) {
        if (batch.mesh < 0 || batch.mesh >= RenderScene::kMeshSlots) {
            continue;
        }
        if (withCasters) {
            for (std::size_t i = batch.first; i < batch.first + batch.casterCount; ++i) {
                AddCaster(batch.mesh, instances[i].model, towardLight);
            }
        }
        const bool last = batch.mesh == meshes.LastMesh();
        for (std::size_t i = batch.first + batch.shadowOnlyCount; i < batch.first + batch.count; ++i) {
            const float* m = instances[i].model;
            const Vec3 toOrigin = Vec3(m[12], m[13], m[14]) - lighting.cameraPosition;
            const float distance2 =
                last ? std::numeric_limits<float>::infinity() : glm::dot(toOrigin, toOrigin);
            order_.push_back(LitInstance{distance2, batch.mesh, i});
        }
    }
    std::stable_sort(order_.begin(), order_.end(),
                     [](const LitInstance& a, const LitInstance& b) { return a.distance2 < b.distance2; });
    for (const LitInstance& entry : order_) {
        const InstanceData& data = instances[entry.index];
        AddLit(entry.slot, data.model, data.color, data.params[0] > 0.5f, lighting);
    }
    unshadowedIndexCount_ = litIndices_.size();
    litIndices_.insert(litIndices_.end(), shadowedIndices_.begin(), shadowedIndices_.end());
}

void FrameGeometry::AddLit(int slot, const float* model, const float* color, bool receives,
                           const FrameLighting& lighting) {
    const FaceTable& table = LitFaces(slot);
    // Cofactors turn normals as the inverse transpose does, up to a scale; a mirroring model
    // (negative determinant) would turn them inwards.
    const Vec3 m0(model[0], model[1], model[2]);
    const Vec3 m1(model[4], model[5], model[6]);
    const Vec3 m2(model[8], model[9], model[10]);
    const Vec3 c0 = glm::cross(m1, m2);
    const Vec3 c1 = glm::cross(m2, m0);
    const Vec3 c2 = glm::cross(m0, m1);
    const float outward = glm::dot(m0, c0) < 0.0f ? -1.0f : 1.0f;
    const Vec3 origin(model[12], model[13], model[14]);
    const Vec3 toCamera = lighting.cameraPosition - origin;
    const float toCameraScale = 1.0f / std::sqrt(std::max(glm::dot(toCamera, toCamera), 1e-8f));
    const Vec3 base(color[0], color[1], color[2]);
    const std::uint16_t receiveFlag = receives ? 65535 : 0;
    for (const MeshFace& face : table.faces) {
        Vec3 n = (c0 * face.normal.x + c1 * face.normal.y + c2 * face.normal.z) * outward;
        const float length2 = glm::dot(n, n);
        if (!(length2 > 1e-20f)) {
            continue;
        }
        n *= 1.0f / std::sqrt(length2);
        const Vec3 firstCorner = Transformed(model, table.corners[face.firstCorner]);
        // Turned away from the camera: hidden behind the rest of its closed mesh.
        if (glm::dot(n, lighting.cameraPosition - firstCorner) <= 0.0f) {
            continue;
        }
        // The same light as the flat-shaded look had per vertex: sky above, a darker bounce from
        // below, a faint rim where the face turns away (seen from the object's origin, so that
        // all faces of a part agree), and the sun on faces turned to it.
        const float facing = std::max(glm::dot(n, -lighting.lightDirection), 0.0f);
        const float rim = 1.0f - std::max(glm::dot(n, toCamera) * toCameraScale, 0.0f);
        const Vec3 ambient =
            base * lighting.ambient * (0.55f + 0.45f * (n.y * 0.5f + 0.5f)) + Vec3(0.12f * rim * rim * rim);
        const Vec3 sun = base * lighting.lightColor * facing;
        LitVertex vertex{};
        for (int k = 0; k < 3; ++k) {
            vertex.ambient[k] = Channel(ambient[k]);
            vertex.sun[k] = Channel(sun[k]);
        }
        vertex.ambient[3] = 65535;
        vertex.sun[3] = receiveFlag;
        const auto first = static_cast<std::uint32_t>(litVertices_.size());
        for (std::uint32_t c = 0; c < face.cornerCount; ++c) {
            const Vec3 p = c == 0 ? firstCorner : Transformed(model, table.corners[face.firstCorner + c]);
            Store(vertex.position, p);
            Store(vertex.shadowPoint, p + n * lighting.normalOffset);
            litVertices_.push_back(vertex);
        }
        std::vector<std::uint32_t>& indices = receives && facing > 0.0f ? shadowedIndices_ : litIndices_;
        for (std::uint32_t k = 0; k < face.indexCount; ++k) {
            indices.push_back(first + table.indices[face.firstIndex + k]);
        }
    }
}

void FrameGeometry::AddCaster(int slot, const float* model, Vec3 towardLight) {
    const Mesh& mesh = DepthMesh(slot);
    corners_.clear();
    for (const Vec3& p : mesh.positions) {
        corners_.push_back(Transformed(model, p));
    }
    const Vec3 m0(model[0], model[1], model[2]);
    const Vec3 m1(model[4], model[5], model[6]);
    const Vec3 m2(model[8], model[9], model[10]);
    // A mirroring model turns the corners' winding, and with it the cross product below.
    const float outward = glm::dot(m0, glm::cross(m1, m2)) < 0.0f ? -1.0f : 1.0f;
    const auto first = static_cast<std::uint32_t>(depthVertices_.size() / 3);
    bool any = false;
    for (std::size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
        const Vec3 a = corners_[mesh.indices[t]];
        const Vec3 b = corners_[mesh.indices[t + 1]];
        const Vec3 c = corners_[mesh.indices[t + 2]];
        // Only faces turned to the light cast (every mesh but the plane is closed): the normal
        // offset of the lookup keeps their own lit side free of acne.
        if (glm::dot(glm::cross(b - a, c - a), towardLight) * outward <= 0.0f) {
            continue;
        }
        any = true;
        depthIndices_.insert(depthIndices_.end(), {first + mesh.indices[t], first + mesh.indices[t + 1],
                                                   first + mesh.indices[t + 2]});
    }
    if (any) {
        for (const Vec3& p : corners_) {
            depthVertices_.insert(depthVertices_.end(), {p.x, p.y, p.z});
        }
    }
}

}  // namespace engine
