#pragma once
#include <nlohmann/json_fwd.hpp>

namespace engine {

using Json = nlohmann::json;

class FieldLoadContext;

// How one field type is written to JSON, read from it and remapped when a tree is cloned
// (FieldCodec.h). Headers that only declare a codec for their own type need no more than this,
// so the JSON library stays in the sources that read and write fields.
template <class V, class Enable = void>
struct FieldCodec;

}  // namespace engine
