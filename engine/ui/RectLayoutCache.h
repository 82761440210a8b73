#pragma once
#include <cstdint>

namespace engine {

// One pass over UI trees (a raycast through every graphic) in which the sizes and matrices of
// rects are worked out once each and kept on the rects for the rest of the pass, so that a
// rect shared by many elements (a canvas, a panel) is not worked out again for each element
// below it. Good only while nothing in the trees changes; a new pass forgets the old one.
class RectLayoutCache {
public:
    RectLayoutCache() : pass_(++lastPass_) {}
    RectLayoutCache(const RectLayoutCache&) = delete;
    RectLayoutCache& operator=(const RectLayoutCache&) = delete;

    std::uint64_t Pass() const { return pass_; }

private:
    static inline std::uint64_t lastPass_ = 0;
    std::uint64_t pass_;
};

}  // namespace engine
