#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/FieldCodecFwd.h"

namespace engine {

// Named easings: progress over the elapsed fraction of a tween. Every one maps 0 to 0 and 1 to
// 1; Back and Elastic overshoot in between.
enum class Ease {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InBack,
    OutBack,
    InOutBack,
    InElastic,
    OutElastic,
    InOutElastic,
    InBounce,
    OutBounce,
    InOutBounce,
};

// The one easing used wherever none is named: OutQuad.
inline constexpr Ease kDefaultEase = Ease::OutQuad;

// Eased progress at elapsed fraction `t` (clamped to 0..1).
float EvaluateEase(Ease ease, float t);

// "OutQuad" and so on, exactly as the enumerators are spelled.
std::string_view EaseName(Ease ease);
std::optional<Ease> TryParseEase(std::string_view name);
// Throws std::invalid_argument naming the bad name and the known ones.
Ease ParseEase(std::string_view name);
// "Linear, InSine, ..." for error messages.
std::string EaseNameList();

// Authored as the easing's name: "ease": "OutExpo".
template <>
struct FieldCodec<Ease> {
    static Json Save(Ease ease);
    static void Load(Ease& ease, const Json& j, FieldLoadContext&);
};

}  // namespace engine
