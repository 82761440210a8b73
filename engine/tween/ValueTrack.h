#pragma once
#include "engine/tween/Interpolator.h"
#include "engine/tween/TweenTrack.h"

namespace engine {

// A value from its present state (read at start) to a fixed end, through `Access` (a
// TransformAccess or FunctionAccess).
template <class T, class Access>
class ValueTrack final : public TweenTrack {
public:
    ValueTrack(Access access, T end)
        : access_(std::move(access)), end_(end), span_(Interpolator<T>::Between(end, end)) {}

    void Begin() override { span_ = Interpolator<T>::Between(access_.Get(), end_); }
    void Apply(float eased, int cycleOffset) override {
        access_.Set(Interpolator<T>::At(span_, static_cast<float>(cycleOffset) + eased));
    }
    float Distance() const override { return Interpolator<T>::Distance(span_); }

private:
    Access access_;
    T end_;
    typename Interpolator<T>::Span span_;
};

}  // namespace engine
