/*
 * Exercises single tweens through the main loop: creation with chained settings, frames of 0.1 s,
 * then checks on values, callbacks and handle state. A tween reads its start through a getter and
 * writes through a setter, both bound to locals of the test, so those must outlive its frames.
 * Handles are kept after the tween ends to check that it is dead and ignores later calls. Tests
 * that loop over cases reset the clocks, and where needed the frame counter and event log, before
 * each case.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "TweenFixture.h"
#include "engine/Core/Log.h"
#include "engine/Tween/Tweens.h"

using Engine::Color;
using Engine::Ease;
using Engine::FrameLoop;
using Engine::FramePhase;
using Engine::LoopType;
using Engine::Quaternion;
using Engine::Tween;
using Engine::Tweener;
using Engine::Tweens;
using Engine::Vector2;
using Engine::Vector3;
using Strings = std::vector<std::string>;

namespace {

class TweenTest : public TweenTesting::TweenFixture {};

TEST_F(TweenTest, FloatTweenSteppedFrameByFrame) {
    float x = 0.1f;
    int updates = 0;
    // The distance of 0.6 over ten frames gives 0.06 a frame: 0.16 after frame 1 and 0.4 after
    // frame 5.
    auto t = Tweens::To(Getter(x), Setter(x), 0.7f, 1.0f)
                 .SetEase(Ease::Linear)
                 .OnStart(Note("start"))
                 .OnUpdate([&] { ++updates; })
                 .OnComplete(Note("complete"))
                 .OnKill(Note("kill"));
    EXPECT_TRUE(t.IsActive());
    EXPECT_TRUE(t.IsPlaying());
    EXPECT_EQ(x, 0.1f) << "nothing moves before the first frame";

    struct Expect {
        int frame;
        float value;
    };
    for (Expect e : {Expect{1, 0.16f}, Expect{2, 0.22f}, Expect{5, 0.4f}, Expect{9, 0.64f}}) {
        // Steps the difference to the wanted frame, so the list must be in ascending order; a
        // smaller frame would step nothing.
        Step(e.frame - frame);
        EXPECT_NEAR(x, e.value, 1e-6) << "frame " << e.frame;
        EXPECT_TRUE(t.IsPlaying());
    }
    Step();  // frame 10: t = 1.0
    EXPECT_EQ(x, 0.7f) << "the end value is exact";
    EXPECT_FALSE(t.IsActive()) << "killed on completion";
    // OnUpdate also runs in the frame that completes the tween.
    EXPECT_EQ(updates, 10);
    EXPECT_EQ(events, (Strings{"start@1", "complete@10", "kill@10"}));
    // Once killed, the tween neither writes nor calls back.
    Step(3);
    EXPECT_EQ(x, 0.7f);
    EXPECT_EQ(updates, 10);
    EXPECT_EQ(Tweens::ActiveCount(), 0u);
}

TEST_F(TweenTest, ZeroDurationEndsOnItsFirstStep) {
    float x = 0, y = 0;
    int loops = 0;
    auto once = Tweens::To(Getter(x), Setter(x), 3.0f, 0).OnComplete(Note("done"));
    // With no length, a loop uses up no time. The limit of one loop per frame keeps a single step
    // from looping for ever.
    auto endless = Tweens::To(Getter(y), Setter(y), 1.0f, 0).SetLoops(-1).OnUpdate([&] { ++loops; });
    Step();
    EXPECT_EQ(x, 3.0f);
    EXPECT_FALSE(once.IsActive());
    EXPECT_EQ(events, (Strings{"done@1"}));
    Step(2);
    EXPECT_EQ(loops, 3) << "an endless tween of no length plays one loop a frame";
    EXPECT_TRUE(endless.IsPlaying());
}

TEST_F(TweenTest, DefaultEaseIsOutQuad) {
    float x = 0;
    Tweens::To(Getter(x), Setter(x), 10.0f, 1.0f);
    // No ease is set, so the value at half time shows the default: a linear tween would give 5.
    Step(5);
    EXPECT_NEAR(x, 7.5f, 1e-5);  // 10 x OutQuad(0.5)
    float y = 0;
    // A named ease replaces the default: 10 x 0.5 x 0.5 = 2.5.
    Tweens::To(Getter(y), Setter(y), 10.0f, 1.0f).SetEase(Ease::InQuad);
    Step(5);
    EXPECT_NEAR(y, 2.5f, 1e-5);
}

TEST_F(TweenTest, DelayWaitsThenCapturesTheStartValue) {
    struct Case {
        float delay;
        std::vector<float> values;  // after frames 1, 2, ...
        int startFrame;
    };
    // Linear 0.2 s tweens to 10; the value is set to 4 before frame 2, during the delay.
    const Case cases[] = {
        {0.3f, {1, 4, 4, 7, 10}, 3},  // starts at 0.3 exactly, from 4
        {0.25f, {1, 4, 5.5f, 8.5f, 10}, 3},  // 0.05 s left over moves it in the same frame
        {0.0f, {5.5f, 10, 10, 10, 10}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.delay);
        // The test framework runs SetUp once per test, so the cases after the first need it called
        // by hand. It resets the clocks but not the counter or the log, which are cleared below.
        SetUp();
        frame = 0;
        events.clear();
        float x = 1;
        auto t = Tweens::To(Getter(x), Setter(x), 10.0f, 0.2f).SetEase(Ease::Linear).SetDelay(c.delay).OnStart(
            Note("start"));
        for (std::size_t i = 0; i < c.values.size(); ++i) {
            Step();
            EXPECT_NEAR(x, c.values[i], 1e-5) << "frame " << frame;
            if (frame == 1 && c.delay > 0) {
                EXPECT_TRUE(t.IsPlaying()) << "waiting counts as playing";
                // A tween that read its start when it was made would run from 1 and miss the
                // values expected from frame 3 on.
                x = 4;
            }
        }
        EXPECT_EQ(events, (Strings{"start@" + std::to_string(c.startFrame)}));
    }
}

TEST_F(TweenTest, LoopsRestartAndYoyo) {
    struct Case {
        const char* name;
        int loops;
        LoopType type;
        std::vector<float> values;  // after each frame of 0.1 s, 0.4 s loops
    };
    // The fourth value shows what happens on a loop boundary. Restart already shows the start of
    // the next loop, 0, whereas yoyo shows 1 because its next loop begins there. An even number of
    // yoyo loops ends on 0, an odd number on 1.
    const Case cases[] = {
        {"restart x2", 2, LoopType::Restart, {0.25f, 0.5f, 0.75f, 0, 0.25f, 0.5f, 0.75f, 1}},
        {"yoyo x2", 2, LoopType::Yoyo, {0.25f, 0.5f, 0.75f, 1, 0.75f, 0.5f, 0.25f, 0}},
        {"yoyo x3", 3, LoopType::Yoyo, {0.25f, 0.5f, 0.75f, 1, 0.75f, 0.5f, 0.25f, 0, 0.25f, 0.5f, 0.75f, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        float x = 0;
        bool completed = false;
        auto t = Tweens::To(Getter(x), Setter(x), 1.0f, 0.4f)
                     .SetEase(Ease::Linear)
                     .SetLoops(c.loops, c.type)
                     .OnComplete([&] { completed = true; });
        // The duration covers all loops, so two loops of 0.4 s report 0.8 s.
        EXPECT_FLOAT_EQ(t.Duration(), 0.4f * c.loops);
        for (std::size_t i = 0; i < c.values.size(); ++i) {
            // Checked before each step, so completing even one frame early fails.
            EXPECT_FALSE(completed);
            Step();
            EXPECT_NEAR(x, c.values[i], 1e-5) << "frame " << i + 1;
        }
        EXPECT_TRUE(completed);
        EXPECT_EQ(x, c.values.back()) << "exact end of the last loop";
    }
}

TEST_F(TweenTest, InfiniteLoopsRunUntilKilledAndCannotBeCompleted) {
    float x = 0;
    auto t = Tweens::To(Getter(x), Setter(x), 1.0f, 0.25f).SetEase(Ease::Linear).SetLoops(-1, LoopType::Yoyo);
    Step(101);  // 10.1 s: 40 loops and 0.1 s
    EXPECT_TRUE(t.IsPlaying());
    // 10.1 s hold 40 whole loops of 0.25 s with 0.1 s left over. Loop 40, counted from 0, runs
    // forwards, so the value is 0.1 / 0.25 = 0.4.
    EXPECT_EQ(t.CompletedLoops(), 40);
    EXPECT_NEAR(x, 0.4f, 1e-4);
    // An endless tween has no end to jump to, so the call must leave it playing.
    t.Complete();
    EXPECT_TRUE(t.IsPlaying());
    t.Kill();
    EXPECT_FALSE(t.IsActive());
}

TEST_F(TweenTest, ScaledAndUnscaledTimeUnderHalfTimeScale) {
    FrameLoop::Main().SetTimeScale(0.5f);
    float scaled = 0, unscaled = 0;
    auto a = Tweens::To(Getter(scaled), Setter(scaled), 1.0f, 1.0f).SetEase(Ease::Linear);
    // SetUpdate(true) makes the tween follow unscaled time. It moves 0.1 s a frame, while the
    // other gets 0.05 s.
    auto b = Tweens::To(Getter(unscaled), Setter(unscaled), 1.0f, 1.0f).SetEase(Ease::Linear).SetUpdate(true);
    Step(4);
    EXPECT_NEAR(scaled, 0.2f, 1e-5);
    EXPECT_NEAR(unscaled, 0.4f, 1e-5);
    // After ten frames the unscaled tween has had its full second and the scaled one only half of
    // it.
    Step(6);
    EXPECT_NEAR(scaled, 0.5f, 1e-5);
    EXPECT_EQ(unscaled, 1.0f);
    EXPECT_FALSE(b.IsActive());
    // Twenty frames at half speed make the one second the scaled tween needs.
    Step(10);
    EXPECT_EQ(scaled, 1.0f);
    EXPECT_FALSE(a.IsActive());
}

TEST_F(TweenTest, KillWithoutAndWithComplete) {
    struct Case {
        bool complete;
        float value;
        Strings events;
    };
    // A plain kill leaves the value where frame 3 put it and skips OnComplete. Killing with
    // completion first jumps to the end, then reports complete before kill.
    const Case cases[] = {
        {false, 0.3f, {"start@1", "kill@3"}},
        {true, 1.0f, {"start@1", "complete@3", "kill@3"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.complete);
        SetUp();
        frame = 0;
        events.clear();
        float x = 0;
        auto t = Tweens::To(Getter(x), Setter(x), 1.0f, 1.0f)
                     .SetEase(Ease::Linear)
                     .OnStart(Note("start"))
                     .OnComplete(Note("complete"))
                     .OnKill(Note("kill"));
        Step(3);
        t.Kill(c.complete);
        EXPECT_NEAR(x, c.value, 1e-5);
        EXPECT_FALSE(t.IsActive());
        EXPECT_FALSE(t.IsPlaying());
        // Ten frames would carry a living tween past its end, so a kill that did not hold would
        // show.
        Step(10);
        EXPECT_NEAR(x, c.value, 1e-5) << "a killed tween never moves again";
        t.Kill(true);  // no effect any more
        EXPECT_EQ(events, c.events);
    }
}

TEST_F(TweenTest, CompleteJumpsToTheEndFromAnyState) {
    // From the delay: it starts (start value read), ends, calls back in order.
    float x = 2;
    // Two frames use 0.2 s of the 1 s delay, so the tween has not started when Complete is called.
    // Its start event must still come, and before the other two.
    auto t = Tweens::To(Getter(x), Setter(x), 5.0f, 1.0f)
                 .SetDelay(1)
                 .SetLoops(3, LoopType::Yoyo)
                 .OnStart(Note("start"))
                 .OnComplete(Note("complete"))
                 .OnKill(Note("kill"));
    Step(2);
    t.Complete();
    EXPECT_EQ(x, 5.0f) << "an odd number of yoyo loops ends on the end value";
    EXPECT_EQ(events, (Strings{"start@2", "complete@2", "kill@2"}));

    // Paused and kept: completes, stays active, and a second Complete does nothing.
    float y = 0;
    int completions = 0;
    // Without auto-kill the tween stays active at its end, so its handle can still be asked for
    // its state and played again.
    auto kept = Tweens::To(Getter(y), Setter(y), 1.0f, 1.0f).SetAutoKill(false).OnComplete([&] { ++completions; });
    Step(2);
    kept.Pause();
    kept.Complete();
    kept.Complete();
    EXPECT_EQ(y, 1.0f);
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(kept.IsActive());
    EXPECT_TRUE(kept.IsComplete());
    // Complete but kept is not the same as playing: the tween is active and at rest.
    EXPECT_FALSE(kept.IsPlaying());
}

TEST_F(TweenTest, RestartGoesBackToTheCapturedStartWithOrWithoutDelay) {
    float x = 0;
    auto t = Tweens::To(Getter(x), Setter(x), 1.0f, 0.2f)
                 .SetEase(Ease::Linear)
                 .SetDelay(0.2f)
                 .SetAutoKill(false)
                 .OnStart(Note("start"))
                 .OnComplete(Note("complete"));
    // Two frames of delay and two of movement. The delay ends exactly at frame 2, so the start
    // event falls there although the value first moves in frame 3.
    Step(4);
    EXPECT_EQ(x, 1.0f);
    EXPECT_TRUE(t.IsComplete());

    x = 0.6f;  // not read again: the start captured first is kept
    t.Restart();
    EXPECT_EQ(x, 0.0f) << "the start value is shown at once";
    EXPECT_TRUE(t.IsPlaying());
    Step(2);  // the delay again
    EXPECT_EQ(x, 0.0f);
    Step();
    EXPECT_NEAR(x, 0.5f, 1e-5);

    // Passing false skips the delay, so the next frame already moves the value to the half.
    t.Restart(false);
    EXPECT_EQ(x, 0.0f);
    Step();
    EXPECT_NEAR(x, 0.5f, 1e-5) << "no delay this time";
    Step();
    EXPECT_EQ(x, 1.0f);
    // OnStart runs again for each restart. The run that began at frame 6 was cut short by the
    // second restart, so it has no completion.
    EXPECT_EQ(events, (Strings{"start@2", "complete@4", "start@6", "start@8", "complete@9"}));
}

TEST_F(TweenTest, PauseHoldsAndPlayResumes) {
    float x = 0;
    auto t = Tweens::To(Getter(x), Setter(x), 1.0f, 1.0f).SetEase(Ease::Linear);
    Step(3);
    t.Pause();
    EXPECT_FALSE(t.IsPlaying());
    EXPECT_TRUE(t.IsActive());
    // Paused frames add no time: the tween goes on from 0.3 and reaches 0.5 two frames after Play.
    Step(5);
    EXPECT_NEAR(x, 0.3f, 1e-5);
    t.Play();
    Step(2);
    EXPECT_NEAR(x, 0.5f, 1e-5);
    // Elapsed counts the time played, not the ten frames that have passed.
    EXPECT_NEAR(t.Elapsed(), 0.5f, 1e-5);

    // Made paused: it waits, delay included, until played.
    float y = 3;
    auto p = Tweens::To(Getter(y), Setter(y), 0.0f, 0.1f).SetDelay(0.1f);
    p.Pause();
    // Three frames would cover both the delay and the movement if the pause did not hold the delay
    // too.
    Step(3);
    EXPECT_EQ(y, 3.0f);
    p.Play();
    // One frame for the delay and one for the whole 0.1 s tween.
    Step(2);
    EXPECT_EQ(y, 0.0f);
}

TEST_F(TweenTest, RewindAndPlayBackwards) {
    float x = 0;
    int completions = 0;
    auto t = Tweens::To(Getter(x), Setter(x), 1.0f, 0.4f)
                 .SetEase(Ease::Linear)
                 .SetAutoKill(false)
                 .OnComplete([&] { ++completions; });
    t.Pause();
    // PlayForward also wakes a paused tween.
    t.PlayForward();
    Step(4);
    EXPECT_EQ(x, 1.0f);
    // The tween stands at its end, and playing backwards takes it down from there, 0.25 a frame.
    t.PlayBackwards();
    EXPECT_TRUE(t.IsPlaying());
    Step();
    EXPECT_NEAR(x, 0.75f, 1e-5);
    Step(3);
    EXPECT_EQ(x, 0.0f);
    EXPECT_FALSE(t.IsPlaying()) << "back at the start it stops";
    t.PlayForward();
    Step(2);
    EXPECT_NEAR(x, 0.5f, 1e-5);
    // Rewind shows the start value at once and leaves the tween paused, so later frames change
    // nothing.
    t.Rewind();
    EXPECT_EQ(x, 0.0f);
    EXPECT_FALSE(t.IsPlaying());
    Step(2);
    EXPECT_EQ(x, 0.0f);
    // Only the first forward run got to the end. Arriving back at the start does not count as a
    // completion, and the second forward run was rewound half way.
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(t.IsActive());
}

// Frames on demand: a playing tween asks for the next frame; a paused one, or one kept
// at its end for a restart, asks for none, and the call that plays it again asks at once.
TEST_F(TweenTest, OnlyPlayingTweensAskForFrames) {
    auto& loop = FrameLoop::Main();
    float x = 0;
    // Without auto-kill the tween can be played again by each case below.
    auto kept = Tweens::To(Getter(x), Setter(x), 1.0f, 0.2f).SetAutoKill(false);
    EXPECT_TRUE(loop.FrameRequested());
    Step();
    EXPECT_TRUE(loop.FrameRequested()) << "still moving";
    Step();
    EXPECT_TRUE(kept.IsComplete());
    EXPECT_FALSE(loop.FrameRequested()) << "kept at its end";
    Step(3);
    EXPECT_FALSE(loop.FrameRequested());
    struct Case {
        const char* name;
        std::function<void()> setUp, play;
    };
    // The cases share one tween and run in order. Restart leaves it at its end, which
    // PlayBackwards needs; that in turn leaves it at its start, and the last two restart it
    // themselves before pausing.
    const std::vector<Case> cases = {
        {"Restart", [] {}, [&] { kept.Restart(); }},
        {"PlayBackwards", [] {}, [&] { kept.PlayBackwards(); }},
        {"Play after Pause", [&] { kept.Restart(); kept.Pause(); }, [&] { kept.Play(); }},
        {"PlayForward after Pause", [&] { kept.Restart(); kept.Pause(); }, [&] { kept.PlayForward(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.setUp();
        // This frame lets any request made during the set-up lapse, so the check below sees only
        // what a held tween asks for.
        Step();
        EXPECT_FALSE(loop.FrameRequested()) << "held";
        c.play();
        EXPECT_TRUE(loop.FrameRequested());
        // Four frames are more than the 0.2 s that either direction takes.
        Step(4);
        EXPECT_FALSE(loop.FrameRequested()) << "at an end again";
    }
    EXPECT_TRUE(kept.IsActive());
}

TEST_F(TweenTest, FromRelativeAndChangeStartValue) {
    float a = 1;
    // From(0.5) makes 0.5 the start and the value held at the call, 1, the end. The 0.9 passed to
    // To plays no part, so half way is 0.75.
    Tweens::To(Getter(a), Setter(a), 0.9f, 0.2f).SetEase(Ease::Linear).From(0.5f);
    EXPECT_EQ(a, 0.5f) << "From shows its start at once";
    Step();
    EXPECT_NEAR(a, 0.75f, 1e-6);
    Step();
    EXPECT_EQ(a, 1.0f) << "and ends on the value it had";

    float b = 2;
    // Without an argument the value given to To becomes the start, so this runs from 0 back up to
    // 2.
    Tweens::To(Getter(b), Setter(b), 0.0f, 0.2f).SetEase(Ease::Linear).From();
    EXPECT_EQ(b, 0.0f);
    Step(2);
    EXPECT_EQ(b, 2.0f);

    float c = 10;
    // The offset is added to the value read at the start, 20 - 4 = 16. Reading it at creation
    // would have given 6.
    auto rel = Tweens::To(Getter(c), Setter(c), -4.0f, 0.2f).SetEase(Ease::Linear).SetRelative();
    c = 20;  // read when the tween starts
    Step(2);
    EXPECT_EQ(c, 16.0f);
    // Once the tween has started, the end value it reports is absolute and no longer the offset.
    EXPECT_EQ(rel.EndValue(), 16.0f);

    float d = 0;
    auto kept = Tweens::To(Getter(d), Setter(d), 1.0f, 0.2f).SetEase(Ease::Linear).SetAutoKill(false);
    Step(2);
    // The new start replaces the captured one, and Restart shows it: half way from 0.5 to 1 is
    // 0.75.
    kept.ChangeStartValue(0.5f);
    kept.Restart();
    EXPECT_EQ(d, 0.5f);
    Step();
    EXPECT_NEAR(d, 0.75f, 1e-6);
}

TEST_F(TweenTest, ValueTypesBlend) {
    int i = 0;
    Vector2 v2{0, 0};
    Vector3 v3{1, 2, 3};
    Color col = Color::black();
    Quaternion q = Quaternion::identity();
    Tweens::To([&] { return i; }, [&](int v) { i = v; }, 5, 1.0f).SetEase(Ease::Linear);
    Tweens::To([&] { return v2; }, [&](Vector2 v) { v2 = v; }, Vector2{10, -10}, 1.0f).SetEase(Ease::Linear);
    Tweens::To([&] { return v3; }, [&](Vector3 v) { v3 = v; }, Vector3{3, 2, 1}, 1.0f).SetEase(Ease::Linear);
    // The alpha goes from 1 down to 0 while the colour channels rise, so after six frames red is
    // 0.6 and alpha 0.4.
    Tweens::To([&] { return col; }, [&](Color c) { col = c; }, Color::white().WithAlpha(0), 1.0f)
        .SetEase(Ease::Linear);
    Tweens::To([&] { return q; }, [&](Quaternion v) { q = v; }, Quaternion::Euler(0, 0, 90), 1.0f)
        .SetEase(Ease::Linear);
    Step(5);
    EXPECT_EQ(i, 2) << "2.5 rounds half to even";
    // Frame 6 stands at 0.6 of the way, where the integer is exactly 3, and the other checks below
    // use the same fraction.
    Step();
    EXPECT_EQ(i, 3);
    EXPECT_NEAR(v2.x, 6, 1e-5);
    EXPECT_NEAR(v2.y, -6, 1e-5);
    EXPECT_NEAR(v3.x, 2.2f, 1e-5);
    EXPECT_NEAR(v3.z, 1.8f, 1e-5);
    EXPECT_NEAR(col.r, 0.6f, 1e-5);
    EXPECT_NEAR(col.a, 0.4f, 1e-5);
    // 0.6 of the 90 degree turn.
    EXPECT_NEAR(q.EulerAngles().z, 54, 1e-3);
    // At the end the values must equal the targets exactly, the rotation included.
    Step(4);
    EXPECT_EQ(i, 5);
    EXPECT_EQ(col, Color::white().WithAlpha(0));
    EXPECT_EQ(q, Quaternion::Euler(0, 0, 90));
}

TEST_F(TweenTest, TweenMadeDuringAFrameFirstAdvancesNextFrame) {
    float x = 0, y = 0;
    bool made = false;
    // Made in the Update phase of frame 1, before the Tweens phase runs.
    auto id = FrameLoop::Main().Add(FramePhase::Update, [&] {
        // The callback runs each frame but may make only one tween.
        if (made) return;
        made = true;
        Tweens::To(Getter(x), Setter(x), 1.0f, 0.5f).SetEase(Ease::Linear).OnComplete([&] {
            // Made in the Tweens phase itself.
            Tweens::To(Getter(y), Setter(y), 1.0f, 0.5f).SetEase(Ease::Linear);
        });
    });
    // The tween is made before the tweens of this frame are advanced, yet it must not move until
    // the next one.
    Step();
    EXPECT_EQ(x, 0.0f);
    Step();
    EXPECT_NEAR(x, 0.2f, 1e-6);
    // Frame 6 completes the first tween, which makes the second during the same phase. The new
    // tween must wait for frame 7 to advance.
    Step(4);
    EXPECT_EQ(x, 1.0f);
    EXPECT_EQ(y, 0.0f);
    Step();
    EXPECT_NEAR(y, 0.2f, 1e-6);
    // The loop outlives this test and the callback refers to its locals, so the callback has to be
    // removed before they go.
    FrameLoop::Main().Remove(id);
}

TEST_F(TweenTest, TargetsKillRestartAndTellWhetherTweening) {
    // Only the addresses of these two matter: they serve as targets and are never written by the
    // tweens.
    int box = 0, other = 0;
    float a = 0, b = 0, c = 0;
    int completions = 0;
    Tweens::To(Getter(a), Setter(a), 1.0f, 1.0f).SetTarget(&box).OnComplete([&] { ++completions; });
    Tweens::To(Getter(b), Setter(b), 1.0f, 1.0f).SetTarget(&box).OnComplete([&] { ++completions; });
    auto keep = Tweens::To(Getter(c), Setter(c), 1.0f, 1.0f).SetTarget(&other);
    Step(2);
    EXPECT_TRUE(Tweens::IsTweening(&box));
    // Null matches no tween, even while several are running.
    EXPECT_FALSE(Tweens::IsTweening(nullptr));
    // The result is the number of tweens found for the target. Their start values are shown at
    // once, without a frame.
    EXPECT_EQ(Tweens::Restart(&box), 2);
    EXPECT_EQ(a, 0.0f);
    EXPECT_EQ(Tweens::Kill(&box, true), 2);
    EXPECT_EQ(a, 1.0f);
    EXPECT_EQ(b, 1.0f);
    EXPECT_EQ(completions, 2);
    EXPECT_FALSE(Tweens::IsTweening(&box));
    EXPECT_EQ(Tweens::Kill(&box), 0);
    EXPECT_TRUE(keep.IsPlaying());
    // The plain handle made from a typed one refers to the same tween, so the two compare equal;
    // an empty handle equals neither.
    EXPECT_TRUE(Tween(keep) == keep);
    EXPECT_FALSE(Tween() == keep);
    keep.Pause();
    EXPECT_TRUE(Tweens::IsTweening(&other));
    // With true as the second argument only playing tweens count, so the paused one is passed
    // over.
    EXPECT_FALSE(Tweens::IsTweening(&other, true));
}

TEST_F(TweenTest, TweenOfADestroyedTargetNeverTouchesIt) {
    // The flag plays the part of the target's lifetime. The object itself stays valid, so a late
    // write is caught by the setter's check and by the count.
    struct Target {
        bool alive = true;
        float value = 0;
        int writes = 0;
    } target;
    bool called = false;
    bool finished = false;
    auto t = Tweens::To([&] { return target.value; },
                        [&](float v) {
                            EXPECT_TRUE(target.alive) << "written after its destruction";
                            target.value = v;
                            ++target.writes;
                        },
                        1.0f, 1.0f)
                 .SetTarget(&target, [&] { return target.alive; })
                 .OnComplete([&] { called = true; })
                 .OnKill([&] { called = true; });
    // Waiters are told that the tween is over in whatever way it ended, so code waiting on it is
    // not left hanging when the target goes.
    t.CorePtr()->AddFinishWaiter([&] { finished = true; });
    Step(2);
    target.alive = false;
    // The target is found to be gone before anything is written, so the count stays at the two
    // writes of the first two frames.
    Step();
    EXPECT_EQ(target.writes, 2);
    EXPECT_FALSE(t.IsActive());
    EXPECT_FALSE(called) << "no callback runs for a target that is gone";
    EXPECT_TRUE(finished) << "but waiters are released";
    // Calls through a handle to a dead tween do nothing.
    t.Complete();
    t.Restart();
    EXPECT_EQ(target.writes, 2);
}

TEST_F(TweenTest, FailingCallbacksAreLoggedAndFailingSettersKillTheirTween) {
    Engine::LogCapture log;
    float x = 0, y = 0;
    auto loud = Tweens::To(Getter(x), Setter(x), 1.0f, 0.3f).OnUpdate([] { throw std::runtime_error("boom"); });
    auto broken = Tweens::To(Getter(y), [](float) { throw std::runtime_error("setter"); }, 1.0f, 0.3f);
    // Both exceptions are caught inside the step, so one failing tween does not stop the frame or
    // the other tween.
    Step();
    EXPECT_TRUE(log.Contains("boom"));
    EXPECT_TRUE(log.Contains("setter"));
    // A failed callback leaves the tween's value intact and it goes on, while a setter that fails
    // ends its tween.
    EXPECT_TRUE(loud.IsPlaying());
    EXPECT_FALSE(broken.IsActive());
    Step(2);
    EXPECT_EQ(x, 1.0f);
}

TEST_F(TweenTest, ACallbackMayKillItsOwnTween) {
    float x = 0;
    std::size_t seen = 0;
    Tween t = Tweens::To(Getter(x), Setter(x), 1.0f, 1.0f);
    // The closure holds its own tween and a string it reads after the kill.
    t.OnUpdate([t, tag = std::string(40, 'k'), &seen]() mutable {
        // The kill comes while this closure is running. The tween must keep the closure alive
        // until it returns, or the read of `tag` below would touch a destroyed string.
        t.Kill();
        seen = tag.size();
    });
    Step();
    EXPECT_FALSE(t.IsActive());
    EXPECT_EQ(seen, 40u);
    float before = x;
    Step();
    EXPECT_EQ(x, before);
}

TEST_F(TweenTest, PunchSwingsAroundTheStartAndEndsOnIt) {
    struct Case {
        // Scales the swings to the far side of the start. At 0 the value swings to one side only.
        float elasticity;
        float lowest;  // the furthest the value may go below the start
    };
    for (Case c : {Case{1, -1.0f}, Case{0.5f, -0.5f}, Case{0, 0}}) {
        SCOPED_TRACE(c.elasticity);
        SetUp();
        Vector3 p{5, 0, 0};
        auto t = Tweens::Punch([&] { return p; }, [&](const Vector3& v) { p = v; }, Vector3{1, 0, 0}, 1.0f, 4,
                               c.elasticity)
                     .SetEase(Ease::Linear);
        // Path: 0, +1, -0.75e, +0.5, -0.25e, 0 at fifths of the time.
        std::vector<float> seen;
        for (int i = 0; i < 5; ++i) {
            // Two frames are a fifth of the second, so each sample lands on a corner of the path.
            Step(2);
            seen.push_back(p.x - 5);
        }
        EXPECT_NEAR(seen[0], 1.0f, 1e-5);
        // With an elasticity of 0.5 this swing is -0.375, and the one at index 3 is -0.125.
        EXPECT_NEAR(seen[1], -0.75f * c.elasticity, 1e-5);
        EXPECT_NEAR(seen[2], 0.5f, 1e-5);
        EXPECT_NEAR(seen[3], -0.25f * c.elasticity, 1e-5);
        // The last point of the path is the start itself, so it is compared exactly.
        EXPECT_EQ(p, (Vector3{5, 0, 0}));
        EXPECT_FALSE(t.IsActive());
        for (float s : seen) EXPECT_GE(s, c.lowest - 1e-5f);
    }
}

TEST_F(TweenTest, ShakeStaysWithinStrengthFadesAndEndsOnTheStart) {
    Vector3 p{1, 1, 0};
    std::vector<Vector3> seen;
    Tweens::Shake([&] { return p; },
                  [&](const Vector3& v) {
                      p = v;
                      // Records each written value, so the path can be checked after the run.
                      seen.push_back(v);
                  },
                  1.0f, Vector3{2, 3, 0}, 10, 50, true)
        .SetEase(Ease::Linear);
    Step(10);
    // One write per frame. It is an assertion because the checks below index into the list.
    ASSERT_EQ(seen.size(), 10u);
    // Leaves out the last entry, which is the return to the start. Writing the bound as i + 1
    // avoids subtracting from an unsigned size.
    for (std::size_t i = 0; i + 1 < seen.size(); ++i) {
        Vector3 off = seen[i] - Vector3{1, 1, 0};
        EXPECT_LE(std::fabs(off.x), 2.0f + 1e-5f);
        EXPECT_LE(std::fabs(off.y), 3.0f + 1e-5f);
        // A strength of 0 on an axis must keep that axis exactly still.
        EXPECT_EQ(off.z, 0.0f);
    }
    // Offsets shrink: the last swings are smaller than the first ones.
    auto size = [&](std::size_t i) { return (seen[i] - Vector3{1, 1, 0}).Magnitude(); };
    // Entry 8 is the last one before the return, so it shows the most fading. The directions vary,
    // so lengths are compared rather than components.
    EXPECT_LT(size(8), size(0) + 1e-5f);
    EXPECT_EQ(p, (Vector3{1, 1, 0}));
}

}  // namespace
