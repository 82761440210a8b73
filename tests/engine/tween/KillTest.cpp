/*
 * Exercises the ways a tween can stop early: Kill on a handle, KillAll on a target, Clear, the
 * loss of its target or its world, and kills made from inside callbacks. Captured values,
 * transforms and Calls counters show whether setters and callbacks ran, while handles and the
 * manager's lookups show what is still alive. Frames steps the world a quarter second at a time
 * here, so a linear one-second tween covers a quarter of its range per frame. Tweens advance in
 * creation order, which several tests depend on.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "TweenFixture.h"

namespace {

using engine::Ease;
using engine::TweenBuilder;
using engine::TweenHandle;
using engine::Vec3;

// Counts what a tween's callbacks did.
struct Calls {
    int start = 0;
    int update = 0;
    int complete = 0;
};

// The callbacks keep a reference to calls, so it must outlive the tween. The builder is returned
// for further chaining, but a later OnUpdate, OnStart or OnComplete takes the place of the counter
// set here.
engine::TweenBuilder Counted(engine::TweenBuilder builder, Calls& calls) {
    return builder.OnStart([&calls] { ++calls.start; })
        .OnUpdate([&calls] { ++calls.update; })
        .OnComplete([&calls] { ++calls.complete; });
}

TEST_F(TweenTest, KillStopsWhereItIsOrJumpsToTheEnd) {
    struct Case {
        const char* name;
        int framesBefore;
        bool complete;
        float x;
        Calls calls;
    };
    // The expected calls are start, update and complete. Two frames of 0.25 s bring x to 4 * 0.5 =
    // 2. Completing adds no update call, and a tween completed while it still waits reports its
    // start first.
    const Case cases[] = {
        {"running, not completed", 2, false, 2.0f, {1, 2, 0}},
        {"running, completed", 2, true, 4.0f, {1, 2, 1}},
        {"waiting, not completed", 1, false, 0.0f, {0, 0, 0}},
        {"waiting, completed", 1, true, 4.0f, {1, 0, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Transform& t = NewTransform();
        Calls calls;
        // The one-frame cases are the delayed ones: 0.25 s into a delay of 1 s the tween has not
        // started.
        const bool waits = c.framesBefore == 1;
        TweenHandle h =
            Counted(tweens.MoveX(t, 4.0f, 1.0f).SetEase(Ease::Linear).SetDelay(waits ? 1.0f : 0.0f), calls);
        Frames(c.framesBefore);
        h.Kill(c.complete);
        EXPECT_FALSE(h.IsActive());
        // Four more frames make a full second, enough for a tween that outlived its kill to move x
        // or raise a counter.
        Frames(4);
        EXPECT_FLOAT_EQ(t.Position().x, c.x);
        EXPECT_EQ(calls.start, c.calls.start);
        EXPECT_EQ(calls.update, c.calls.update);
        EXPECT_EQ(calls.complete, c.calls.complete);
        world.Destroy(t.Object());
    }
}

TEST_F(TweenTest, KillAllStopsEveryTweenOfOneTargetOnly) {
    engine::Transform& bill = NewTransform("Bill");
    engine::Transform& other = NewTransform("Other");
    float fill = 0.0f;
    Calls billCalls;
    Counted(tweens.Move(bill, Vec3(5), 1.0f), billCalls);
    tweens.Scale(bill, 2.0f, 1.0f);
    // This tween just feeds a lambda, so SetTarget is what ties it to bill and makes it the third
    // one that KillAll counts.
    tweens.FromTo(0.0f, 1.0f, 1.0f, [&](float v) { fill = v; }).SetTarget(&bill);
    TweenHandle otherMove = tweens.Move(other, Vec3(5), 1.0f);
    Frames(1);
    EXPECT_EQ(tweens.KillAll(&bill), 3);
    EXPECT_EQ(tweens.KillAll(&bill), 0);
    const Vec3 stoppedAt = bill.Position();
    const float fillAt = fill;
    // Five frames in all also let the other object's move finish, which shows that it was left
    // alone.
    Frames(4);
    EXPECT_EQ(bill.Position(), stoppedAt);
    EXPECT_EQ(fill, fillAt);
    EXPECT_EQ(billCalls.complete, 0);
    EXPECT_FALSE(otherMove.IsActive());
    ExpectVec(other.Position(), Vec3(5));

    // Completing: each jumps to its end and completes.
    Counted(tweens.Move(bill, Vec3(-1), 1.0f), billCalls);
    // The count is 1 because the earlier tweens of bill are gone. The jump and the completion
    // happen inside the call, with no frame in between.
    EXPECT_EQ(tweens.KillAll(&bill, true), 1);
    ExpectVec(bill.Position(), Vec3(-1));
    EXPECT_EQ(billCalls.complete, 1);
}

// Ended tweens cleared away between the others, and a target given twice: KillAll still stops
// exactly the tweens whose target is the one asked for, as it is now.
TEST_F(TweenTest, KillAllFollowsTargetsPastClearedTweensAndRetargeting) {
    engine::Transform& bill = NewTransform("Bill");
    engine::Transform& other = NewTransform("Other");
    // At 0.05 s this ends within the first frame. The two short moves sit on either side of bill's
    // move, so clearing them closes gaps around it.
    tweens.Move(other, Vec3(1), 0.05f);
    const TweenHandle billMove = tweens.Move(bill, Vec3(5), 2.0f);
    tweens.Move(other, Vec3(2), 0.05f);
    float fill = 0.0f;
    // The second SetTarget replaces the first. Were the old target still in force, KillAll on bill
    // would find one tween instead of two.
    const TweenHandle billFill =
        tweens.FromTo(0.0f, 1.0f, 2.0f, [&](float v) { fill = v; }).SetTarget(&other).SetTarget(&bill);
    const TweenHandle otherScale = tweens.Scale(other, 2.0f, 2.0f);
    Frames(2);  // both short moves have ended and are gone
    EXPECT_EQ(tweens.KillAll(&bill), 2);
    EXPECT_FALSE(billMove.IsActive());
    EXPECT_FALSE(billFill.IsActive());
    EXPECT_TRUE(otherScale.IsActive());
    EXPECT_EQ(tweens.KillAll(&other), 1);
    EXPECT_GT(fill, 0.0f);
}

TEST_F(TweenTest, StaleAndEmptyHandlesAreHarmless) {
    const TweenHandle empty;
    EXPECT_FALSE(empty);
    EXPECT_FALSE(empty.IsActive());
    empty.Kill(true);
    float value = 0.0f;
    TweenHandle done = tweens.FromTo(0.0f, 1.0f, 0.25f, [&](float v) { value = v; });
    Frames(2);
    // A handle stays true once it has been given a tween, even after that tween ended; IsActive is
    // the test for one still alive.
    EXPECT_TRUE(done);
    EXPECT_FALSE(done.IsActive());
    EXPECT_FALSE(done.IsPlaying());
    done.Kill(true);
    done.Pause();
    tweens.Kill(done, true);
    // A newer tween never answers to an older handle.
    TweenHandle next = tweens.FromTo(5.0f, 6.0f, 1.0f, [&](float v) { value = v; });
    // Handles must differ even if the new tween takes over the old one's storage, or the Kill
    // below would hit the wrong tween.
    EXPECT_NE(next, done);
    done.Kill();
    EXPECT_TRUE(next.IsActive());
    Frames(1);
    EXPECT_GT(value, 5.0f);
}

TEST(TweenLifetime, HandlesOutliveTheirWorld) {
    TweenHandle handle;
    auto calls = std::make_shared<Calls>();
    {
        // The test makes its own world instead of using the fixture's, so that the world can end
        // while the handle lives on.
        engine::World world;
        engine::Transform& t = world.CreateObject("T").GetTransform();
        handle = Counted(engine::TweenManager::For(world).Move(t, Vec3(1), 1.0f), *calls);
        world.Step(0.25);
        EXPECT_TRUE(handle.IsActive());
    }
    EXPECT_FALSE(handle.IsActive());
    // Asking for completion after the world is gone must do nothing, so the counter below stays at
    // 0.
    handle.Kill(true);
    handle.Play();
    EXPECT_EQ(calls->complete, 0);
}

TEST_F(TweenTest, TweenOfADeletedObjectStopsSilently) {
    engine::SceneObject& enemy = world.CreateObject("Enemy");
    Calls walkCalls;
    Calls turnCalls;
    TweenHandle walk = Counted(tweens.Move(enemy.GetTransform(), Vec3(10), 1.0f), walkCalls);
    TweenHandle turn = Counted(tweens.LookAt(enemy.GetTransform(), Vec3(0, 0, -10), 1.0f), turnCalls);
    Frames(1);
    world.Destroy(enemy);
    EXPECT_TRUE(walk.IsActive());  // deletion waits for the end of the frame
    Frames(1);                     // still advanced this frame; deleted at its end
    // One update came before Destroy and one in the frame that deletes the object at its end.
    EXPECT_EQ(walkCalls.update, 2);
    EXPECT_FALSE(walk.IsActive());
    turn.Kill(true);  // its target is gone: nothing runs, nothing is touched
    Frames(4);
    EXPECT_EQ(walkCalls.update, 2);
    EXPECT_EQ(walkCalls.complete, 0);
    EXPECT_EQ(turnCalls.update, 2);
    EXPECT_EQ(turnCalls.complete, 0);
    // The manager has let go of both tweens, although neither reached its end.
    EXPECT_EQ(tweens.ActiveCount(), 0u);
}

// A HUD-like component that animates one of its own fields.
struct FillBar : engine::ComponentOf<FillBar> {
    static constexpr const char* kTypeName = "FillBar";
    float fill = 0.0f;
};

TEST_F(TweenTest, TweenTargetingARemovedComponentStopsSilently) {
    engine::SceneObject& hud = world.CreateObject("Hud");
    auto* bar = &hud.AddComponent<FillBar>();
    int updates = 0;
    // The setter writes through a raw pointer, so SetTarget matters here: it ends the tween along
    // with the component, before another write could reach freed memory.
    TweenHandle h =
        tweens.FromTo(0.0f, 1.0f, 1.0f, [bar](float v) { bar->fill = v; }).SetTarget(*bar).OnUpdate([&] {
            ++updates;
        });
    Frames(1);
    world.Destroy(*bar);
    Frames(1);  // the bar is freed at the end of this frame; the object lives on
    EXPECT_NE(world.Find("Hud"), nullptr);
    EXPECT_FALSE(h.IsActive());
    Frames(2);
    // Two updates, as with a deleted object: the frame before Destroy and the frame at whose end
    // the bar is freed.
    EXPECT_EQ(updates, 2);
    EXPECT_EQ(tweens.KillAll(bar), 0);
}

TEST_F(TweenTest, CallbacksMayKillTheirOwnTween) {
    struct Case {
        const char* name;
        bool complete;
        float x;
        int completions;
    };
    // The kill comes in the second update, at x = 2. With completion it jumps to 4 and completes
    // once, despite the second call.
    const Case cases[] = {{"kill", false, 2.0f, 0}, {"complete", true, 4.0f, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Transform& t = NewTransform();
        int updates = 0;
        int completions = 0;
        // Declared ahead of the tween so that the callback can capture it by reference; it is
        // assigned before any frame runs the callback.
        TweenHandle self;
        self = tweens.MoveX(t, 4.0f, 1.0f)
                   .SetEase(Ease::Linear)
                   .OnUpdate([&] {
                       if (++updates == 2) {
                           self.Kill(c.complete);
                           self.Kill(c.complete);  // a second time is a no-op
                       }
                   })
                   .OnComplete([&] { ++completions; });
        // Six frames are two more than the tween needs, so one that ran on would push updates past
        // 2.
        Frames(6);
        EXPECT_EQ(updates, 2);
        EXPECT_EQ(completions, c.completions);
        EXPECT_FLOAT_EQ(t.Position().x, c.x);
        world.Destroy(t.Object());
    }
}

// The pool's return step: a flight's completion kills every tween of its bill (itself among
// them), and the bill is sent off again at once.
TEST_F(TweenTest, CompletionThatKillsAllOfItsTargetAndStartsAnew) {
    engine::Transform& bill = NewTransform("Bill");
    int flights = 0;
    // Ten seconds long, so it is still running when the half-second flight ends in the second
    // frame.
    TweenHandle spin = tweens.Rotate(bill, Vec3(0, 90, 0), 10.0f);
    TweenHandle next;
    tweens.Scale(bill, 1.0f, 0.5f).OnComplete([&] {
        ++flights;
        EXPECT_EQ(tweens.KillAll(&bill), 1);  // the spin; this flight has already ended
        bill.SetPosition(Vec3(0));
        next = tweens.MoveX(bill, 2.0f, 0.5f).SetEase(Ease::Linear);
    });
    Frames(2);
    EXPECT_EQ(flights, 1);
    EXPECT_FALSE(spin.IsActive());
    EXPECT_TRUE(next.IsActive());
    // A tween started inside a callback waits for the next frame before it moves anything. That
    // frame then covers 0.25 of 0.5 s, which is half of 2.
    EXPECT_EQ(bill.Position().x, 0.0f);
    Frames(1);
    EXPECT_FLOAT_EQ(bill.Position().x, 1.0f);
}

TEST_F(TweenTest, CallbackKillingALaterTweenStopsItBeforeItAdvances) {
    float early = 0.0f;
    float late = 0.0f;
    TweenHandle lateHandle;
    // The callback captures lateHandle while it is still empty; it is filled below, before the
    // first frame. This tween is created first, so it kills the later one before that one's setter
    // has ever run.
    tweens.FromTo(0.0f, 1.0f, 1.0f, [&](float v) { early = v; }).OnUpdate([&] { lateHandle.Kill(); });
    lateHandle = tweens.FromTo(0.0f, 1.0f, 1.0f, [&](float v) { late = v; });
    Frames(2);
    EXPECT_GT(early, 0.0f);
    EXPECT_EQ(late, 0.0f);
}

// Ended tweens are freed by the passes (also one ended by a later tween's callback after its
// own advance, and one ended between frames), and those left go on in creation order.
TEST_F(TweenTest, EndedTweensAreFreedAndTheRestKeepTheirOrder) {
    std::vector<int> order;
    std::vector<TweenHandle> handles;
    for (int i = 0; i < 6; ++i) {
        // Tween 3 lasts one frame and the others eight. The setters log their index, so order
        // records who advanced and in what sequence.
        TweenBuilder tween =
            tweens.FromTo(0.0f, 1.0f, i == 3 ? 0.25f : 2.0f, [&order, i](float) { order.push_back(i); });
        if (i == 5) {
            // Tween 5 advances last, so 0 and 2 have already had their turn when it kills them.
            // The callback runs again in later frames, where the repeated kills do nothing.
            tween.OnUpdate([&handles] {
                handles[0].Kill();
                handles[2].Kill();
            });
        }
        handles.push_back(tween);
    }
    Frames(1);  // 3 completes; 5 ends 0 and 2 after they advanced
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3, 4, 5}));
    handles[4].Kill();
    order.clear();
    Frames(2);
    // Two frames, each with just the survivors 1 and 5, still in creation order.
    EXPECT_EQ(order, (std::vector<int>{1, 5, 1, 5}));
    for (const int ended : {0, 2, 3, 4}) {
        // An ended tween's id no longer finds anything, which shows that it was freed and not
        // merely marked.
        EXPECT_EQ(tweens.Find(handles[static_cast<std::size_t>(ended)].Id()), nullptr) << ended;
    }
    EXPECT_EQ(tweens.ActiveCount(), 2u);
    EXPECT_NE(tweens.Find(handles[1].Id()), nullptr);
    EXPECT_NE(tweens.Find(handles[5].Id()), nullptr);
}

TEST_F(TweenTest, WaypointCallbackMayStopTheWalk) {
    engine::Transform& walker = NewTransform();
    std::vector<int> seen;
    int completions = 0;
    TweenHandle walk;
    walk = tweens.MovePath(walker, {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}}, 1.0f)
               .SetEase(Ease::Linear)
               .OnWaypoint([&](int i) {
                   seen.push_back(i);
                   if (i == 1) {
                       walk.Kill();
                   }
               })
               .OnComplete([&] { ++completions; });
    Frames(1);  // 0.75 units: waypoint 0 only
    Frames(1);  // 1.5 units: waypoint 1, then stopped
    Frames(4);
    EXPECT_EQ(seen, (std::vector<int>{0, 1}));
    EXPECT_EQ(completions, 0);
    // The walker stays where that frame put it, neither pulled back to waypoint 1 nor sent on to
    // the end.
    EXPECT_NEAR(walker.Position().x, 1.5f, 1e-3f);
}

TEST_F(TweenTest, CallbackMayReplaceItselfOrClearEverything) {
    int first = 0;
    int second = 0;
    engine::TweenBuilder builder = tweens.FromTo(0.0f, 1.0f, 1.0f, [](float) {});
    builder.OnUpdate([&] {
        builder.OnUpdate([&] { ++second; });
        ++first;  // still runs on this callback's own state after replacing it
    });
    Frames(3);
    // Of the three frames, the first runs the original callback and the other two run its
    // replacement.
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 2);

    float a = 0.0f;
    float b = 0.0f;
    Calls calls;
    // This OnUpdate replaces the counting one. Clear runs in the middle of a pass, so it must end
    // the tween whose callback is running as well as the one after it, which never gets to set b.
    Counted(tweens.FromTo(0.0f, 1.0f, 1.0f, [&](float v) { a = v; }), calls).OnUpdate([&] {
        tweens.Clear();
    });
    tweens.FromTo(0.0f, 1.0f, 1.0f, [&](float v) { b = v; });
    Frames(2);
    EXPECT_GT(a, 0.0f);
    EXPECT_EQ(b, 0.0f);
    EXPECT_EQ(calls.complete, 0);
    EXPECT_EQ(tweens.ActiveCount(), 0u);
}

}  // namespace
