/*
 * Evaluates named easings through tweeny and converts them to and from their names, in code and in
 * JSON. EvaluateEase settles the two ends itself and passes just the range between them to Curve,
 * which picks the tweeny function. One table, kNames, serves naming, parsing and listing, and the
 * field codec goes through those functions. A new easing therefore needs an enumerator, a row in
 * kNames and a case in Curve.
 */
#include "engine/tween/Ease.h"

#include <tweeny/easing.h>
#include <array>
#include <stdexcept>
#include <utility>

#include "engine/core/FieldCodec.h"

namespace engine {

namespace {

using Easing = tweeny::easing;

// The size is written out and must follow the rows. One row too many does not compile, but one too
// few leaves an empty name paired with Ease::Linear, and TryParseEase("") would then succeed. Row
// order is also the order of EaseNameList.
constexpr std::array<std::pair<std::string_view, Ease>, 31> kNames{{
    {"Linear", Ease::Linear},           {"InSine", Ease::InSine},
    {"OutSine", Ease::OutSine},         {"InOutSine", Ease::InOutSine},
    {"InQuad", Ease::InQuad},           {"OutQuad", Ease::OutQuad},
    {"InOutQuad", Ease::InOutQuad},     {"InCubic", Ease::InCubic},
    {"OutCubic", Ease::OutCubic},       {"InOutCubic", Ease::InOutCubic},
    {"InQuart", Ease::InQuart},         {"OutQuart", Ease::OutQuart},
    {"InOutQuart", Ease::InOutQuart},   {"InQuint", Ease::InQuint},
    {"OutQuint", Ease::OutQuint},       {"InOutQuint", Ease::InOutQuint},
    {"InExpo", Ease::InExpo},           {"OutExpo", Ease::OutExpo},
    {"InOutExpo", Ease::InOutExpo},     {"InCirc", Ease::InCirc},
    {"OutCirc", Ease::OutCirc},         {"InOutCirc", Ease::InOutCirc},
    {"InBack", Ease::InBack},           {"OutBack", Ease::OutBack},
    {"InOutBack", Ease::InOutBack},     {"InElastic", Ease::InElastic},
    {"OutElastic", Ease::OutElastic},   {"InOutElastic", Ease::InOutElastic},
    {"InBounce", Ease::InBounce},       {"OutBounce", Ease::OutBounce},
    {"InOutBounce", Ease::InOutBounce},
}};

// A template because tweeny's easings are objects of different types, each with its own `run`.
// Going from 0 to 1 makes the result the progress itself.
template <class E>
float Run(const E& easing, float t) {
    return easing.template run<float>(t, 0.0f, 1.0f);
}

// The switch has no default, so a compiler that warns about unhandled enumerators can point out a
// missing case.
float Curve(Ease ease, float t) {
    switch (ease) {
        case Ease::Linear:
            return Run(Easing::linear, t);
        case Ease::InSine:
            return Run(Easing::sinusoidalIn, t);
        case Ease::OutSine:
            return Run(Easing::sinusoidalOut, t);
        case Ease::InOutSine:
            return Run(Easing::sinusoidalInOut, t);
        case Ease::InQuad:
            return Run(Easing::quadraticIn, t);
        case Ease::OutQuad:
            return Run(Easing::quadraticOut, t);
        case Ease::InOutQuad:
            return Run(Easing::quadraticInOut, t);
        case Ease::InCubic:
            return Run(Easing::cubicIn, t);
        case Ease::OutCubic:
            return Run(Easing::cubicOut, t);
        case Ease::InOutCubic:
            return Run(Easing::cubicInOut, t);
        case Ease::InQuart:
            return Run(Easing::quarticIn, t);
        case Ease::OutQuart:
            return Run(Easing::quarticOut, t);
        case Ease::InOutQuart:
            return Run(Easing::quarticInOut, t);
        case Ease::InQuint:
            return Run(Easing::quinticIn, t);
        case Ease::OutQuint:
            return Run(Easing::quinticOut, t);
        case Ease::InOutQuint:
            return Run(Easing::quinticInOut, t);
        case Ease::InExpo:
            return Run(Easing::exponentialIn, t);
        case Ease::OutExpo:
            return Run(Easing::exponentialOut, t);
        case Ease::InOutExpo:
            return Run(Easing::exponentialInOut, t);
        case Ease::InCirc:
            return Run(Easing::circularIn, t);
        case Ease::OutCirc:
            return Run(Easing::circularOut, t);
        case Ease::InOutCirc:
            return Run(Easing::circularInOut, t);
        case Ease::InBack:
            return Run(Easing::backIn, t);
        case Ease::OutBack:
            return Run(Easing::backOut, t);
        case Ease::InOutBack:
            return Run(Easing::backInOut, t);
        case Ease::InElastic:
            return Run(Easing::elasticIn, t);
        case Ease::OutElastic:
            return Run(Easing::elasticOut, t);
        case Ease::InOutElastic:
            return Run(Easing::elasticInOut, t);
        case Ease::InBounce:
            return Run(Easing::bounceIn, t);
        case Ease::OutBounce:
            return Run(Easing::bounceOut, t);
        case Ease::InOutBounce:
            return Run(Easing::bounceInOut, t);
    }
    // Reached just for a value that is no enumerator, which then behaves as linear.
    return t;
}

}  // namespace

// Clamps t but not the result, so an easing that overshoots can still return values outside 0..1.
float EvaluateEase(Ease ease, float t) {
    // The exponential forms miss their ends by 2^-10; a tween must land exactly on them.
    if (!(t > 0.0f)) {
        // The negated test sends NaN here too, so Curve sees only t strictly between 0 and 1.
        return 0.0f;
    }
    if (t >= 1.0f) {
        return 1.0f;
    }
    return Curve(ease, t);
}

// The view points into string literals, so it stays valid for the whole run.
std::string_view EaseName(Ease ease) {
    for (const auto& [name, value] : kNames) {
        if (value == ease) {
            return name;
        }
    }
    // Not a name in the table: ParseEase rejects this text if it is ever read back.
    return "Unknown";
}

// The match is exact, including case: "OutQuad" is found, "outquad" gives nullopt.
std::optional<Ease> TryParseEase(std::string_view name) {
    for (const auto& [known, value] : kNames) {
        if (known == name) {
            return value;
        }
    }
    return std::nullopt;
}

std::string EaseNameList() {
    std::string list;
    for (const auto& entry : kNames) {
        // The separator goes before each name but the first, so none trails at the end. The name
        // is copied into a std::string because a string_view cannot be joined with + here.
        list += (list.empty() ? "" : ", ") + std::string(entry.first);
    }
    return list;
}

// The throwing form of TryParseEase, for callers that have no fallback.
Ease ParseEase(std::string_view name) {
    if (auto ease = TryParseEase(name)) {
        return *ease;
    }
    throw std::invalid_argument("unknown easing \"" + std::string(name) + "\" (one of: " + EaseNameList() +
                                ")");
}

// Stores the name rather than the number, so reordering the enumerators does not change the
// meaning of saved data.
Json FieldCodec<Ease>::Save(Ease ease) {
    return std::string(EaseName(ease));
}

void FieldCodec<Ease>::Load(Ease& ease, const Json& j, FieldLoadContext&) {
    if (!j.is_string()) {
        detail::Expected("an easing name", j);
    }
    try {
        // ParseEase throws before the assignment, so a bad name leaves `ease` unchanged. Its
        // exception is turned into FieldError, the type that AnimationCurve's loader, for one,
        // catches to add the place of the error.
        ease = ParseEase(j.get<std::string>());
    } catch (const std::invalid_argument& e) {
        throw FieldError(e.what());
    }
}

}  // namespace engine
