#pragma once

namespace engine {

// Component headers declare their static Describe(TypeBuilder<T>&) with this alone; only the
// sources that fill in the fields include TypeRegistry.h, and with it the JSON field codecs.
template <class T>
class TypeBuilder;

}  // namespace engine
