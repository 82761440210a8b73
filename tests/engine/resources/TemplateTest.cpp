/*
 * Builds templates and scenes from the test assets and checks the resulting object trees, their
 * references and the errors for broken files. The expected values live in assets such as
 * Prefabs/Tower and Scenes/Town, so those files and these tests have to change together. Most
 * reference checks compare addresses and not names, because a reference to the wrong copy of an
 * object would still show the right name. At turns a path into the object for such a comparison.
 */
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/resources/ResourceError.h"
#include "engine/resources/Resources.h"
#include "engine/resources/SceneLoader.h"
#include "tests/engine/resources/ResourceTest.h"

using engine::Resources;
using engine::SceneObject;

namespace {

class TemplateTest : public ResourceTest {};

// Looks up a descendant by its slash-separated path. A path that leads nowhere throws with the
// path and the root's name, which GoogleTest reports as a failure, where following the null
// pointer would end the whole run. The const_cast lets callers pass const prototypes and still get
// a plain reference back.
SceneObject& At(const SceneObject& root, const char* path) {
    engine::Transform* found = const_cast<SceneObject&>(root).GetTransform().Find(path);
    if (found == nullptr) {
        throw std::runtime_error(std::string("no ") + path + " under " + root.Name());
    }
    return found->Object();
}

TEST_F(TemplateTest, NestedTemplateWithOverridesBuildsOnePrototype) {
    const SceneObject& tower = Resources::RequireTemplate("Prefabs/Tower");
    EXPECT_FALSE(tower.IsLive());
    EXPECT_EQ(tower.Tag(), "Defence");
    EXPECT_EQ(tower.Layer(), 3);

    // The placed Gun: renamed, moved, its Mover overridden, its barrel switched off and turned,
    // and an extra child added after the template's own.
    const SceneObject& turret = At(tower, "Turret");
    // The override gives the turret its place, while the barrel below keeps (0, 0, 1) relative to
    // its parent.
    EXPECT_EQ(turret.GetTransform().LocalPosition(), engine::Vec3(0, 3, 0));
    const auto* gunMover = turret.GetComponent<Mover>();
    // An ASSERT, since the following lines follow the pointer.
    ASSERT_NE(gunMover, nullptr);
    EXPECT_EQ(gunMover->speed, 5.0f);
    EXPECT_EQ(gunMover->label, "turret");
    const SceneObject& barrel = At(turret, "Barrel");
    EXPECT_FALSE(barrel.ActiveSelf());
    // The angle gets a tolerance of 0.001 for rounding; the next line shows that turning the
    // barrel did not move it.
    EXPECT_NEAR(barrel.GetTransform().LocalEulerAngles().y, 90.0f, 1e-3f);
    EXPECT_EQ(barrel.GetTransform().LocalPosition(), engine::Vec3(0, 0, 1));
    ASSERT_EQ(turret.ChildCount(), 2u);
    EXPECT_EQ(turret.Child(1).Name(), "Sight");

    // The Gun's own reference now points at the copy of its barrel inside the tower.
    EXPECT_EQ(gunMover->target, &barrel);
    // The tower's references reach into the nested instance.
    const auto* towerMover = tower.GetComponent<Mover>();
    ASSERT_NE(towerMover, nullptr);
    EXPECT_EQ(towerMover->target, &barrel);
    EXPECT_EQ(towerMover->partner, gunMover);
    ASSERT_EQ(towerMover->waypoints.size(), 3u);
    EXPECT_EQ(towerMover->waypoints[0], &At(tower, "Base"));
    // An empty entry keeps its slot. Were it dropped, the Sight would move from index 2 to index
    // 1.
    EXPECT_EQ(towerMover->waypoints[1], nullptr);
    EXPECT_EQ(towerMover->waypoints[2], &At(tower, "Turret/Sight"));
    EXPECT_EQ(towerMover->spawn.path, "Prefabs/Gun");
    // Equal addresses mean that the field and a direct request share one cached prototype.
    EXPECT_EQ(towerMover->spawn.prototype, &Resources::RequireTemplate("Prefabs/Gun"));

    // Overrides changed the copy only.
    const SceneObject& gun = Resources::RequireTemplate("Prefabs/Gun");
    // Still 2 here against 5 on the tower's turret. An override written into the shared prototype
    // would show up as 5.
    EXPECT_EQ(gun.GetComponent<Mover>()->speed, 2.0f);
    EXPECT_TRUE(gun.Child(0).ActiveSelf());
}

TEST_F(TemplateTest, InstancesReferToTheirOwnChildren) {
    engine::World world;
    const SceneObject& prototype = Resources::RequireTemplate("Prefabs/Tower");
    // Two instances of one prototype, so that a reference leaking from one copy into the other can
    // be noticed.
    SceneObject& a = world.Instantiate(prototype);
    SceneObject& b = world.Instantiate(prototype);

    for (SceneObject* instance : {&a, &b}) {
        const auto* mover = instance->GetComponent<Mover>();
        EXPECT_EQ(mover->target, &At(*instance, "Turret/Barrel"));
        EXPECT_EQ(mover->partner, At(*instance, "Turret").GetComponent<Mover>());
        EXPECT_EQ(mover->waypoints[2], &At(*instance, "Turret/Sight"));
        EXPECT_EQ(At(*instance, "Turret").GetComponent<Mover>()->target, &At(*instance, "Turret/Barrel"));
        // Template references are not part of the tree: they stay on the cached prototype.
        EXPECT_EQ(mover->spawn.prototype, &Resources::RequireTemplate("Prefabs/Gun"));
    }
    // The loop proves each reference right within its own tree; these two lines prove that the
    // trees share no barrel.
    EXPECT_NE(a.GetComponent<Mover>()->target, b.GetComponent<Mover>()->target);
    EXPECT_NE(a.GetComponent<Mover>()->target, prototype.GetComponent<Mover>()->target);
}

TEST_F(TemplateTest, SceneOverridesReachIntoNestedInstancesAndSceneObjects) {
    auto loaded = engine::SceneLoader::Load("Scenes/Town");
    ASSERT_TRUE(loaded) << loaded.GetError();
    engine::SceneData& town = *loaded;
    EXPECT_EQ(town.name, "Town");
    // The roots are taken by position below, so the count has to hold and the order in the scene
    // file matters.
    ASSERT_EQ(town.roots.size(), 3u);
    const SceneObject& ground = *town.roots[0];
    const SceneObject& west = *town.roots[1];
    const SceneObject& east = *town.roots[2];

    EXPECT_EQ(west.Name(), "West");
    EXPECT_EQ(west.GetTransform().LocalPosition(), engine::Vec3(-10, 0, 0));
    EXPECT_EQ(west.Tag(), "Defence");
    EXPECT_EQ(east.Tag(), "Boss");
    // The barrel is off in one tower and on in the other: an override on one instance leaves its
    // neighbour alone.
    EXPECT_FALSE(At(west, "Turret/Barrel").ActiveSelf());
    EXPECT_TRUE(At(east, "Turret/Barrel").ActiveSelf());
    EXPECT_EQ(east.Child(east.ChildCount() - 1).Name(), "Flag");

    const auto* eastGun = At(east, "Turret").GetComponent<Mover>();
    EXPECT_EQ(eastGun->target, &ground);
    // Speed passes through three layers: 2 in Prefabs/Gun, 5 from Prefabs/Tower, 9 from the scene.
    // The label has no scene override, so the tower's value stays.
    EXPECT_EQ(eastGun->speed, 9.0f);
    EXPECT_EQ(eastGun->label, "turret");
    EXPECT_EQ(At(west, "Turret").GetComponent<Mover>()->target, &At(west, "Turret/Barrel"));
    // Ground is the first root yet points into the later ones, so references can only be resolved
    // once the objects of the whole scene exist.
    EXPECT_EQ(ground.GetComponent<Mover>()->target, &At(east, "Turret/Barrel"));
    EXPECT_EQ(ground.GetComponent<Mover>()->partner, west.GetComponent<Mover>());
    EXPECT_EQ(west.GetComponent<Mover>()->waypoints[0], &At(west, "Base"));
}

// The chain begins with the requested path and ends where a path comes up again, so the LoopA and
// LoopB cycle reads differently depending on where it is entered.
TEST_F(TemplateTest, CyclesAreReportedWithTheirChain) {
    struct Case {
        const char* path;
        const char* chain;
    };
    const Case cases[] = {
        {"Prefabs/Loop", "Prefabs/Loop -> Prefabs/Loop"},
        {"Prefabs/LoopA", "Prefabs/LoopA -> Prefabs/LoopB -> Prefabs/LoopA"},
        {"Prefabs/LoopB", "Prefabs/LoopB -> Prefabs/LoopA -> Prefabs/LoopB"},
        {"Prefabs/SelfSpawn", "Prefabs/SelfSpawn -> Prefabs/SelfSpawn"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        try {
            Resources::RequireTemplate(c.path);
            // ADD_FAILURE lets the loop go on to the other cases; FAIL would return from the test.
            ADD_FAILURE() << "expected a ResourceError";
        } catch (const engine::ResourceError& e) {
            EXPECT_NE(std::string(e.what()).find(c.chain), std::string::npos) << e.what();
        }
        // LoadTemplate answers the same broken path with null where RequireTemplate throws.
        EXPECT_FALSE(Resources::LoadTemplate(c.path) != nullptr);
    }
    // A failed build leaves nothing behind.
    EXPECT_NE(Resources::LoadTemplate("Prefabs/Gun"), nullptr);
}

TEST_F(TemplateTest, ErrorInsideATemplateNamesBothFiles) {
    try {
        engine::SceneLoader::Build(engine::Json::parse(R"({"objects": [{"template": "Prefabs/BadField"}]})"),
                                   "scene.json");
        FAIL() << "expected a ResourceError";
    } catch (const engine::ResourceError& e) {
        // File and Pointer locate the reference in the outer file, while the inner file, its
        // pointer and the reason are carried inside Problem.
        EXPECT_EQ(e.File(), "scene.json");
        EXPECT_EQ(e.Pointer(), "/objects/0/template");
        EXPECT_NE(e.Problem().find("Prefabs/BadField.json: /components/0/fields/speed: expected a number"),
                  std::string::npos)
            << e.what();
    }
}

}  // namespace
