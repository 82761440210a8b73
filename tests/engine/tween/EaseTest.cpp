/*
 * Pins down the easing functions: their exact ends, sample values in between, the default, and the
 * mapping between easings and names. The sweeps run over kAll, and the fixed samples are checked
 * against closed-form results. The last test registers a small component and drives its field's
 * load and save, which shows that an easing is stored by name and that bad input throws without
 * changing the field.
 */
#include "engine/tween/Ease.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

#include "engine/core/TypeRegistry.h"

namespace {

using engine::Ease;

// The field loader takes a context, yet an easing refers to no object or template, so nothing has
// to be resolved.
struct NoReferences : engine::FieldLoadContext {
    void ResolveObject(std::string_view, std::function<void(engine::SceneObject*)>) override {}
    const engine::SceneObject* LoadTemplate(std::string_view) override { return nullptr; }
};

// The sweeps cover just what is listed here, so an easing added to the enum must be added here
// too.
constexpr Ease kAll[] = {
    Ease::Linear,     Ease::InSine,    Ease::OutSine,    Ease::InOutSine,    Ease::InQuad,   Ease::OutQuad,
    Ease::InOutQuad,  Ease::InCubic,   Ease::OutCubic,   Ease::InOutCubic,   Ease::InQuart,  Ease::OutQuart,
    Ease::InOutQuart, Ease::InQuint,   Ease::OutQuint,   Ease::InOutQuint,   Ease::InExpo,   Ease::OutExpo,
    Ease::InOutExpo,  Ease::InCirc,    Ease::OutCirc,    Ease::InOutCirc,    Ease::InBack,   Ease::OutBack,
    Ease::InOutBack,  Ease::InElastic, Ease::OutElastic, Ease::InOutElastic, Ease::InBounce, Ease::OutBounce,
    Ease::InOutBounce};

TEST(Ease, EveryEasingStartsAtZeroAndLandsExactlyOnOne) {
    for (Ease ease : kAll) {
        SCOPED_TRACE(std::string(engine::EaseName(ease)));
        // The ends are compared exactly. A plain exponential ease-in would give 2^-10 at 0, so
        // such formulas need their ends pinned.
        EXPECT_EQ(engine::EvaluateEase(ease, 0.0f), 0.0f);
        EXPECT_EQ(engine::EvaluateEase(ease, 1.0f), 1.0f);
        // Outside the range the ends hold.
        EXPECT_EQ(engine::EvaluateEase(ease, -0.5f), 0.0f);
        EXPECT_EQ(engine::EvaluateEase(ease, 1.5f), 1.0f);
    }
}

TEST(Ease, KnownValuesInBetween) {
    struct Case {
        Ease ease;
        float t;
        float expected;
    };
    // Some of the sums: OutQuint is 1 - 0.5^5 = 0.96875, OutExpo is 1 - 2^-5, the same number, and
    // InCirc at 0.6 is 1 - sqrt(1 - 0.36) = 0.2. InBack is 2.70158 * 0.125 - 1.70158 * 0.25.
    const Case cases[] = {
        {Ease::Linear, 0.3f, 0.3f},
        {Ease::InQuad, 0.5f, 0.25f},
        {Ease::OutQuad, 0.5f, 0.75f},
        {Ease::InOutQuad, 0.25f, 0.125f},
        {Ease::InOutQuad, 0.75f, 0.875f},
        {Ease::InCubic, 0.5f, 0.125f},
        {Ease::OutCubic, 0.5f, 0.875f},
        {Ease::InQuart, 0.5f, 0.0625f},
        {Ease::OutQuint, 0.5f, 0.96875f},
        {Ease::OutSine, 0.5f, std::sqrt(0.5f)},
        {Ease::InOutSine, 0.5f, 0.5f},
        {Ease::OutExpo, 0.5f, 0.96875f},
        {Ease::InCirc, 0.6f, 0.2f},
        {Ease::OutBounce, 0.5f, 0.765625f},
        // Back pulls below the start before it goes.
        {Ease::InBack, 0.5f, -0.0876975f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(engine::EaseName(c.ease)) + " at " + std::to_string(c.t));
        EXPECT_NEAR(engine::EvaluateEase(c.ease, c.t), c.expected, 1e-5f);
    }
}

TEST(Ease, DefaultIsOutQuad) {
    EXPECT_EQ(engine::kDefaultEase, Ease::OutQuad);
}

TEST(Ease, NamesParseBackToTheirEasing) {
    for (Ease ease : kAll) {
        // This also proves the names distinct: if two easings shared one, parsing could return
        // just one of them and the other would fail.
        EXPECT_EQ(engine::ParseEase(engine::EaseName(ease)), ease);
    }
    EXPECT_EQ(engine::ParseEase("InOutElastic"), Ease::InOutElastic);
}

TEST(Ease, UnknownNameIsAClearError) {
    // Names are case-sensitive. This form answers with an empty optional, where ParseEase throws.
    EXPECT_FALSE(engine::TryParseEase("outquad").has_value());
    try {
        engine::ParseEase("OutQuadd");
        FAIL() << "no error";
    } catch (const std::invalid_argument& e) {
        const std::string message = e.what();
        EXPECT_NE(message.find("\"OutQuadd\""), std::string::npos) << message;
        // Besides quoting the bad name, the message must mention a valid one, so that the reader
        // sees what is accepted.
        EXPECT_NE(message.find("InOutBounce"), std::string::npos) << message;
    }
}

// Authored through the registry, the easing is read by name, not as a number.
struct EasedThing : engine::ComponentOf<EasedThing> {
    static constexpr const char* kTypeName = "EasedThing";
    Ease ease = engine::kDefaultEase;
    static void Describe(engine::TypeBuilder<EasedThing>& t) { t.Field("ease", &EasedThing::ease); }
};

TEST(Ease, RegisteredFieldReadsAndWritesNames) {
    // Registration comes first, because the result of the lookup below is dereferenced at once.
    engine::TypeRegistry::Instance().Register<EasedThing>();
    const engine::FieldInfo* field = engine::TypeRegistry::Instance().Find("EasedThing")->FindField("ease");
    ASSERT_NE(field, nullptr);
    EasedThing thing;
    NoReferences files;
    field->load(thing, "OutExpo", files);
    EXPECT_EQ(thing.ease, Ease::OutExpo);
    EXPECT_EQ(field->save(thing), "OutExpo");

    struct Bad {
        engine::Json json;
        const char* fragment;
    };
    // A string that names no easing and a value of the wrong type get different messages.
    const Bad bad[] = {{"Wobbly", "unknown easing \"Wobbly\""}, {3, "expected an easing name"}};
    for (const Bad& b : bad) {
        try {
            field->load(thing, b.json, files);
            ADD_FAILURE() << b.json.dump() << " was accepted";
        } catch (const engine::FieldError& e) {
            EXPECT_NE(std::string(e.what()).find(b.fragment), std::string::npos) << e.what();
        }
    }
    // The value loaded before the loop has survived both failed loads.
    EXPECT_EQ(thing.ease, Ease::OutExpo);
}

}  // namespace
