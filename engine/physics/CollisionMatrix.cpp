/*
 * Builds and edits a table of 32 bit masks, one row per layer, that tells which layers meet, and
 * fills it from JSON. LoadFile reads and parses the text; FromJson checks the keys, then runs
 * ReadLayers, ReadIgnore and ReadOnly on a fresh matrix. The two rule readers clear bits through
 * SetMeets, which writes both rows of a pair. A bad entry is thrown as a CollisionMatrixError with
 * its JSON pointer, put together by Child on the way down, and LoadFile turns that into a returned
 * message.
 */
#include "engine/physics/CollisionMatrix.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/physics/CollisionMatrixError.h"

namespace engine {

namespace {

using Json = nlohmann::json;

// Gives LayerName something to return by reference for a layer outside 0-31; a temporary there
// would dangle.
const std::string kUnnamed;

std::string Child(const std::string& pointer, const std::string& key) {
    // Escape as JSON pointers do: "~" as "~0", "/" as "~1".
    std::string escaped;
    // One pass over the characters keeps the "~" of a fresh "~1" from being escaped again: key
    // "a/b~c" under "/only" becomes "/only/a~1b~0c".
    for (char c : key) {
        if (c == '~') {
            escaped += "~0";
        } else if (c == '/') {
            escaped += "~1";
        } else {
            escaped += c;
        }
    }
    return pointer + "/" + escaped;
}

std::string Child(const std::string& pointer, std::size_t index) {
    return pointer + "/" + std::to_string(index);
}

// Lists the names for the unknown-layer message, skipping unnamed layers; "none" when no layer has
// a name.
std::string NamedLayers(const CollisionMatrix& matrix) {
    std::string list;
    for (int i = 0; i < CollisionMatrix::kLayerCount; ++i) {
        if (!matrix.LayerName(i).empty()) {
            list += (list.empty() ? "" : ", ") + matrix.LayerName(i);
        }
    }
    return list.empty() ? "none" : list;
}

// A layer given by name or index.
int ResolveLayer(const CollisionMatrix& matrix, const Json& value, const std::string& source,
                 const std::string& pointer) {
    if (value.is_number_integer()) {
        // An unsigned value too large for int64 turns negative here, so the range test still
        // rejects it; the message prints the JSON value, not the converted one.
        const auto index = value.get<std::int64_t>();
        if (index < 0 || index >= CollisionMatrix::kLayerCount) {
            throw CollisionMatrixError(source, pointer, "layer index " + value.dump() + " is outside 0-31");
        }
        return static_cast<int>(index);
    }
    if (value.is_string()) {
        // LayerIndex gives -1 for an empty string too, so a rule can refer to an unnamed layer by
        // its index alone.
        const int index = matrix.LayerIndex(value.get<std::string>());
        if (index < 0) {
            throw CollisionMatrixError(
                source, pointer,
                "unknown layer " + value.dump() + " (named layers: " + NamedLayers(matrix) + ")");
        }
        return index;
    }
    throw CollisionMatrixError(source, pointer, "expected a layer name or index 0-31, found " + value.dump());
}

// An "only" key: a layer name, or an index written as digits.
int ResolveLayerKey(const CollisionMatrix& matrix, const std::string& key, const std::string& source,
                    const std::string& pointer) {
    // A name wins over digits: if layer 3 is named "10", the key "10" means layer 3, not layer 10.
    if (matrix.LayerIndex(key) >= 0) {
        return matrix.LayerIndex(key);
    }
    // JSON object keys are strings, so an index arrives as text. The two-digit limit keeps stoi in
    // range; "32" passes this test and is then refused by ResolveLayer, while "007" is treated as
    // an unknown name.
    if (!key.empty() && key.size() <= 2 && key.find_first_not_of("0123456789") == std::string::npos) {
        return ResolveLayer(matrix, Json(std::stoi(key)), source, pointer);
    }
    return ResolveLayer(matrix, Json(key), source, pointer);
}

void ReadLayers(CollisionMatrix& matrix, const Json& layers, const std::string& source) {
    const std::string pointer = "/layers";
    if (!layers.is_array()) {
        throw CollisionMatrixError(source, pointer,
                                   "expected an array of layer names, found " + layers.dump());
    }
    if (layers.size() > static_cast<std::size_t>(CollisionMatrix::kLayerCount)) {
        throw CollisionMatrixError(source, pointer,
                                   "has " + std::to_string(layers.size()) + " entries; there are 32 layers");
    }
    // Drops the names the matrix started with, "Default" included; an array shorter than 32 leaves
    // the remaining layers unnamed.
    for (int i = 0; i < CollisionMatrix::kLayerCount; ++i) {
        matrix.SetLayerName(i, "");
    }
    for (std::size_t i = 0; i < layers.size(); ++i) {
        const std::string at = Child(pointer, i);
        if (!layers[i].is_string()) {
            throw CollisionMatrixError(source, at,
                                       "expected a layer name (\"\" for none), found " + layers[i].dump());
        }
        const std::string name = layers[i].get<std::string>();
        // Names must be unique because LayerIndex returns the first match. Earlier entries are
        // already stored, so a second "Enemy" in the array is found here; repeated empty names are
        // allowed.
        if (!name.empty() && matrix.LayerIndex(name) >= 0) {
            throw CollisionMatrixError(
                source, at,
                "layer name \"" + name + "\" is already layer " + std::to_string(matrix.LayerIndex(name)));
        }
        matrix.SetLayerName(static_cast<int>(i), name);
    }
}

void ReadIgnore(CollisionMatrix& matrix, const Json& ignore, const std::string& source) {
    const std::string pointer = "/ignore";
    if (!ignore.is_array()) {
        throw CollisionMatrixError(source, pointer,
                                   "expected an array of layer pairs, found " + ignore.dump());
    }
    for (std::size_t i = 0; i < ignore.size(); ++i) {
        const std::string at = Child(pointer, i);
        const Json& pair = ignore[i];
        if (!pair.is_array() || pair.size() != 2) {
            throw CollisionMatrixError(source, at, "expected a pair [layer, layer], found " + pair.dump());
        }
        const int a = ResolveLayer(matrix, pair[0], source, Child(at, 0));
        const int b = ResolveLayer(matrix, pair[1], source, Child(at, 1));
        // Both members may be the same layer: ["Enemy", "Enemy"] stops that layer from meeting
        // itself.
        matrix.SetMeets(a, b, false);
    }
}

void ReadOnly(CollisionMatrix& matrix, const Json& only, const std::string& source) {
    const std::string pointer = "/only";
    if (!only.is_object()) {
        throw CollisionMatrixError(source, pointer,
                                   "expected an object of layer: [layers it meets], found " + only.dump());
    }
    for (const auto& [key, partners] : only.items()) {
        const std::string at = Child(pointer, key);
        const int layer = ResolveLayerKey(matrix, key, source, at);
        if (!partners.is_array()) {
            throw CollisionMatrixError(source, at, "expected an array of layers, found " + partners.dump());
        }
        // Collects the partners as bits, then clears each pair whose bit is missing. With Player
        // as layer 7, ["Player"] gives keep = 0x80 and cuts off the other 31 layers, the layer
        // itself among them unless it is listed. An empty array leaves the layer meeting nothing.
        std::uint32_t keep = 0;
        for (std::size_t i = 0; i < partners.size(); ++i) {
            keep |= 1u << ResolveLayer(matrix, partners[i], source, Child(at, i));
        }
        for (int other = 0; other < CollisionMatrix::kLayerCount; ++other) {
            if ((keep & (1u << other)) == 0) {
                matrix.SetMeets(layer, other, false);
            }
        }
    }
}

}  // namespace

CollisionMatrix::CollisionMatrix() {
    rows_.fill(0xffffffffu);
    names_[0] = "Default";
}

// The range tests come first because they guard both the array index and the shift, which is
// undefined for 32 or more. A layer outside 0-31 meets nothing.
bool CollisionMatrix::Meets(int layerA, int layerB) const {
    return InRange(layerA) && InRange(layerB) &&
           (rows_[static_cast<std::size_t>(layerA)] & (1u << layerB)) != 0;
}

void CollisionMatrix::SetMeets(int layerA, int layerB, bool meets) {
    if (!InRange(layerA) || !InRange(layerB)) {
        return;
    }
    // Both rows change together, which keeps the table symmetric and lets Meets read a single row.
    // SetMeets(6, 7, false) clears bit 7 of row 6 and bit 6 of row 7; with equal layers both
    // writes hit the same bit.
    auto& rowA = rows_[static_cast<std::size_t>(layerA)];
    auto& rowB = rows_[static_cast<std::size_t>(layerB)];
    if (meets) {
        rowA |= 1u << layerB;
        rowB |= 1u << layerA;
    } else {
        rowA &= ~(1u << layerB);
        rowB &= ~(1u << layerA);
    }
}

std::uint32_t CollisionMatrix::MaskOf(int layer) const {
    return InRange(layer) ? rows_[static_cast<std::size_t>(layer)] : 0u;
}

const std::string& CollisionMatrix::LayerName(int layer) const {
    return InRange(layer) ? names_[static_cast<std::size_t>(layer)] : kUnnamed;
}

void CollisionMatrix::SetLayerName(int layer, std::string name) {
    if (InRange(layer)) {
        names_[static_cast<std::size_t>(layer)] = std::move(name);
    }
}

int CollisionMatrix::LayerIndex(std::string_view name) const {
    // Unnamed layers hold an empty string, so without this test an empty name would match the
    // first of them.
    if (name.empty()) {
        return -1;
    }
    for (int i = 0; i < kLayerCount; ++i) {
        if (names_[static_cast<std::size_t>(i)] == name) {
            return i;
        }
    }
    return -1;
}

CollisionMatrix CollisionMatrix::FromJson(const Json& document, const std::string& source) {
    if (!document.is_object()) {
        throw CollisionMatrixError(
            source, "",
            "expected an object with \"layers\", \"ignore\" and \"only\", found " + document.dump());
    }
    // Keys are checked before anything is read, so a misspelt "ignore" is an error instead of a
    // rule that silently has no effect.
    for (const auto& [key, value] : document.items()) {
        if (key != "layers" && key != "ignore" && key != "only") {
            throw CollisionMatrixError(source, Child("", key),
                                       "unknown key (expected \"layers\", \"ignore\" or \"only\")");
        }
    }
    CollisionMatrix matrix;
    // Names first: the rules refer to them.
    if (document.contains("layers")) {
        ReadLayers(matrix, document["layers"], source);
    }
    // ReadIgnore and ReadOnly both only clear bits, so their order does not change the matrix,
    // just which error is met first.
    if (document.contains("ignore")) {
        ReadIgnore(matrix, document["ignore"], source);
    }
    if (document.contains("only")) {
        ReadOnly(matrix, document["only"], source);
    }
    return matrix;
}

Expected<CollisionMatrix> CollisionMatrix::LoadFile(const std::filesystem::path& file) {
    const std::string source = file.string();
    std::error_code error;
    // The error_code overloads keep these calls from throwing on file system errors. A missing
    // file passes this test and is reported by the failed open below; a directory is stopped here,
    // since some platforms let a stream open one.
    if (std::filesystem::exists(file, error) && !std::filesystem::is_regular_file(file, error)) {
        return Unexpected(CollisionMatrixError(source, "", "is not a regular file").what());
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        return Unexpected(CollisionMatrixError(source, "", "cannot open the file").what());
    }
    std::stringstream text;
    text << in.rdbuf();
    // An empty file also ends in the parse error branch, as empty text is not valid JSON.
    try {
        return FromJson(Json::parse(text.str()), source);
    } catch (const Json::parse_error& e) {
        return Unexpected(
            CollisionMatrixError(source, "", std::string("not valid JSON: ") + e.what()).what());
    } catch (const CollisionMatrixError& e) {
        return Unexpected(e.what());
    }
}

}  // namespace engine
