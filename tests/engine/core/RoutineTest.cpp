/*
 * Checks when coroutine routines resume and when they are stopped. StartRoutine runs a routine up
 * to its first wait, and later frames resume it once that wait is over, so tests step the world by
 * fixed amounts and compare the events and times an Owner gathered. A routine belongs to the
 * component that started it and stops when that component is destroyed or its object goes
 * inactive, but not when the component is merely disabled. A detached routine has no owner. The
 * scheduler's count shows whether ended and stopped routines were really removed.
 */
#include <gtest/gtest.h>

#include "engine/core/RoutineScheduler.h"
#include "engine/core/World.h"
#include "engine/services/Log.h"
#include "engine/services/LogCapture.h"

using engine::Routine;
using engine::SceneObject;
using engine::World;

namespace {

// Its routines are member coroutines that write through this, so resuming one after the component
// was freed would touch dead memory.
struct Owner : engine::ComponentOf<Owner> {
    static constexpr const char* kTypeName = "Owner";
    std::vector<std::string> events;
    std::vector<double> times;

    Routine Ticker(float interval, int count) {
        for (int i = 0; i < count; ++i) {
            co_await engine::WaitSeconds{interval};
            events.push_back("tick" + std::to_string(i));
            // Taken after the wait, so it is the time of the frame that resumed the routine.
            times.push_back(engine::Clock::Current().TimeSinceStart());
        }
    }
    Routine Frames() {
        events.push_back("a");
        co_await engine::NextFrame{};
        events.push_back("b");
        co_await engine::NextFrame{};
        events.push_back("c");
    }
    Routine Inner() {
        events.push_back("inner-start");
        co_await engine::WaitSeconds{0.1f};
        events.push_back("inner-end");
    }
    Routine Outer() {
        events.push_back("outer-start");
        co_await Inner();
        events.push_back("outer-end");
    }
    Routine Throws() {
        co_await engine::NextFrame{};
        throw std::runtime_error("boom");
    }
};

class RoutineTest : public ::testing::Test {
protected:
    World world;
    // Must be declared after world, since members are initialised in order and this one uses it.
    // The world owns the component, so the reference dangles once a test destroys it.
    Owner& owner = world.CreateObject("O").AddComponent<Owner>();
    void Run(int frames, double dt = 0.1) {
        for (int i = 0; i < frames; ++i) {
            world.Step(dt);
        }
    }
};

struct SelfStop : engine::ComponentOf<SelfStop> {
    static constexpr const char* kTypeName = "SelfStop";
    int after = 0;
    Routine Run() {
        co_await engine::NextFrame{};
        Object().SetActive(false);
        ++after;  // the rest of this segment still runs; the routine is gone once it suspends
        co_await engine::NextFrame{};
        ++after;
    }
};

TEST_F(RoutineTest, WaitSecondsContinuesInTheFirstFrameAtOrAfterTheTime) {
    // Each wait counts from the frame that resumed the routine: 0.3 + 0.25 = 0.55 ends at 0.6, and
    // 0.6 + 0.25 = 0.85 ends at 0.9.
    owner.StartRoutine(owner.Ticker(0.25f, 3));
    Run(10);
    ASSERT_EQ(owner.times.size(), 3u);
    // Frames of 0.1 s: waits end at 0.3, 0.6 and 0.9.
    EXPECT_NEAR(owner.times[0], 0.3, 1e-9);
    EXPECT_NEAR(owner.times[1], 0.6, 1e-9);
    EXPECT_NEAR(owner.times[2], 0.9, 1e-9);
}

TEST_F(RoutineTest, ExactMultiplesOfTheFrameTimeAreNotLateByAFrame) {
    owner.StartRoutine(owner.Ticker(1.0f, 1));
    Run(59, 1.0 / 60.0);
    EXPECT_TRUE(owner.events.empty());
    // Sixty additions of 1/60 need not sum to exactly 1.0 in floating point, so the wait has to
    // allow a small shortfall or it would end one frame late.
    Run(1, 1.0 / 60.0);
    EXPECT_EQ(owner.events.size(), 1u);
}

TEST_F(RoutineTest, RunsAtOnceUpToTheFirstWaitThenOneStepPerFrame) {
    owner.StartRoutine(owner.Frames());
    EXPECT_EQ(owner.events, (std::vector<std::string>{"a"}));
    Run(1);
    EXPECT_EQ(owner.events, (std::vector<std::string>{"a", "b"}));
    Run(1);
    EXPECT_EQ(owner.events.back(), "c");
    // A finished routine is removed in the frame in which it ends.
    EXPECT_EQ(world.Routines().Count(), 0u);
}

TEST_F(RoutineTest, ZeroSecondWaitStillWaitsForTheNextFrame) {
    owner.StartRoutine(owner.Ticker(0.0f, 2));
    EXPECT_TRUE(owner.events.empty());
    Run(1);
    EXPECT_EQ(owner.events.size(), 1u);
    Run(1);
    EXPECT_EQ(owner.events.size(), 2u);
}

TEST_F(RoutineTest, NestedRoutineIsAwaited) {
    owner.StartRoutine(owner.Outer());
    EXPECT_EQ(owner.events, (std::vector<std::string>{"outer-start", "inner-start"}));
    // The inner wait ends in this frame and the outer routine goes on in the same frame, without
    // losing one to the hand-over.
    Run(1);
    EXPECT_EQ(owner.events,
              (std::vector<std::string>{"outer-start", "inner-start", "inner-end", "outer-end"}));
}

TEST_F(RoutineTest, StopOneAndStopAll) {
    auto a = owner.StartRoutine(owner.Ticker(0.1f, 100));
    owner.StartRoutine(owner.Frames());
    // Stopped before its first wait ended, so no "tick0" may appear; the other routine of the same
    // owner carries on.
    owner.StopRoutine(a);
    Run(1);
    EXPECT_EQ(owner.events, (std::vector<std::string>{"a", "b"}));
    owner.StopAllRoutines();
    Run(3);
    EXPECT_EQ(owner.events.size(), 2u);
}

TEST_F(RoutineTest, EachRoutineIsFoundAmongManyAsOthersEndAndStart) {
    // Routines that end at different times, some stopped, new ones started between: every
    // handle still names its own routine, and only that one.
    std::vector<engine::RoutineHandle> handles;
    for (int i = 0; i < 40; ++i) {
        // Tick counts run from 1 to 7 at one tick per frame, so the routines end in different
        // frames.
        handles.push_back(owner.StartRoutine(owner.Ticker(0.1f, 1 + i % 7)));
    }
    for (int i = 0; i < 40; i += 3) {
        owner.StopRoutine(handles[static_cast<std::size_t>(i)]);
    }
    Run(3);
    for (int i = 0; i < 10; ++i) {
        handles.push_back(owner.StartRoutine(owner.Ticker(0.1f, 2)));
    }
    for (int i = 0; i < 50; ++i) {
        const bool stopped = i < 40 && i % 3 == 0;
        // Three frames have passed, so routines with up to 3 ticks are over: i = 2 had 3 and has
        // ended, i = 4 had 5 and still runs. Handles from 40 on were started afterwards and have
        // not had a frame yet.
        const bool ended = i < 40 && 1 + i % 7 <= 3;
        SCOPED_TRACE(i);
        EXPECT_EQ(engine::RoutineScheduler::Active()->IsRunning(handles[static_cast<std::size_t>(i)]),
                  !stopped && !ended);
    }
}

// Each way an owner goes away stops its routines; disabling the component does not.
struct StopCase {
    const char* name;
    // A plain function pointer, so the lambdas given for it cannot capture and get what they need
    // as arguments.
    void (*act)(World&, Owner&);
    bool keepsRunning;
};

class RoutineOwnerTest : public RoutineTest, public ::testing::WithParamInterface<StopCase> {};

TEST_P(RoutineOwnerTest, RoutinesFollowTheirOwner) {
    owner.StartRoutine(owner.Ticker(0.1f, 100));
    Run(2);
    const std::size_t before = owner.events.size();
    GetParam().act(world, owner);
    if (GetParam().keepsRunning) {
        Run(2);
        EXPECT_GT(owner.events.size(), before);
    } else {
        // Checked before any further frame, so the routines must be gone by the time act returns.
        // The owner may be freed by now, which is why this branch does not read it.
        EXPECT_EQ(world.Routines().Count(), 0u);
        Run(2);  // must not resume into a destroyed owner (ASan would tell)
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RoutineOwnerTest,
    ::testing::Values(StopCase{"Deactivated", [](World&, Owner& o) { o.Object().SetActive(false); }, false},
                      StopCase{"ParentDeactivated",
                               [](World& w, Owner& o) {
                                   SceneObject& parent = w.CreateObject("P");
                                   o.Object().GetTransform().SetParent(&parent.GetTransform());
                                   // The owner's own flag stays on; its routines must stop because
                                   // it became inactive through its parent.
                                   parent.SetActive(false);
                               },
                               false},
                      StopCase{"Destroyed",
                               [](World& w, Owner& o) {
                                   w.Destroy(o.Object());
                                   // A frame of zero length carries out the deferred destruction
                                   // without moving time forward.
                                   w.Step(0.0);
                               },
                               false},
                      StopCase{"ComponentDestroyed",
                               [](World& w, Owner& o) {
                                   w.Destroy(o);
                                   w.Step(0.0);
                               },
                               false},
                      StopCase{"Disabled", [](World&, Owner& o) { o.SetEnabled(false); }, true}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

// An owner whose first routines have ended and been cleared away, with a second owner's still
// running beside it: the routines it starts later still stop when it is switched off.
TEST_F(RoutineTest, LaterRoutinesStopWithTheirOwnerAfterEarlierOnesEnded) {
    Owner& other = world.CreateObject("Other").AddComponent<Owner>();
    other.StartRoutine(other.Ticker(0.1f, 100));
    // A wait of 0.01 s is over in the first 0.1 s frame, so both short routines are long gone
    // after five.
    owner.StartRoutine(owner.Ticker(0.01f, 1));
    owner.StartRoutine(owner.Ticker(0.01f, 1));
    Run(5);
    ASSERT_EQ(owner.events.size(), 2u) << "both short routines ended";
    owner.StartRoutine(owner.Ticker(0.1f, 100));
    Run(2);
    EXPECT_EQ(world.Routines().Count(), 2u);
    owner.Object().SetActive(false);
    EXPECT_EQ(world.Routines().Count(), 1u) << "only the other owner's routine is left";
    const std::size_t stoppedAt = owner.events.size();
    Run(3);
    EXPECT_EQ(owner.events.size(), stoppedAt);
    EXPECT_GT(other.events.size(), 2u);
}

TEST_F(RoutineTest, InactiveOwnerCannotStartRoutines) {
    owner.Object().SetActive(false);
    // The returned handle tests false and not even "a" is logged, so calling the member function
    // creates the routine without running its body.
    EXPECT_FALSE(owner.StartRoutine(owner.Frames()));
    EXPECT_TRUE(owner.events.empty());
}

TEST_F(RoutineTest, RoutineThatDeactivatesItsOwnerEndsSafely) {
    auto& s = world.CreateObject("S").AddComponent<SelfStop>();
    s.StartRoutine(s.Run());
    Run(3);
    EXPECT_EQ(s.after, 1);
    EXPECT_EQ(world.Routines().Count(), 0u);
}

TEST_F(RoutineTest, ExceptionEndsTheRoutineWithALogLine) {
    engine::LogCapture capture;
    // Keeps the expected error off the console while the capture still receives it. It is switched
    // back before the checks, so a failing check cannot leave it off for later tests.
    engine::Log::SetEcho(false);
    owner.StartRoutine(owner.Throws());
    Run(2);
    engine::Log::SetEcho(true);
    EXPECT_TRUE(capture.Contains("boom"));
    EXPECT_EQ(world.Routines().Count(), 0u);
}

TEST_F(RoutineTest, DetachedDelayContinuesOnTheMainThreadWithoutAnOwner) {
    std::vector<double> at;
    // The lambda's captures live in the closure object, not in the coroutine, so the closure needs
    // a name and must outlive the routine; calling a temporary would leave them dangling.
    auto work = [&]() -> Routine {
        co_await engine::Delay{250};
        at.push_back(world.GetClock().TimeSinceStart());
    };
    world.RunDetached(work());
    // Destroys the fixture's owner to show that the detached routine does not depend on it. The
    // 250 ms delay then ends in the first frame at or after 0.25 s, which is 0.3.
    world.Destroy(owner.Object());
    Run(5);
    ASSERT_EQ(at.size(), 1u);
    EXPECT_NEAR(at[0], 0.3, 1e-9);
}

}  // namespace
