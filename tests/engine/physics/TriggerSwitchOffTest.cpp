/*
 * Switches colliders off while they overlap a trigger, by deactivating, disabling, destroying or
 * unloading them, and checks who is told. Probes write entries of the form receiver:event:other to
 * the scene's log, and the fixed scenarios compare that log with the entries they expect. Some
 * switch things off between steps, others from inside a handler while the step is still
 * delivering. The last test does so at random, keeps its own record of who is inside whom, and
 * finally compares it with the physics world.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <random>

#include "engine/core/WeakRef.h"
#include "tests/engine/physics/PhysicsScene.h"

using engine::Vec3;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::UnorderedElementsAre;

namespace {

// A zone with a ball inside it, past its Enter. The ball sits under a holder object.
struct ZoneWithBall : PhysicsScene {
    // Members initialise in declaration order, so the holder exists before the ball takes its
    // transform as parent. The centres are 0.5 apart and the radii add up to 1.5, so the two
    // overlap. Clearing the log after the steps lets a test start from an empty log with Enter
    // already delivered.
    ZoneWithBall()
        : zone(Sphere("Zone", Vec3(0.0f), 1.0f, true)),
          holder(Object("Holder", Vec3(0.0f))),
          ball(Sphere("Ball", Vec3(0.5f, 0.0f, 0.0f), 0.5f, false, &holder.GetTransform())) {
        Step(2);
        log.clear();
    }
    engine::SphereCollider& zone;
    engine::SceneObject& holder;
    engine::SphereCollider& ball;
};

struct SwitchOffCase {
    const char* name;
    void (*off)(ZoneWithBall&);
    void (*on)(ZoneWithBall&);  // null: it cannot come back
    const char* exit;           // what the other side hears
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// SwitchOffCase to be used in failure messages.
void PrintTo(const SwitchOffCase& c, std::ostream* os) {
    *os << c.name;
}

class SwitchingOffInsideATrigger : public ::testing::TestWithParam<SwitchOffCase> {};

// No step runs between switching off and the first check, so the Exit has to come from inside the
// call itself, and only to the side that stays on.
TEST_P(SwitchingOffInsideATrigger, OtherSideHearsExitAtOnceThenANewEnterWhenBack) {
    const SwitchOffCase& c = GetParam();
    ZoneWithBall scene;
    c.off(scene);
    EXPECT_THAT(scene.log, ElementsAre(c.exit));

    scene.Step(2);
    EXPECT_THAT(scene.log, ElementsAre(c.exit)) << "nothing more while switched off";
    if (c.on == nullptr) {
        return;
    }
    scene.log.clear();
    c.on(scene);
    // Coming back on tells nobody by itself; the next step finds the overlap and informs both
    // sides. Their order is left open, since it follows registration, which depends on the side
    // that was off.
    EXPECT_THAT(scene.log, IsEmpty());
    scene.Step();
    EXPECT_THAT(scene.log, UnorderedElementsAre("Zone:Enter:Ball", "Ball:Enter:Zone"));
}

INSTANTIATE_TEST_SUITE_P(
    Ways, SwitchingOffInsideATrigger,
    ::testing::Values(
        SwitchOffCase{"BallDeactivated", [](ZoneWithBall& s) { s.ball.Object().SetActive(false); },
                      [](ZoneWithBall& s) { s.ball.Object().SetActive(true); }, "Zone:Exit:Ball"},
        SwitchOffCase{"BallsParentDeactivated", [](ZoneWithBall& s) { s.holder.SetActive(false); },
                      [](ZoneWithBall& s) { s.holder.SetActive(true); }, "Zone:Exit:Ball"},
        SwitchOffCase{"BallColliderDisabled", [](ZoneWithBall& s) { s.ball.SetEnabled(false); },
                      [](ZoneWithBall& s) { s.ball.SetEnabled(true); }, "Zone:Exit:Ball"},
        SwitchOffCase{"ZoneDeactivated", [](ZoneWithBall& s) { s.zone.Object().SetActive(false); },
                      [](ZoneWithBall& s) { s.zone.Object().SetActive(true); }, "Ball:Exit:Zone"},
        SwitchOffCase{"ZoneColliderDisabled", [](ZoneWithBall& s) { s.zone.SetEnabled(false); },
                      [](ZoneWithBall& s) { s.zone.SetEnabled(true); }, "Ball:Exit:Zone"},
        SwitchOffCase{"BallRemovedWithTheScene",
                      [](ZoneWithBall& s) {
                          // The zone has to be kept, or the unload would take it too and nobody
                          // would be left to hear the Exit.
                          s.world.KeepAcrossLoads(s.zone.Object());
                          s.world.UnloadScene();
                      },
                      nullptr, "Zone:Exit:Ball"}),
    [](const ::testing::TestParamInfo<SwitchOffCase>& p) { return std::string(p.param.name); });

TEST(TriggerSwitchOff, DestroyedObjectHearsNothingMoreAndTheOtherSideExitsWhenItGoes) {
    ZoneWithBall scene;
    engine::SceneObject& ball = scene.ball.Object();
    ProbeOf(ball).onStay = [&](engine::Collider&) { ADD_FAILURE() << "a destroyed object was called"; };
    scene.world.Destroy(ball);
    // This frame's step still sees the ball; its destruction at the end of the frame ends the pair.
    scene.Step();
    EXPECT_THAT(scene.log, ElementsAre("Zone:Stay:Ball", "Zone:Exit:Ball"));
    scene.Step();
    EXPECT_EQ(scene.log.size(), 2u);
}

// The zone's radius of 2 covers all three balls, while the balls stay clear of each other: A and
// C, like B and C, are about 0.71 apart and their radii add up to 0.4. So only pairs with the zone
// can appear in the log.
TEST(TriggerSwitchOff, HandlerSwitchingOffItsOwnTriggerStopsTheRestOfThatStep) {
    PhysicsScene scene;
    engine::SphereCollider& zone = scene.Sphere("Zone", Vec3(0.0f), 2.0f, true);
    scene.Sphere("A", Vec3(0.5f, 0.0f, 0.0f), 0.2f);
    scene.Sphere("B", Vec3(-0.5f, 0.0f, 0.0f), 0.2f);
    scene.Sphere("C", Vec3(0.0f, 0.5f, 0.0f), 0.2f);
    // Runs inside the first delivery of the step, when the Enter for A is already logged. The
    // other five entries this step would have made must then be dropped, A's own side included.
    ProbeOf(zone.Object()).onEnter = [&](engine::Collider&) { zone.Object().SetActive(false); };

    scene.Step();
    // The zone heard of A and went; A, B and C had not been told of it, so they hear nothing.
    EXPECT_THAT(scene.log, ElementsAre("Zone:Enter:A"));

    // With the handler still set, the zone would switch itself off again at its first Enter below.
    ProbeOf(zone.Object()).onEnter = nullptr;
    zone.Object().SetActive(true);
    scene.log.clear();
    scene.Step();
    // Back on, the zone is registered anew, after the balls, so each ball's side comes first.
    EXPECT_THAT(scene.log, ElementsAre("A:Enter:Zone", "Zone:Enter:A", "B:Enter:Zone", "Zone:Enter:B",
                                       "C:Enter:Zone", "Zone:Enter:C"));
}

TEST(TriggerSwitchOff, HandlerDeactivatingAnotherColliderBeforeItsTurnSkipsIt) {
    PhysicsScene scene;
    scene.Sphere("Zone", Vec3(0.0f), 2.0f, true);
    engine::SphereCollider& a = scene.Sphere("A", Vec3(0.5f, 0.0f, 0.0f), 0.2f);
    engine::SphereCollider& b = scene.Sphere("B", Vec3(-0.5f, 0.0f, 0.0f), 0.2f);
    scene.Sphere("C", Vec3(0.0f, 0.5f, 0.0f), 0.2f);
    // Pairs are told in the order A, B, C, so this runs before B's pair has its turn. The zone was
    // never told that B entered, so it must not hear an Exit for B either.
    ProbeOf(a.Object()).onEnter = [&](engine::Collider&) { b.Object().SetActive(false); };

    scene.Step();
    EXPECT_THAT(scene.log, ElementsAre("Zone:Enter:A", "A:Enter:Zone", "Zone:Enter:C", "C:Enter:Zone"));
}

TEST(TriggerSwitchOff, HandlerUnloadingTheSceneMidDelivery) {
    PhysicsScene scene;
    scene.Sphere("Zone", Vec3(0.0f), 2.0f, true);
    engine::SphereCollider& keeper = scene.Sphere("Keeper", Vec3(0.5f, 0.0f, 0.0f), 0.2f);
    scene.Sphere("Other", Vec3(-0.5f, 0.0f, 0.0f), 0.2f);
    // Only the keeper survives the unload that its own Enter handler starts, so two colliders
    // vanish while the step is still delivering.
    scene.world.KeepAcrossLoads(keeper.Object());
    ProbeOf(keeper.Object()).onEnter = [&](engine::Collider&) { scene.world.UnloadScene(); };

    scene.Step();
    // The zone and the other ball are deleted inside the keeper's Enter; the keeper hears the
    // zone leave, and nothing touches what was deleted.
    EXPECT_THAT(scene.log, ElementsAre("Zone:Enter:Keeper", "Keeper:Enter:Zone", "Keeper:Exit:Zone"));
    EXPECT_EQ(scene.world.RootCount(), 1u);
    EXPECT_EQ(scene.physics.ColliderCount(), 1u);
    scene.Step();
    EXPECT_EQ(scene.log.size(), 3u);
}

TEST(TriggerSwitchOff, ExitHandlerSwitchingOffAColliderWhoseExitIsStillDue) {
    PhysicsScene scene;
    engine::SphereCollider& zone = scene.Sphere("Zone", Vec3(0.0f), 1.0f, true);
    engine::SphereCollider& ball = scene.Sphere("Ball", Vec3(0.5f, 0.0f, 0.0f), 0.2f);
    engine::SphereCollider& watcher = scene.Sphere("Watcher", Vec3(0.0f, 0.5f, 0.0f), 0.2f);
    scene.Step();
    // The zone leaves both in one step; hearing of the ball's exit, it disables the watcher
    // before that pair's exit was delivered: the zone hears of it there and then, and once.
    ProbeOf(zone.Object()).onExit = [&](engine::Collider& other) {
        // Disabling the watcher calls this handler again, nested, with the watcher as the other;
        // the comparison keeps it from acting a second time.
        if (&other == &ball) {
            watcher.SetEnabled(false);
        }
    };
    scene.log.clear();
    zone.GetTransform().SetPosition(Vec3(10.0f, 0.0f, 0.0f));
    scene.Step(2);
    // The nested Exit is logged ahead of the ball's own, which was still waiting. The watcher is
    // off by then and hears nothing, and the second step shows that the zone's Exit for it is not
    // repeated.
    EXPECT_THAT(scene.log, ElementsAre("Zone:Exit:Ball", "Zone:Exit:Watcher", "Ball:Exit:Zone"));
}

// Random moves, switches and destruction from inside the callbacks; every receiver must see,
// for each other collider, Enter (Stay...) Exit in that order, and end agreeing with the
// physics world's touching pairs.
TEST(TriggerSwitchOff, RandomSwitchingInsideCallbacksKeepsEverySequenceWhole) {
    PhysicsScene scene;
    std::mt19937 random(7);
    std::vector<engine::WeakRef<engine::SceneObject>> objects;
    std::map<std::pair<std::string, std::string>, bool> touching;  // receiver, other
    int failures = 0;
    int destroyed = 0;
    std::size_t checked = 0;

    // A receiver that is switched off or destroyed gets no Exit of its own, so its entries are
    // reset by hand. Entries where it is the other are left alone, because those receivers must
    // still hear an Exit.
    auto forget = [&](const std::string& receiver) {
        for (auto& [key, inside] : touching) {
            if (key.first == receiver) {
                inside = false;
            }
        }
    };
    // Each callback calls this, and about one call in four changes a random object. Of the ten
    // draws, 0 to 3 toggle, destroy or resize; the other six move the object to one of 25 grid
    // points, which keeps pairs forming and breaking. A change can bring on further callbacks
    // before this returns.
    auto act = [&] {
        if (random() % 4 != 0) {
            return;
        }
        engine::SceneObject* target = objects[random() % objects.size()].Get();
        if (target == nullptr || target->IsDestroyed()) {
            return;
        }
        auto* collider = target->GetComponent<engine::SphereCollider>();
        switch (random() % 10) {
            case 0:
                target->SetActive(!target->ActiveSelf());
                break;
            case 1:
                collider->SetEnabled(!collider->Enabled());
                break;
            case 2:
                // Keep most of them: a dozen go, the rest keep the scene busy.
                if (++destroyed <= 12) {
                    scene.world.Destroy(*target);
                }
                break;
            case 3:
                collider->SetRadius(0.2f + 0.1f * static_cast<float>(random() % 10));
                break;
            default:
                target->GetTransform().SetPosition(Vec3(static_cast<float>(random() % 5) - 2.0f, 0.0f,
                                                        static_cast<float>(random() % 5) - 2.0f));
                break;
        }
        if (!collider->IsActiveAndEnabled() || target->IsDestroyed()) {
            forget(target->Name());
        }
    };
    for (int i = 0; i < 24; ++i) {
        // Sixteen of the 24 spheres are triggers. Sphere 7, for example, is one, at (0, 0, -1)
        // with radius 0.6.
        const bool trigger = i % 3 != 0;
        engine::SphereCollider& sphere =
            scene.Sphere("S" + std::to_string(i),
                         Vec3(static_cast<float>(i % 5) - 2.0f, 0.0f, static_cast<float>(i / 5) - 2.0f),
                         0.3f + 0.1f * static_cast<float>(i % 4), trigger);
        TriggerProbe& probe = ProbeOf(sphere.Object());
        const std::string name = sphere.Object().Name();
        // The name is copied because it is local to the loop body, which the callbacks outlive;
        // the shared records are captured by reference.
        auto check = [&, name](const char* kind, engine::Collider& other) {
            bool& inside = touching[std::make_pair(name, other.Object().Name())];
            const bool enter = std::string(kind) == "Enter";
            // Enter is wrong while inside, and Stay or Exit is wrong while outside; in both cases
            // the two flags are equal.
            if (enter == inside) {
                ++failures;
                ADD_FAILURE() << name << " got " << kind << " for " << other.Object().Name()
                              << (inside ? " while inside" : " while outside");
            }
            // The state must be stored before act runs, since act may cause nested callbacks for
            // this same pair or reset the entry through forget.
            inside = std::string(kind) != "Exit";
            act();
        };
        probe.onEnter = [check](engine::Collider& other) { check("Enter", other); };
        probe.onStay = [check](engine::Collider& other) { check("Stay", other); };
        probe.onExit = [check](engine::Collider& other) { check("Exit", other); };
        objects.emplace_back(&sphere.Object());
    }
    for (int step = 0; step < 300 && failures < 5; ++step) {
        scene.Step();
        // Bring switched-off objects back now and then.
        for (auto& ref : objects) {
            if (engine::SceneObject* o = ref.Get(); o != nullptr && random() % 5 == 0) {
                o->SetActive(true);
                o->GetComponent<engine::SphereCollider>()->SetEnabled(true);
            }
        }
    }
    scene.Step();  // once more without bringing anything back, so the pairs settle
    for (auto& a : objects) {
        for (auto& b : objects) {
            engine::SceneObject* oa = a.Get();
            engine::SceneObject* ob = b.Get();
            if (oa == nullptr || ob == nullptr || oa == ob) {
                continue;
            }
            const auto* ca = oa->GetComponent<engine::SphereCollider>();
            const auto* cb = ob->GetComponent<engine::SphereCollider>();
            if (!ca->IsActiveAndEnabled() || !cb->IsActiveAndEnabled()) {
                continue;
            }
            ++checked;
            // Indexing adds a false entry for a pair that never had a callback, which reads as
            // outside.
            const bool heard = touching[std::make_pair(oa->Name(), ob->Name())];
            EXPECT_EQ(heard, scene.physics.Touching(*ca, *cb)) << oa->Name() << " and " << ob->Name();
        }
    }
    EXPECT_GT(checked, 0u);
}

}  // namespace
