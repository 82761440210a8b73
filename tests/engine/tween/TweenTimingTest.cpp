/*
 * Steps a world through fixed frames and checks when tweens start, advance, loop, pause and
 * finish, and which value they leave behind at a given frame. Frames() calls world.Step(), which
 * advances the tweens of that world's manager; the tests then read transforms, captured locals or
 * the TweenHandle. Many tests choose Ease::Linear so that a value equals its elapsed fraction,
 * while others depend on the default OutQuad. Setters and callbacks capture locals by reference,
 * so those locals must still exist whenever a frame runs their tween.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "TweenFixture.h"
#include "engine/core/Routine.h"
#include "engine/services/LogCapture.h"
#include "engine/tween/Tween.h"

namespace {

using engine::Ease;
using engine::LoopType;
using engine::TweenHandle;
using engine::Vec3;

// Starts a linear x move when it first updates, as a game component would.
struct MoverOnUpdate : engine::ComponentOf<MoverOnUpdate> {
    static constexpr const char* kTypeName = "MoverOnUpdate";
    TweenHandle handle;
    void OnUpdate() override {
        // An empty handle tests false, so the first update makes the tween; without this guard a
        // running move would be replaced by a new one each frame.
        if (!handle) {
            handle = engine::TweenManager::Current().MoveX(GetTransform(), 1.0f, 0.5f).SetEase(Ease::Linear);
        }
    }
};

// The 0.5 s move is made during frame 1 and must not be given that frame's time. It reads 0 after
// frame 1, 0.25 / 0.5 = 0.5 after frame 2 and 1 after frame 3, when its handle stops being active.
TEST_F(TweenTest, TweenMadeDuringAFrameFirstAdvancesInTheNext) {
    auto& mover = world.CreateObject("M").AddComponent<MoverOnUpdate>();
    Frames(1);  // made in this frame's update: not advanced yet
    ASSERT_TRUE(mover.handle.IsActive());
    EXPECT_EQ(mover.GetTransform().Position().x, 0.0f);
    Frames(1);
    EXPECT_FLOAT_EQ(mover.GetTransform().Position().x, 0.5f);
    Frames(1);
    EXPECT_FLOAT_EQ(mover.GetTransform().Position().x, 1.0f);
    EXPECT_FALSE(mover.handle.IsActive());
}

// The counterpart of the case above: the tween exists before the step begins, so the whole 0.25 s
// counts and it is already halfway after one frame.
TEST_F(TweenTest, TweenMadeBetweenFramesAdvancesInTheNextFrame) {
    engine::Transform& t = NewTransform();
    tweens.MoveX(t, 1.0f, 0.5f).SetEase(Ease::Linear);
    Frames(1);
    EXPECT_FLOAT_EQ(t.Position().x, 0.5f);
}

// The first tween lasts exactly one frame, so its completion callback runs while frame 1 is being
// stepped. The tween made there must not use up the same 0.25 s: x stays 0 in frame 1 and reaches
// 0.5 in frame 2.
TEST_F(TweenTest, TweenMadeInACallbackWaitsForTheNextFrame) {
    engine::Transform& t = NewTransform();
    TweenHandle second;
    tweens.FromTo(0.0f, 1.0f, 0.25f, [](float) {}).OnComplete([&] {
        second = tweens.MoveX(t, 1.0f, 0.5f).SetEase(Ease::Linear);
    });
    Frames(1);
    ASSERT_TRUE(second.IsActive());
    EXPECT_EQ(t.Position().x, 0.0f);
    Frames(1);
    EXPECT_FLOAT_EQ(t.Position().x, 0.5f);
}

// A routine wait and a tween of one second, both begun in the same start, end in the same frame
// of 1/60 s frames, despite the rounding of summed float frame times.
struct Waiter : engine::ComponentOf<Waiter> {
    static constexpr const char* kTypeName = "Waiter";
    std::uint64_t wokeAt = 0;
    std::uint64_t tweenDoneAt = 0;
    // Both waits begin at the same clock time, that of the first frame, so their end frames can be
    // compared directly.
    void OnStart() override {
        StartRoutine(Wait());
        // The callback holds a raw this, so the component must live until the tween completes.
        engine::TweenManager::Current().FromTo(0.0f, 1.0f, 1.0f, [](float) {}).OnComplete([this] {
            tweenDoneAt = engine::Clock::Current().FrameCount();
        });
    }
    engine::Routine Wait() {
        co_await engine::WaitSeconds{1.0f};
        wokeAt = engine::Clock::Current().FrameCount();
    }
};

// A tween made before the first frame counts from time 0 and ends in frame 60; one made in OnStart
// counts from frame 1 and ends in frame 61. If the rounded sum of sixty steps fell just short of
// one second, either would end a frame late.
TEST_F(TweenTest, DurationEndsInTheFirstFrameAtLeastThatLater) {
    auto& waiter = world.CreateObject("W").AddComponent<Waiter>();
    std::uint64_t madeBeforeFramesDoneAt = 0;
    tweens.FromTo(0.0f, 1.0f, 1.0f, [](float) {}).OnComplete([&] {
        madeBeforeFramesDoneAt = world.GetClock().FrameCount();
    });
    // One frame more than the latest expected end, so a tween finishing a frame late shows up as
    // 62 instead of staying 0.
    Frames(62, 1.0 / 60.0);
    EXPECT_EQ(madeBeforeFramesDoneAt, 60u);
    // Made at frame 1 (time 1/60): done at time 61/60.
    EXPECT_EQ(waiter.tweenDoneAt, 61u);
    // The absolute frame is checked first; this then ties the routine wait to it, so the two
    // timers cannot drift apart unnoticed.
    EXPECT_EQ(waiter.wokeAt, waiter.tweenDoneAt);
}

TEST_F(TweenTest, DefaultEasingIsOutQuad) {
    engine::Transform& t = NewTransform();
    tweens.Move(t, Vec3(4, 0, 0), 1.0f);
    Frames(2);
    EXPECT_FLOAT_EQ(t.Position().x, 3.0f);  // OutQuad(0.5) = 0.75
}

// The start value is read when the delay ends, not when the tween is made, so the move runs from 2
// to 10. The 0.375 s delay ends in the middle of frame 2, and the 0.125 s left over is a quarter
// of the duration, giving 2 + 8 * 0.25 = 4.
TEST_F(TweenTest, DelayedTweenReadsItsStartWhenItStarts) {
    engine::Transform& t = NewTransform();
    std::vector<std::string> log;
    tweens.MoveX(t, 10.0f, 0.5f)
        .SetEase(Ease::Linear)
        .SetDelay(0.375f)
        .OnStart([&] { log.push_back("start@" + std::to_string(t.Position().x)); })
        .OnUpdate([&] { log.push_back("update"); })
        .OnComplete([&] { log.push_back("complete"); });
    Frames(1);
    t.SetPosition(Vec3(2, 0, 0));  // moved while the tween waits
    Frames(1);                     // 0.5 s in: started 0.125 s ago, which counts
    EXPECT_FLOAT_EQ(t.Position().x, 2.0f + 8.0f * 0.25f);
    Frames(1);
    Frames(1);
    EXPECT_FLOAT_EQ(t.Position().x, 10.0f);
    // The start entry shows x still at 2, so OnStart runs before the first value is written.
    // Frames 2, 3 and 4 each update once, and completion follows the last update.
    EXPECT_EQ(log, (std::vector<std::string>{"start@2.000000", "update", "update", "update", "complete"}));
}

// At the boundary between loops, the value belongs to the start of the next one: Restart reads 0
// at 0.5 s, not 1. The last loop keeps its own end, so Restart finishes at 1 and Yoyo back at 0.
// Incremental adds the distance already covered, so its second loop runs from 1 to 2.
TEST_F(TweenTest, LoopTypesGiveTheirValuesFrameByFrame) {
    struct Case {
        LoopType type;
        std::vector<float> lastValuePerFrame;
    };
    // 0 -> 1 over 0.5 s, linear, two loops, 0.25 s frames.
    const Case cases[] = {
        {LoopType::Restart, {0.5f, 0.0f, 0.5f, 1.0f}},
        {LoopType::Yoyo, {0.5f, 1.0f, 0.5f, 0.0f}},
        {LoopType::Incremental, {0.5f, 1.0f, 1.5f, 2.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        // No case yields -1, so a setter that did not run would be noticed.
        float value = -1.0f;
        int completions = 0;
        // The lambdas refer to locals of this iteration, so the tween has to complete before the
        // iteration ends; the two loops take four of the five frames.
        tweens.FromTo(0.0f, 1.0f, 0.5f, [&](float v) { value = v; })
            .SetEase(Ease::Linear)
            .SetLoops(2, c.type)
            .OnComplete([&] { ++completions; });
        std::vector<float> seen;
        for (int frame = 0; frame < 5; ++frame) {
            Frames(1);
            seen.push_back(value);
        }
        EXPECT_EQ(std::vector<float>(seen.begin(), seen.begin() + 4), c.lastValuePerFrame);
        EXPECT_EQ(seen[4], seen[3]);  // nothing after completion
        EXPECT_EQ(completions, 1);
    }
}

// One leg covers 500 units in 1.5 s, which is 6 frames. Halfway out, x is -250 + 500 * 0.75 = 125.
// The way back retraces the same curve, so its halfway point is 125 again; easing the return
// afresh would give -125.
TEST_F(TweenTest, EndlessYoyoSwingsUntilKilled) {
    engine::Transform& arrow = NewTransform("Arrow");
    arrow.SetLocalPosition(Vec3(-250, 0, 0));
    int completions = 0;
    TweenHandle swing = tweens.LocalMoveX(arrow, 250.0f, 1.5f).SetLoops(-1, LoopType::Yoyo).OnComplete([&] {
        ++completions;
    });
    struct Sample {
        int frames;
        float x;
    };
    // Default easing on the way out, mirrored on the way back: OutQuad(0.5) = 0.75 of the way.
    const Sample samples[] = {{3, 125.0f}, {3, 250.0f}, {3, 125.0f}, {3, -250.0f}, {6, 250.0f}};
    // The samples add up: each frame count continues from the previous sample, 18 frames in all.
    for (const Sample& s : samples) {
        Frames(s.frames);
        EXPECT_NEAR(arrow.LocalPosition().x, s.x, 1e-3f);
    }
    Frames(402);  // 105 s: the start of the 71st leg, an outward one
    EXPECT_TRUE(swing.IsActive());
    EXPECT_EQ(completions, 0);
    Frames(1);
    // Passing true finishes the tween instead of just dropping it: x jumps to the end of the
    // current leg and OnComplete runs, though an endless tween would not complete by itself. With
    // 18 + 402 frames, 70 legs are done, so the current one heads for 250.
    swing.Kill(true);
    EXPECT_FLOAT_EQ(arrow.LocalPosition().x, 250.0f);  // the end of the current leg
    EXPECT_EQ(completions, 1);
}

// With SetSpeedBased the duration argument is taken as units per second. The move covers 5 units
// (a 3-4-5 triangle) at 2.5, the turn 90 degrees at 45, and the value 6 units downwards at 4, so
// the distance must be counted without its sign.
TEST_F(TweenTest, SpeedBasedDurationIsDistanceOverSpeed) {
    engine::Transform& mover = NewTransform("Mover");
    engine::Transform& turner = NewTransform("Turner");
    float value = 0.0f;
    struct Case {
        const char* name;
        TweenHandle handle;
        float expectedSeconds;
    };
    std::vector<Case> cases;
    cases.push_back({"move 5 units at 2.5/s", tweens.Move(mover, Vec3(3, 4, 0), 2.5f).SetSpeedBased(), 2.0f});
    cases.push_back(
        {"rotate 90 degrees at 45/s", tweens.Rotate(turner, Vec3(0, 90, 0), 45.0f).SetSpeedBased(), 2.0f});
    cases.push_back({"value 10 to 4 at 4/s",
                     tweens.FromTo(10.0f, 4.0f, 4.0f, [&](float v) { value = v; }).SetSpeedBased(), 1.5f});
    // A tween reads its start value when it starts, so the distance and the duration derived from
    // it are checked after one frame.
    Frames(1);
    for (const Case& c : cases) {
        const engine::Tween* tween = tweens.Find(c.handle.Id());
        ASSERT_NE(tween, nullptr) << c.name;
        EXPECT_NEAR(tween->CycleDuration(), c.expectedSeconds, 1e-4f) << c.name;
    }
    // Six frames in total: the 1.5 s tween has ended while both 2 s tweens still run. Two more
    // frames end those too.
    Frames(5);  // 1.5 s
    EXPECT_FALSE(cases[2].handle.IsActive());
    EXPECT_TRUE(cases[0].handle.IsActive());
    EXPECT_TRUE(cases[1].handle.IsActive());
    Frames(2);  // 2 s
    EXPECT_FALSE(cases[0].handle.IsActive());
    EXPECT_FALSE(cases[1].handle.IsActive());
    ExpectVec(mover.Position(), Vec3(3, 4, 0));
    EXPECT_NEAR(turner.EulerAngles().y, 90.0f, 1e-3f);
    EXPECT_FLOAT_EQ(value, 4.0f);
}

// A curve need not finish at 1. Progress is 1 at half time, giving the target 2, and 0 at the end,
// so completion leaves gain at its start value instead of snapping it to the target.
TEST_F(TweenTest, CurveEasingMapsElapsedFractionToProgress) {
    // Rises to the target at half time and falls back: a swell and fade.
    const engine::AnimationCurve swell({{0, 0, 0, 0}, {0.5f, 1, 0, 0}, {1, 0, 0, 0}});
    float gain = 0.0f;
    TweenHandle h =
        tweens.To<float>([&] { return gain; }, [&](float v) { gain = v; }, 2.0f, 1.0f).SetEase(swell);
    Frames(2);
    EXPECT_FLOAT_EQ(gain, 2.0f);
    Frames(2);
    EXPECT_FLOAT_EQ(gain, 0.0f);
    EXPECT_FALSE(h.IsActive());
}

// Each tween takes its start from the getter and is a quarter done after one frame: 4 * 0.25 = 1
// for the Vec4, 90 * 0.25 = 22.5 degrees for the rotation.
TEST_F(TweenTest, GetterSetterTweensOfEachValueType) {
    int count = 0;
    engine::Vec2 v2(0);
    engine::Vec4 v4(0);
    engine::Color color{0, 0, 0, 0};
    engine::Quat q = engine::IdentityQuat();
    tweens.To<int>([&] { return count; }, [&](int v) { count = v; }, 10, 1.0f).SetEase(Ease::Linear);
    tweens.To<engine::Vec2>([&] { return v2; }, [&](engine::Vec2 v) { v2 = v; }, engine::Vec2(2, -2), 1.0f)
        .SetEase(Ease::Linear);
    tweens.To<engine::Vec4>([&] { return v4; }, [&](engine::Vec4 v) { v4 = v; }, engine::Vec4(4), 1.0f)
        .SetEase(Ease::Linear);
    tweens
        .To<engine::Color>([&] { return color; }, [&](engine::Color c) { color = c; },
                           engine::Color{1, 1, 1, 1}, 1.0f)
        .SetEase(Ease::Linear);
    tweens
        .To<engine::Quat>([&] { return q; }, [&](engine::Quat r) { q = r; },
                          engine::EulerToQuat(Vec3(0, 90, 0)), 1.0f)
        .SetEase(Ease::Linear);
    Frames(1);
    EXPECT_EQ(count, 3);  // 2.5 rounds away from zero
    EXPECT_FLOAT_EQ(v2.x, 0.5f);
    EXPECT_FLOAT_EQ(v4.w, 1.0f);
    EXPECT_FLOAT_EQ(color.g, 0.25f);
    EXPECT_NEAR(engine::AngleBetween(q, engine::IdentityQuat()), 22.5f, 1e-3f);
    Frames(3);
    EXPECT_EQ(count, 10);
    EXPECT_EQ(v2, engine::Vec2(2, -2));
    EXPECT_EQ(color, (engine::Color{1, 1, 1, 1}));
    // Compared by angle, since a quaternion and its negation stand for the same rotation.
    EXPECT_NEAR(engine::AngleBetween(q, engine::EulerToQuat(Vec3(0, 90, 0))), 0.0f, 1e-2f);
}

// Time spent paused does not count: four held frames leave the value at 0.25, and the next played
// frame brings 0.5. A paused tween stays active but is not playing.
TEST_F(TweenTest, PausedTweenHoldsUntilPlayed) {
    float value = 0.0f;
    TweenHandle h = tweens.FromTo(0.0f, 1.0f, 1.0f, [&](float v) { value = v; }).SetEase(Ease::Linear);
    Frames(1);
    h.Pause();
    EXPECT_TRUE(h.IsActive());
    EXPECT_FALSE(h.IsPlaying());
    Frames(4);
    EXPECT_FLOAT_EQ(value, 0.25f);
    h.Play();
    Frames(1);
    EXPECT_FLOAT_EQ(value, 0.5f);
    EXPECT_TRUE(h.IsPlaying());
}

// Pooled bills are deactivated with their tweens killed by hand; the tween itself does not stop.
TEST_F(TweenTest, TweensKeepRunningOnInactiveObjects) {
    engine::SceneObject& bill = world.CreateObject("Bill");
    bill.SetActive(false);
    TweenHandle h = tweens.MoveX(bill.GetTransform(), 2.0f, 0.5f).SetEase(Ease::Linear);
    Frames(1);
    EXPECT_TRUE(h.IsPlaying());
    EXPECT_FLOAT_EQ(bill.GetTransform().Position().x, 1.0f);
}

// Managers belong to worlds: stepping one leaves the other's tween at 0, and asking twice for the
// same world gives the same manager.
TEST_F(TweenTest, EachWorldAdvancesOnlyItsOwnTweens) {
    engine::World other;
    float mine = 0.0f;
    float theirs = 0.0f;
    tweens.FromTo(0.0f, 1.0f, 1.0f, [&](float v) { mine = v; }).SetEase(Ease::Linear);
    engine::TweenManager::For(other)
        .FromTo(0.0f, 1.0f, 1.0f, [&](float v) { theirs = v; })
        .SetEase(Ease::Linear);
    EXPECT_NE(&engine::TweenManager::For(other), &tweens);
    EXPECT_EQ(&engine::TweenManager::For(world), &tweens);
    Frames(2);
    EXPECT_FLOAT_EQ(mine, 0.5f);
    EXPECT_EQ(theirs, 0.0f);
    other.Step(0.25);
    EXPECT_FLOAT_EQ(theirs, 0.25f);
    // Current() follows the current world, so this one is selected before the comparison.
    world.MakeCurrent();
    EXPECT_EQ(&engine::TweenManager::Current(), &tweens);
}

// A plain TEST, because the fixture would bring a World with it. The assertion first makes sure
// that no earlier test has left a world current.
TEST(TweenManager, CurrentNeedsAWorld) {
    ASSERT_EQ(engine::World::Current(), nullptr);
    EXPECT_THROW(engine::TweenManager::Current(), std::logic_error);
}

// Bad arguments give a warning and a usable substitute, not an exception. The first tween shows
// the result: with duration -2, delay -1 and 0 loops it still reaches 1 and completes once in the
// first frame.
TEST_F(TweenTest, BadValuesAreReportedAndReplaced) {
    engine::LogCapture capture;
    engine::Transform& t = NewTransform("Odd");
    float value = 0.0f;
    int completions = 0;
    tweens.FromTo(0.0f, 1.0f, -2.0f, [&](float v) { value = v; }).SetDelay(-1.0f).SetLoops(0).OnComplete([&] {
        ++completions;
    });
    tweens.PunchScale(t, Vec3(1), 1.0f, 0, 3.0f);
    tweens.MovePath(t, {}, 1.0f, {engine::PathMode::Full3D, 0});
    tweens.ShakeScale(t, 1.0f, 1.0f, 5, 400.0f);
    // A speed of 0 gives no usable duration; the move still reaches its target in the first frame,
    // as the position check below shows.
    tweens.Move(t, Vec3(1), 0.0f).SetSpeedBased();
    const char* expected[] = {"duration -2.000000 is not a non-negative number",
                              "delay -1.000000 is not a non-negative number",
                              "loop count 0",
                              "punch vibrato 0 is below 1",
                              "punch elasticity 3.000000 is outside 0..1",
                              "path tween of 'Odd' has no points",
                              "path resolution 0 is below 1",
                              "shake randomness 400.000000 is outside 0..180"};
    for (const char* fragment : expected) {
        EXPECT_TRUE(capture.Contains(engine::LogLevel::Warning, fragment)) << fragment;
    }
    Frames(1);
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Warning, "speed-based tween has speed 0"));
    EXPECT_EQ(value, 1.0f);  // a zero duration completes at its first advance
    EXPECT_EQ(completions, 1);
    ExpectVec(t.Position(), Vec3(1));
}

}  // namespace
