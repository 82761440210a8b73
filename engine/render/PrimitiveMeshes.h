#pragma once
#include <array>
#include <string_view>

#include "engine/render/Mesh.h"

namespace engine {

// The procedural meshes a MeshRenderer names, unit sized and centred on the origin:
// Box 1 x 1 x 1; Sphere of diameter 1; Cylinder and Capsule of height 2 and diameter 1 along Y;
// Cone of height 1 and base diameter 1, apex up; Plane of 10 x 10 in XZ facing +Y.
// Curved surfaces use few segments and flat faces, for the low-poly look. A coarser version of
// each serves the shadow pass, where the silhouette's last facets do not show.
class PrimitiveMeshes {
public:
    // How finely curved surfaces are cut.
    struct Detail {
        int segments = 10;    // around the Y axis
        int sphereRings = 5;  // pole to pole
        int capRings = 2;     // per capsule half sphere
    };
    static constexpr Detail kFine{8, 4, 2};
    static constexpr Detail kCoarse{6, 4, 1};

    static constexpr std::array<std::string_view, 6> kNames{"Box",  "Sphere",  "Cylinder",
                                                            "Cone", "Capsule", "Plane"};
    static constexpr int kCount = static_cast<int>(kNames.size());

    // Index into kNames, or -1 for a name that is not a primitive (names are case-sensitive).
    static int IndexOf(std::string_view name);
    // The mesh at an index of kNames, built once and shared, in fine or coarse detail.
    static const Mesh& Get(int index);
    static const Mesh& GetCoarse(int index);
    // The distance from the origin to the farthest point of each mesh, by index of kNames.
    static const std::array<float, kCount>& Radii();
    // "Box, Sphere, ..." for messages.
    static std::string_view NameList();

    static Mesh Build(int index, Detail detail);
    static Mesh Box();
    static Mesh Sphere(Detail detail = kFine);
    static Mesh Cylinder(Detail detail = kFine);
    static Mesh Cone(Detail detail = kFine);
    static Mesh Capsule(Detail detail = kFine);
    static Mesh Plane();
};

}  // namespace engine
