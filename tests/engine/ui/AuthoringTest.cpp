/*
 * Checks how authored UI values are judged when a scene loads. Values that cannot be understood,
 * such as unknown names or malformed click handlers, stop the load with a ResourceError that tells
 * the file, the place in the JSON and the problem. Numbers outside their range are replaced and
 * logged as warnings, so the scene still loads. The last test applies the same fill limits to
 * values set from code.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/core/World.h"
#include "engine/resources/ResourceError.h"
#include "engine/services/LogCapture.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "tests/engine/ui/UiTest.h"

using engine::World;

namespace {

// Adds nothing to UiTest but a suite name of its own.
class AuthoringTest : public UiTest {};

// Builds a scene with one component of the given type on object A, a child of the canvas. Both
// arguments are pasted in unescaped, so fields must be a complete JSON object.
std::string On(const std::string& type, const std::string& fields) {
    return R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas"}], "children": [{"name": "A",
        "components": [{"type": ")" +
           type + R"(", "fields": )" + fields + "}]}]}]}";
}

// One scene that must fail to load. The pointer and problem are fragments searched for in the
// error, so a case can leave out the long path down to object A.
struct BadValue {
    const char* name;
    std::string scene;
    const char* pointer;
    const char* problem;
};

TEST_F(AuthoringTest, BadValuesAreReportedWithFileFieldAndChoices) {
    const BadValue cases[] = {
        {"unknown render mode",
         R"({"objects": [{"name": "C", "components": [{"type": "Canvas", "fields": {"renderMode": "Screen"}}]}]})",
         "/objects/0/components/0/fields/renderMode",
         "unknown value \"Screen\" (one of: ScreenSpaceOverlay, ScreenSpaceCamera, WorldSpace)"},
        {"unknown alignment", On("Text", R"({"alignment": "Centre"})"), "fields/alignment",
         "(one of: UpperLeft, UpperCenter"},
        {"unknown fill method", On("Image", R"({"fillMethod": "Radial180"})"), "fields/fillMethod",
         "(one of: Horizontal, Vertical, Radial360)"},
        {"handler without a method",
         On("Button", R"({"onClick": [{"target": "Canvas", "component": "PointerProbe"}]})"),
         "fields/onClick/0", "a click handler needs \"method\""},
        {"handler of an unknown type",
         On("Button", R"({"onClick": [{"component": "Nope", "method": "Go"}]})"), "fields/onClick/0",
         "unknown component type 'Nope' in a click handler"},
        {"handler of an unknown operation",
         On("Button", R"({"onClick": [{"component": "PointerProbe", "method": "Pokee"}]})"),
         "fields/onClick/0", "PointerProbe has no operation 'Pokee' (operations: Poke)"},
        {"handler with a stray key",
         On("Button", R"({"onClick": [{"component": "PointerProbe", "method": "Poke", "args": 1}]})"),
         "fields/onClick/0", "unknown key \"args\""},
        {"handler not an object", On("Button", R"({"onClick": ["Poke"]})"), "fields/onClick/0",
         "expected a click handler"},
    };
    for (const BadValue& c : cases) {
        SCOPED_TRACE(c.name);
        // A new world for each case, so nothing built before a load failed can affect the next
        // one.
        World world;
        try {
            Load(world, c.scene);
            // Reached when Load did not throw, which would otherwise let the case pass without a
            // check.
            ADD_FAILURE() << "loaded";
        } catch (const engine::ResourceError& e) {
            EXPECT_EQ(e.File(), "test.json");
            EXPECT_NE(e.Pointer().find(c.pointer), std::string::npos) << e.Pointer();
            EXPECT_NE(e.Problem().find(c.problem), std::string::npos) << e.Problem();
        }
    }
}

// The allowed fillOrigin depends on the fill method: 3 is accepted with Radial360, while the
// default method of Under takes 0 or 1.
TEST_F(AuthoringTest, OutOfRangeFillsAndOriginsAreClampedWithAWarning) {
    engine::LogCapture log;
    World world;
    Load(world, R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "Over", "components": [{"type": "Image", "fields": {"fillAmount": 1.5}}]},
        {"name": "Under", "components": [{"type": "Image", "fields": {"fillAmount": -2, "fillOrigin": 7}}]},
        {"name": "Fine", "components": [{"type": "Image", "fields": {"fillAmount": 0.5, "fillOrigin": 3,
                                                                       "fillMethod": "Radial360"}}]}]}]})");
    const auto& over = Need(At(world, "Canvas/Over").GetComponent<engine::Image>());
    const auto& under = Need(At(world, "Canvas/Under").GetComponent<engine::Image>());
    const auto& fine = Need(At(world, "Canvas/Fine").GetComponent<engine::Image>());
    EXPECT_EQ(over.FillAmount(), 1.0f);
    EXPECT_EQ(under.FillAmount(), 0.0f);
    // An origin outside the range falls back to 0, not to the nearest limit, which would be 1 for
    // the authored 7.
    EXPECT_EQ(under.fillOrigin, 0);
    EXPECT_EQ(fine.FillAmount(), 0.5f);
    EXPECT_EQ(fine.fillOrigin, 3);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning,
                             "Image 'Canvas/Over': fillAmount 1.5 is outside 0..1; clamped to 1"));
    EXPECT_TRUE(log.Contains("Image 'Canvas/Under': fillAmount -2 is outside 0..1; clamped to 0"));
    EXPECT_TRUE(log.Contains("Image 'Canvas/Under': fillOrigin 7 is not one of 0..1"));
    // Values within range must load silently, or the warnings would lose their meaning.
    EXPECT_FALSE(log.Contains("Canvas/Fine"));
    // Graphics without a RectTransform get one.
    EXPECT_NE(At(world, "Canvas/Over").GetComponent<engine::RectTransform>(), nullptr);
}

// Infinity clamps like any large number, but NaN compares false with both limits and would slip
// through a plain comparison clamp, so it has to be turned into 0 explicitly.
TEST_F(AuthoringTest, SetFillAmountClampsEveryValue) {
    // This image belongs to no scene object, so setting the fill must work without an owner.
    engine::Image image;
    const std::pair<float, float> cases[] = {{0.3f, 0.3f},
                                             {3.0f, 1.0f},
                                             {-1.0f, 0.0f},
                                             {std::numeric_limits<float>::quiet_NaN(), 0.0f},
                                             {std::numeric_limits<float>::infinity(), 1.0f}};
    for (const auto& [given, kept] : cases) {
        image.SetFillAmount(given);
        EXPECT_EQ(image.FillAmount(), kept) << given;
    }
}

}  // namespace
