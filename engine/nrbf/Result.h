#pragma once

#include "engine/nrbf/Error.h"
#include "engine/services/Expected.h"

namespace engine::nrbf {

// A value or the Error that prevented it. Every fallible operation of the codec returns one;
// nothing throws past the codec's interface.
template <class T>
using Result = Expected<T, Error>;

// For operations that produce nothing but can fail.
using Status = Result<Done>;

}  // namespace engine::nrbf
