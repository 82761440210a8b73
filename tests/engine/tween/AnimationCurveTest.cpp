/*
 * Checks that a keyed curve evaluates as a cubic Hermite spline, holds its end values outside its
 * keys and survives a trip through its JSON codec. The evaluation tests build curves directly,
 * while the codec tests push JSON through Load with a context that resolves nothing. A failed load
 * has to throw FieldError and leave the curve it was given untouched.
 */
#include "engine/tween/AnimationCurve.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/core/FieldCodec.h"

namespace {

using engine::AnimationCurve;
using engine::Json;

// Load demands a context, but a curve holds no object references or templates, so both hooks do
// nothing.
struct NoFiles : engine::FieldLoadContext {
    void ResolveObject(std::string_view, std::function<void(engine::SceneObject*)>) override {}
    const engine::SceneObject* LoadTemplate(std::string_view) override { return nullptr; }
};

TEST(AnimationCurve, HermiteSegmentsFollowTheirTangents) {
    const AnimationCurve line = AnimationCurve::Linear(0, 0, 1, 2);
    // The line climbs from 0 to 2 over one unit of time, so a quarter of the way gives 0.25 * 2 =
    // 0.5.
    EXPECT_NEAR(line.Evaluate(0.25f), 0.5f, 1e-6f);
    // Flat tangents give smoothstep.
    const AnimationCurve smooth({{0, 0, 0, 0}, {1, 1, 0, 0}});
    // 3 * 0.25^2 - 2 * 0.25^3 = 0.1875 - 0.03125 = 0.15625.
    EXPECT_NEAR(smooth.Evaluate(0.25f), 0.15625f, 1e-6f);
    EXPECT_NEAR(smooth.Evaluate(0.5f), 0.5f, 1e-6f);
    // A rise and fall: tangents scale with the segment's span (0.5 here).
    const AnimationCurve swell({{0, 0, 0, 4}, {0.5f, 1, 0, 0}, {1, 0, 0, 0}});
    EXPECT_NEAR(swell.Evaluate(0.5f), 1.0f, 1e-6f);
    // s = 0.5 in the first segment: h10 * span * 4 = 0.125 * 0.5 * 4, plus h01 * 1 = 0.5.
    EXPECT_NEAR(swell.Evaluate(0.25f), 0.75f, 1e-6f);
    EXPECT_NEAR(swell.Evaluate(1.0f), 0.0f, 1e-6f);
}

TEST(AnimationCurve, EndsHoldAndEdgeCases) {
    const AnimationCurve curve({{0.2f, 3, 0, 0}, {0.8f, 5, 0, 0}});
    EXPECT_EQ(curve.Evaluate(-1.0f), 3.0f);
    EXPECT_EQ(curve.Evaluate(2.0f), 5.0f);
    EXPECT_EQ(AnimationCurve().Evaluate(0.5f), 0.0f);
    EXPECT_EQ(AnimationCurve({{0.5f, 7, 0, 0}}).Evaluate(0.1f), 7.0f);
    const float inf = std::numeric_limits<float>::infinity();
    // Keys list time, value, in tangent and out tangent. Infinite tangents facing each other make
    // the segment a step: the left value holds right up to the next key, so 0.99 still reads 1.
    const AnimationCurve step({{0, 1, 0, inf}, {1, 2, inf, 0}});
    EXPECT_EQ(step.Evaluate(0.99f), 1.0f);
    // Keys given out of order are sorted.
    const AnimationCurve unordered({{1, 1, 1, 1}, {0, 0, 1, 1}});
    EXPECT_NEAR(unordered.Evaluate(0.5f), 0.5f, 1e-6f);
}

TEST(AnimationCurve, JsonRoundTripsAndDefaultsTangents) {
    NoFiles files;
    AnimationCurve curve;
    // JSON has no literal for infinity, so it travels as a string. The tangents left out must load
    // as 0.
    engine::FieldCodec<AnimationCurve>::Load(
        curve,
        Json::parse(
            R"({"keys": [{"time": 0, "value": 0}, {"time": 1, "value": 1, "inTangent": "Infinity"}]})"),
        files);
    ASSERT_EQ(curve.Keys().size(), 2u);
    EXPECT_EQ(curve.Keys()[0].outTangent, 0.0f);
    EXPECT_TRUE(std::isinf(curve.Keys()[1].inTangent));
    AnimationCurve copy;
    // Full equality also covers the infinite tangent, so Save must write it in a form that Load
    // reads back.
    engine::FieldCodec<AnimationCurve>::Load(copy, engine::FieldCodec<AnimationCurve>::Save(curve), files);
    EXPECT_EQ(copy, curve);
}

TEST(AnimationCurve, MalformedJsonNamesTheProblem) {
    struct Case {
        const char* json;
        const char* fragment;
    };
    const Case cases[] = {
        {R"([0, 1])", "expected a curve"},
        {R"({"keys": 3})", "keys: expected an array"},
        {R"({"keys": [], "wrap": 1})", "wrap: unknown member"},
        {R"({"keys": [{"value": 1}]})", "keys[0]: missing \"time\""},
        {R"({"keys": [{"time": 0, "value": 0}, {"time": 1}]})", "keys[1]: missing \"value\""},
        {R"({"keys": [{"time": 0, "value": "high"}]})", "keys[0]: value: expected a number"},
        {R"({"keys": [{"time": 0, "value": 0, "outTangent": "steep"}]})",
         "keys[0]: outTangent: expected a number"},
        {R"({"keys": [{"time": 0, "value": 0, "weight": 1}]})", "keys[0]: weight: unknown member"},
        {R"({"keys": [{"time": 0.5, "value": 0}, {"time": 0.2, "value": 1}]})", "keys must be in time order"},
    };
    NoFiles files;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        // The value 9 appears in none of the cases, so a partly applied load would show in the
        // check after the catch.
        AnimationCurve curve({{0, 9, 0, 0}});
        try {
            engine::FieldCodec<AnimationCurve>::Load(curve, Json::parse(c.json), files);
            ADD_FAILURE() << "accepted";
        } catch (const engine::FieldError& e) {
            EXPECT_NE(std::string(e.what()).find(c.fragment), std::string::npos) << e.what();
        }
        // A failed load leaves the curve as it was.
        EXPECT_EQ(curve.Evaluate(0.0f), 9.0f);
    }
}

}  // namespace
