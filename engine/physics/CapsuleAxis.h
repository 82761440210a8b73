#pragma once

namespace engine {

// The local axis a capsule's height runs along.
enum class CapsuleAxis { X = 0, Y = 1, Z = 2 };

}  // namespace engine
