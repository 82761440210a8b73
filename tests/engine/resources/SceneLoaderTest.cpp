/*
 * Passes scene documents written in the test to SceneLoader::Build and checks either the objects
 * that come out or the ResourceError that is thrown. The documents are parsed first, so Build sees
 * JSON values, and the name "inline.json" serves only to be reported in errors. Templates and
 * styles, in contrast, are named by resource path inside a document and come from the test data.
 * Successful builds return a scene that owns its roots, and the tests compare references with the
 * addresses of objects in that same scene. Failures are checked by file, by place in the document
 * and by message.
 */
#include <gtest/gtest.h>

#include "engine/resources/ResourceError.h"
#include "engine/resources/SceneLoader.h"
#include "tests/engine/resources/ResourceTest.h"

using engine::Json;

namespace {

class SceneLoaderTest : public ResourceTest {};

// One Mover receives a value of each kind, among them three kinds of reference. All three are
// written as object paths, but the type of the field decides what is stored: the object itself for
// target, its transform for anchor, and a component on it for partner. Sword and Camera stand
// later in the document than the fields that name them, so references can only be resolved after
// the objects exist.
TEST_F(SceneLoaderTest, BuildsObjectsWithEveryKindOfValue) {
    const auto scene = engine::SceneLoader::Build(Json::parse(R"({
        "objects": [
          {"name": "Hero", "tag": "Player", "layer": 8, "active": false,
           "position": [1, 2, 3], "rotation": {"euler": [0, 90, 0]}, "scale": [2, 2, 2],
           "components": [{"type": "Mover", "enabled": false, "fields": {
               "speed": 0.5, "count": -4, "flag": true, "label": "hi", "mode": "Patrol",
               "direction": [0, 0, 1], "turn": [0, 0, 0, 1], "tint": "#00FF00", "weights": [1, 2.5],
               "target": "Hero/Sword", "anchor": "Camera", "partner": "Hero"}}],
           "children": [{"name": "Sword"}]},
          {"name": "Camera"}
        ]})"),
                                                  "inline.json", "Scenes/Inline");
    EXPECT_EQ(scene.name, "Inline");  // no "name": the last segment of the path
    // Fatal, because the lines below index roots 0 and 1.
    ASSERT_EQ(scene.roots.size(), 2u);
    const engine::SceneObject& hero = *scene.roots[0];
    EXPECT_EQ(hero.Tag(), "Player");
    EXPECT_EQ(hero.Layer(), 8);
    EXPECT_FALSE(hero.ActiveSelf());
    EXPECT_EQ(hero.GetTransform().LocalPosition(), engine::Vec3(1, 2, 3));
    // Converting between Euler angles and a rotation rounds, so the angle gets a tolerance of
    // 0.001 degrees while the plain numbers are compared exactly.
    EXPECT_NEAR(hero.GetTransform().LocalEulerAngles().y, 90.0f, 1e-3f);
    EXPECT_EQ(hero.GetTransform().LocalScale(), engine::Vec3(2, 2, 2));
    const auto* mover = hero.GetComponent<Mover>();
    ASSERT_NE(mover, nullptr);
    EXPECT_FALSE(mover->Enabled());
    EXPECT_EQ(mover->speed, 0.5f);
    EXPECT_EQ(mover->count, -4);
    EXPECT_TRUE(mover->flag);
    EXPECT_EQ(mover->label, "hi");
    EXPECT_EQ(mover->mode, Mode::Patrol);
    EXPECT_EQ(mover->direction, engine::Vec3(0, 0, 1));
    // Six hex digits carry no alpha, and the colour comes out opaque: 00, FF, 00 become 0, 1, 0,
    // with 1 for alpha.
    EXPECT_EQ(mover->tint, (engine::Color{0, 1, 0, 1}));
    EXPECT_EQ(mover->weights, (std::vector<float>{1.0f, 2.5f}));
    // "Hero/Sword" is a path from a root, so it is written in full even though Hero itself holds
    // the component.
    EXPECT_EQ(mover->target, &hero.Child(0));
    EXPECT_EQ(mover->anchor, &scene.roots[1]->GetTransform());
    // The path "Hero" leads back to the object that holds this Mover, so the component refers to
    // itself.
    EXPECT_EQ(mover->partner, mover);
}

// One row of the table below: a document with a fault and the error it must give. To cover a new
// check in the loader, add a row; the test needs no change.
struct BadInput {
    // Shown in the trace of a failing row, so it should tell the rows apart.
    const char* name;
    // Has to be well-formed JSON. The faults meant here are found by Build in the parsed value,
    // while a syntax error would stop in the parser and never reach it.
    const char* document;
    // JSON pointer, compared exactly; list positions count from 0 and the empty string means the
    // whole document. A wrong value or an unknown key is reported at its own place, such as
    // /extra. A missing key has no place, so the object that lacks it is named: a node without a
    // name gives /objects/0. A bad part of a list field is named by its index, as in waypoints/2
    // for the third entry, but a malformed position or rotation is reported as a whole.
    const char* pointer;
    // Only a part of the message, so its wording may grow around it. The row for 'sped' checks
    // just the start of the list of known fields and stays valid when Mover gains a field at the
    // end.
    const char* problem;
};

// The first problem of each document, with where it is and what was expected.
const BadInput kBadInputs[] = {
    {"scene not an object", R"([])", "", "expected a scene"},
    {"no objects", R"({"name": "X"})", "", "missing \"objects\""},
    {"unknown scene key", R"({"objects": [], "extra": 1})", "/extra", "unknown key \"extra\""},
    {"node not an object", R"({"objects": [5]})", "/objects/0", "expected an object node"},
    {"node without name", R"({"objects": [{}]})", "/objects/0", "missing \"name\""},
    {"name not a string", R"({"objects": [{"name": 3}]})", "/objects/0/name", "expected a string"},
    {"misspelt key", R"({"objects": [{"name": "A", "postion": [0, 0, 0]}]})", "/objects/0/postion",
     "unknown key \"postion\""},
    {"short position", R"({"objects": [{"name": "A", "position": [1, 2]}]})", "/objects/0/position",
     "expected [x, y, z]"},
    {"bad euler", R"({"objects": [{"name": "A", "rotation": {"euler": [1]}}]})", "/objects/0/rotation",
     "{\"euler\": [x, y, z]}"},
    {"layer out of range", R"({"objects": [{"name": "A", "layer": 40}]})", "/objects/0/layer",
     "outside 0-31"},
    {"active not a bool", R"({"objects": [{"name": "A", "active": "yes"}]})", "/objects/0/active",
     "expected true or false"},
    {"components not a list", R"({"objects": [{"name": "A", "components": {}}]})", "/objects/0/components",
     "expected a list of components"},
    {"unknown component", R"({"objects": [{"name": "A", "components": [{"type": "Nope"}]}]})",
     "/objects/0/components/0/type", "unknown component type 'Nope'"},
    {"enabled not a bool", R"({"objects": [{"name": "A", "components": [{"type": "Mover", "enabled": 1}]}]})",
     "/objects/0/components/0/enabled", "expected true or false"},
    {"unknown field",
     R"({"objects": [{"name": "A", "components": [{"type": "Mover", "fields": {"sped": 1}}]}]})",
     "/objects/0/components/0/fields/sped", "unknown field 'sped' of Mover (fields: speed, count"},
    {"read-only field",
     R"({"objects": [{"name": "A", "components": [{"type": "Mover", "fields": {"doubled": 1}}]}]})",
     "/objects/0/components/0/fields/doubled", "read-only"},
    {"wrong value",
     R"({"objects": [{"name": "A", "components": [{"type": "Mover", "fields": {"speed": "x"}}]}]})",
     "/objects/0/components/0/fields/speed", "expected a number, found \"x\""},
    {"integer out of range",
     R"({"objects": [{"name": "A", "components": [{"type": "Mover", "fields": {"count": 3000000000}}]}]})",
     "/objects/0/components/0/fields/count", "in range"},
    {"bad list element",
     R"({"objects": [{"name": "A", "components": [{"type": "Mover", "fields": {"weights": [1, true]}}]}]})",
     "/objects/0/components/0/fields/weights/1", "expected a number"},
    {"unknown enum value",
     R"({"objects": [{"name": "A", "components": [{"type": "Mover", "fields": {"mode": "Run"}}]}]})",
     "/objects/0/components/0/fields/mode", "unknown value \"Run\""},
    {"missing reference",
     R"({"objects": [{"name": "A", "components": [{"type": "Mover", "fields": {"target": "A/Nowhere"}}]}]})",
     "/objects/0/components/0/fields/target", "no object at path 'A/Nowhere'"},
    {"missing reference in a list",
     R"({"objects": [{"name": "A", "components": [{"type": "Mover", "fields": {"waypoints": ["A", null, "B"]}}]}]})",
     "/objects/0/components/0/fields/waypoints/2", "no object at path 'B'"},
    {"reference without the component",
     R"({"objects": [{"name": "A", "components": [{"type": "Mover", "fields": {"partner": "B"}}]}, {"name": "B"}]})",
     "/objects/0/components/0/fields/partner", "object 'B' has no component"},
    {"reference not a path",
     R"({"objects": [{"name": "A", "components": [{"type": "Mover", "fields": {"target": 4}}]}]})",
     "/objects/0/components/0/fields/target", "expected an object path or null"},
    {"missing template field",
     R"({"objects": [{"name": "A", "components": [{"type": "Mover", "fields": {"spawn": "Prefabs/Nope"}}]}]})",
     "/objects/0/components/0/fields/spawn", "no resource 'Prefabs/Nope'"},
    {"error in a child", R"({"objects": [{"name": "A", "children": [{"name": "B"}, {"name": null}]}]})",
     "/objects/0/children/1/name", "expected a string"},
    {"missing template", R"({"objects": [{"template": "Prefabs/Nope"}]})", "/objects/0/template",
     "no resource 'Prefabs/Nope'"},
    {"template outside the root", R"({"objects": [{"template": "../Prefabs/Gun"}]})", "/objects/0/template",
     "'..'"},
    {"template not a string", R"({"objects": [{"template": ["Prefabs/Gun"]}]})", "/objects/0/template",
     "expected a string"},
    {"cycle from a scene", R"({"objects": [{"template": "Prefabs/LoopA"}]})", "/objects/0/template",
     "places itself"},
    {"unknown placement key", R"({"objects": [{"template": "Prefabs/Gun", "fields": {}}]})",
     "/objects/0/fields", "unknown key \"fields\""},
    {"override of a missing child",
     R"({"objects": [{"template": "Prefabs/Gun", "overrides": [{"path": "Nope", "active": false}]}]})",
     "/objects/0/overrides/0/path", "no object 'Nope' in template 'Prefabs/Gun'"},
    {"override without a path",
     R"({"objects": [{"template": "Prefabs/Gun", "overrides": [{"active": false}]}]})",
     "/objects/0/overrides/0", "missing \"path\""},
    {"override of an absent component",
     R"({"objects": [{"template": "Prefabs/Gun", "overrides": [{"path": "Barrel", "component": "Mover"}]}]})",
     "/objects/0/overrides/0/component", "no Mover on 'Barrel' in template 'Prefabs/Gun'"},
    {"override fields without a component",
     R"({"objects": [{"template": "Prefabs/Gun", "overrides": [{"path": "", "fields": {"speed": 1}}]}]})",
     "/objects/0/overrides/0/fields", "needs a \"component\""},
    {"override with a bad value",
     R"({"objects": [{"template": "Prefabs/Gun", "overrides": [{"path": "", "component": "Mover", "fields": {"speed": []}}]}]})",
     "/objects/0/overrides/0/fields/speed", "expected a number"},
    {"missing style",
     R"({"objects": [{"name": "A", "components": [{"type": "Mover", "style": "Styles/Nope"}]}]})",
     "/objects/0/components/0/style", "no resource 'Styles/Nope'"},
    {"style not a string",
     R"({"objects": [{"name": "A", "components": [{"type": "Mover", "style": {"speed": 1}}]}]})",
     "/objects/0/components/0/style", "expected a string"},
    {"style of another class",
     R"({"objects": [{"name": "A", "components": [{"type": "Mover", "style": "Styles/Tracking"}]}]})",
     "/objects/0/components/0/style", "style 'Styles/Tracking' is for Tracker, not Mover"},
    {"override style without a component",
     R"({"objects": [{"template": "Prefabs/Gun", "overrides": [{"path": "", "style": "Styles/Fast"}]}]})",
     "/objects/0/overrides/0/style", "needs a \"component\""},
    {"override reference to nothing",
     R"({"objects": [{"template": "Prefabs/Gun", "overrides": [{"path": "", "component": "Mover", "fields": {"target": "Barrel"}}]}]})",
     "/objects/0/overrides/0/fields/target", "no object at path 'Barrel'"},
};

TEST_F(SceneLoaderTest, EachKindOfBadInputIsReportedWhereItIs) {
    // The checks in this loop are not fatal, so one wrong row does not hide the rows after it.
    for (const BadInput& c : kBadInputs) {
        SCOPED_TRACE(c.name);
        try {
            engine::SceneLoader::Build(Json::parse(c.document), "inline.json");
            // Reached only when Build accepts the bad document.
            ADD_FAILURE() << "expected a ResourceError";
        } catch (const engine::ResourceError& e) {
            // Also holds for faults that involve a template or style, such as a missing file or
            // the loop behind Prefabs/LoopA: the error points to the line of this document that
            // asked for it.
            EXPECT_EQ(e.File(), "inline.json") << e.what();
            EXPECT_EQ(e.Pointer(), c.pointer) << e.what();
            EXPECT_NE(e.Problem().find(c.problem), std::string::npos) << e.what();
        }
    }
}

// Values are laid down in layers: first what the component or template has, then the style, then
// the fields written beside the style. Styles/Fast brings the label "fast" and the speed 7; Own
// replaces only the label, and the override on G replaces only the speed.
TEST_F(SceneLoaderTest, AStyleGivesItsValuesAndTheFieldsBesideItWin) {
    // "fields" comes first in the text: the style still loads before it.
    const auto scene = engine::SceneLoader::Build(Json::parse(R"({
        "objects": [
          {"name": "Own", "components": [{"fields": {"label": "own", "count": 2}, "type": "Mover", "style": "Styles/Fast"}]},
          {"name": "Plain", "components": [{"type": "Mover", "style": "Styles/Fast"}]},
          {"template": "Prefabs/Gun", "name": "G", "overrides": [
            {"path": "", "component": "Mover", "style": "Styles/Fast", "fields": {"speed": 9}}]}
        ]})"),
                                                  "inline.json");
    const Mover& own = Need(scene.roots[0]->GetComponent<Mover>());
    EXPECT_EQ(own.label, "own");
    EXPECT_EQ(own.count, 2);
    // Not named in Own's fields, so the style's value remains.
    EXPECT_EQ(own.speed, 7.0f);
    EXPECT_EQ(own.mode, Mode::Patrol);
    const Mover& plain = Need(scene.roots[1]->GetComponent<Mover>());
    EXPECT_EQ(plain.label, "fast");
    EXPECT_EQ(plain.speed, 7.0f);
    // On a template's component the style changes only the fields it names.
    const Mover& gun = Need(scene.roots[2]->GetComponent<Mover>());
    // The template's speed gives way to the style's 7, which gives way to the 9 written beside the
    // style.
    EXPECT_EQ(gun.speed, 9.0f);
    EXPECT_EQ(gun.label, "fast");
    // Neither the style nor the override names target, so the template's reference is kept, and it
    // points into this placed copy.
    EXPECT_EQ(gun.target, &scene.roots[2]->Child(0));
}

// The style exists and fits the component, but a value inside it is wrong. The error must then
// lead to the file that needs editing, unlike a missing style, which is reported in the scene that
// names it.
TEST_F(SceneLoaderTest, ABadValueInAStyleNamesTheStyleFile) {
    try {
        engine::SceneLoader::Build(Json::parse(R"({"objects": [{"name": "A", "components": [
            {"type": "Mover", "style": "Styles/BadValue"}]}]})"),
                                   "inline.json");
        ADD_FAILURE() << "expected a ResourceError";
    } catch (const engine::ResourceError& e) {
        // Compared as paths rather than text, so the kind of separator makes no difference on
        // platforms that accept two.
        EXPECT_EQ(std::filesystem::path(e.File()), DataDir() / "Styles/BadValue.json") << e.what();
        // Counted from the top of the style file, without the /objects/0/components/0 that leads
        // to the style in the scene.
        EXPECT_EQ(e.Pointer(), "/fields/speed") << e.what();
        EXPECT_NE(e.Problem().find("expected a number"), std::string::npos) << e.what();
    }
}

// Late is listed after G, so its references cannot be resolved while G is being built and must
// wait. Both overrides go to the same component, which is how a waiting reference can outlive the
// value it was meant for.
TEST_F(SceneLoaderTest, ReferencesMayPointForwardAndALaterOverrideReplacesAnEarlierOne) {
    // The same field is overridden twice: only the last value counts, so the references the
    // first value left pending must not be written into the list that replaced it.
    const auto scene = engine::SceneLoader::Build(Json::parse(R"({
        "objects": [
          {"template": "Prefabs/Gun", "name": "G", "overrides": [
            {"path": "", "component": "Mover", "fields": {"waypoints": ["Late", "Late"], "partner": "G"}},
            {"path": "", "component": "Mover", "fields": {"waypoints": [null], "partner": null}}]},
          {"name": "Late"}
        ]})"),
                                                  "inline.json");
    const Mover& mover = Need(scene.roots[0]->GetComponent<Mover>());
    // The first override leaves entries 0 and 1 waiting for Late, but the final list has a single
    // null. A stale entry 0 would put Late in place of the null, and a stale entry 1 would be
    // written past the end.
    EXPECT_EQ(mover.waypoints, (std::vector<engine::SceneObject*>{nullptr}));
    // The same rule for a single reference: the path "G" from the first override must not come
    // back over the later null.
    EXPECT_EQ(mover.partner, nullptr);
    EXPECT_EQ(mover.target, &scene.roots[0]->Child(0));  // the template's own reference, remapped
}

}  // namespace
