#pragma once

namespace engine {

// Asset headers declare their static Describe(AssetFields<T>&) with this alone; only the sources
// that list the fields include AssetFields.h, and with it the JSON field codecs.
template <class T>
class AssetFields;

}  // namespace engine
