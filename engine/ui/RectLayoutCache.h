#pragma once
#include <unordered_map>

#include "engine/core/Math.h"

namespace engine {

class RectTransform;

// The sizes and matrices of rects worked out during one pass over UI trees (a raycast through
// every graphic), so that a rect shared by many elements (a canvas, a panel) is worked out once
// instead of once for each element below it. Good only while nothing in the trees changes.
class RectLayoutCache {
public:
    struct Entry {
        bool hasSize = false;
        bool hasMatrix = false;
        Vec2 size{0.0f};
        Mat4 matrix{1.0f};
    };
    // References stay valid while entries are added.
    Entry& Of(const RectTransform& rect) { return entries_[&rect]; }

private:
    std::unordered_map<const RectTransform*, Entry> entries_;
};

}  // namespace engine
