#pragma once

namespace engine {

// Full3D follows the curve through the points as given. TopDown walks on level ground: every
// point is taken at the height the object has when the walk starts, so the height never
// changes and lengths (and with them speed) are measured in the horizontal plane.
enum class PathMode { Full3D, TopDown };

struct PathOptions {
    PathMode mode = PathMode::Full3D;
    // Pieces per segment (between two points) over which the curve's length is integrated; more
    // measures sharp bends a little more exactly (5 is already within a fraction of a percent).
    int resolution = 10;
};

}  // namespace engine
