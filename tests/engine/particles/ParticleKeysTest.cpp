/*
 * Checks how particle size and colour are looked up from keys over time, and how keys and bursts
 * are saved to and loaded from JSON. The lookups are compared with values worked out by hand,
 * including empty key lists and times outside the keys. The codec tests go through FieldCodec with
 * a stub load context, first with good input and then with malformed input, whose error text has
 * to point to the problem.
 */
#include "engine/particles/ParticleKeys.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/FieldCodec.h"

namespace engine {
namespace {

// Keys refer to no scene objects, so this context answers any reference with null at once and
// treats a request for a template as an error.
class NoObjects : public FieldLoadContext {
public:
    void ResolveObject(std::string_view, std::function<void(SceneObject*)> assign) override {
        assign(nullptr);
    }
    const SceneObject* LoadTemplate(std::string_view path) override {
        throw FieldError("no template " + std::string(path));
    }
};

struct SizeCase {
    float at;
    float expected;
};

TEST(ParticleKeysTest, SizeIsLinearBetweenKeysAndHeldBeyondThem) {
    // Two keys share time 0.6, which makes the size jump there. At 0.4, halfway from 0.2 to 0.6,
    // the size is midway between 1 and 3, so 2; at 0.8 the segment starts from the second of the
    // pair, midway between 5 and 1, so 3.
    const std::vector<SizeKey> keys = {{0.2f, 1.0f}, {0.6f, 3.0f}, {0.6f, 5.0f}, {1.0f, 1.0f}};
    const SizeCase cases[] = {{0.0f, 1.0f}, {0.2f, 1.0f}, {0.4f, 2.0f},
                              {0.8f, 3.0f}, {1.0f, 1.0f}, {1.5f, 1.0f}};
    for (const SizeCase& c : cases) {
        EXPECT_NEAR(EvaluateSize(keys, c.at), c.expected, 1e-5f) << c.at;
    }
    // With no keys the size factor is 1, which leaves a particle's size unchanged, and a single
    // key holds at every time.
    EXPECT_EQ(EvaluateSize({}, 0.5f), 1.0f);
    EXPECT_EQ(EvaluateSize({{0.5f, 4.0f}}, 0.1f), 4.0f);
}

TEST(ParticleKeysTest, ColourInterpolatesEveryChannel) {
    const std::vector<ColorKey> keys = {{0.0f, Color{1, 0, 0.5f, 1}}, {1.0f, Color{0, 1, 0.5f, 0}}};
    // A quarter of the way, red and alpha fall from 1 to 0.75 and green rises from 0 to 0.25,
    // while blue is equal in both keys and stays put.
    const Color mid = EvaluateColor(keys, 0.25f);
    EXPECT_FLOAT_EQ(mid.r, 0.75f);
    EXPECT_FLOAT_EQ(mid.g, 0.25f);
    EXPECT_FLOAT_EQ(mid.b, 0.5f);
    EXPECT_FLOAT_EQ(mid.a, 0.75f);
    EXPECT_EQ(EvaluateColor({}, 0.3f), Color{});
}

TEST(ParticleKeysTest, KeysRoundTripThroughJson) {
    NoObjects context;
    ParticleBurst burst;
    // The numbers used here are exact in binary floating point, so the round trip can be checked
    // for equality without a tolerance.
    FieldCodec<ParticleBurst>::Load(burst, FieldCodec<ParticleBurst>::Save({0.5f, 12}), context);
    EXPECT_EQ(burst.time, 0.5f);
    EXPECT_EQ(burst.count, 12);
    ColorKey colour;
    FieldCodec<ColorKey>::Load(colour, FieldCodec<ColorKey>::Save({0.25f, Color{0.5f, 0.25f, 1, 0}}),
                               context);
    EXPECT_EQ(colour.time, 0.25f);
    EXPECT_EQ(colour.color, (Color{0.5f, 0.25f, 1, 0}));
    SizeKey size;
    FieldCodec<SizeKey>::Load(size, Json::parse(R"({"time": 1, "size": 2.5})"), context);
    EXPECT_EQ(size.size, 2.5f);
}

struct BadKey {
    const char* json;
    const char* message;
};

TEST(ParticleKeysTest, MalformedKeysNameTheProblem) {
    NoObjects context;
    const BadKey bursts[] = {
        {R"([0.5, 3])", "expected a burst"},          {R"({"time": 0.5})", "missing \"count\""},
        {R"({"time": -1, "count": 3})", "\"time\""},  {R"({"time": 1, "count": 2.5})", "\"count\""},
        {R"({"time": 1, "count": -4})", "\"count\""},
    };
    // Each message only has to occur somewhere in the error text, so the wording around it may
    // change. Just FieldError is caught; any other exception fails the test.
    for (const BadKey& c : bursts) {
        ParticleBurst b{0.1f, 1};
        try {
            FieldCodec<ParticleBurst>::Load(b, Json::parse(c.json), context);
            ADD_FAILURE() << "accepted " << c.json;
        } catch (const FieldError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
    const BadKey sizes[] = {
        {R"({"time": 1.5, "size": 1})", "[0, 1]"},
        {R"({"time": 0.5, "size": "big"})", "expected a number"},
        {R"({"size": 1})", "missing \"time\""},
    };
    for (const BadKey& c : sizes) {
        SizeKey k;
        try {
            FieldCodec<SizeKey>::Load(k, Json::parse(c.json), context);
            ADD_FAILURE() << "accepted " << c.json;
        } catch (const FieldError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
    // A colour with two channels has to be rejected, not filled up with defaults.
    ColorKey k;
    EXPECT_THROW(FieldCodec<ColorKey>::Load(k, Json::parse(R"({"time": 0, "color": [1, 2]})"), context),
                 FieldError);
}

}  // namespace
}  // namespace engine
