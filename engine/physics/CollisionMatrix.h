#pragma once
#include <array>
#include <cstdint>
#include <filesystem>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>

#include "engine/services/Expected.h"

namespace engine {

// Which of the 32 object layers meet, for solid contacts and trigger notifications alike.
// Symmetric: Meets(a, b) == Meets(b, a). By default every pair meets.
//
// The asset (assets/Settings/CollisionMatrix.json) names layers and lists what does not meet:
//   {
//     "layers": ["Default", "", "", "", "", "", "Ground", "Player", ...],  // names by index, "" unnamed
//     "ignore": [["Enemy", "Enemy"], ["Money", 10]],     // pairs that do not meet
//     "only":   {"Interactable": ["Player"]}             // a layer that meets these and no other
//   }
// Every key is optional. Layers are named by their name or their index (0-31). A pair meets
// unless an "ignore" entry or an "only" rule of either layer excludes it, so rules never
// re-enable what another rule excluded.
class CollisionMatrix {
public:
    static constexpr int kLayerCount = 32;

    // Every pair meets; layer 0 is named "Default".
    CollisionMatrix();

    bool Meets(int layerA, int layerB) const;
    void SetMeets(int layerA, int layerB, bool meets);
    // Bit b set when `layer` meets layer b; 0 for a layer outside 0-31.
    std::uint32_t MaskOf(int layer) const;

    const std::string& LayerName(int layer) const;
    void SetLayerName(int layer, std::string name);
    // Index of the layer with this name, or -1.
    int LayerIndex(std::string_view name) const;

    // Reads the JSON described above; `source` names the file in errors.
    // Throws CollisionMatrixError naming the source, the JSON pointer and the problem.
    static CollisionMatrix FromJson(const nlohmann::json& document, const std::string& source);
    // Reads and parses a file; when it is missing, unreadable or bad, the message of the
    // CollisionMatrixError above.
    static Expected<CollisionMatrix> LoadFile(const std::filesystem::path& file);

private:
    static bool InRange(int layer) { return layer >= 0 && layer < kLayerCount; }

    std::array<std::uint32_t, kLayerCount> rows_;
    std::array<std::string, kLayerCount> names_;
};

}  // namespace engine
