#pragma once

namespace engine {

// Shortest: turn along the smaller arc between the two rotations (never more than 180 degrees).
// Euler: run each Euler angle from its present value (0..360) to the target as given, so a
// target of (0, 720, 0) from rest turns twice about the up axis.
enum class RotateMode { Shortest, Euler };

}  // namespace engine
