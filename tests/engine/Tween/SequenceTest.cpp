/*
 * Builds sequences from linear and default-eased float tweens, intervals and callbacks, then
 * advances the main loop in frames of 0.1 s and compares values and logged events. The frame
 * counter goes up before the loop steps, so an event carries the number of the frame that ran it,
 * and events raised between steps carry the last one. Tweens write to local floats by reference,
 * so those floats must outlive the frames stepped. A part handed to a sequence takes its time from
 * that sequence.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TweenFixture.h"
#include "engine/Tween/Tweens.h"

using Engine::Ease;
using Engine::LoopType;
using Engine::Sequence;
using Engine::Tweener;
using Engine::Tweens;
using Strings = std::vector<std::string>;

namespace {

class SequenceTest : public TweenTesting::TweenFixture {
protected:
    // A linear tween of `v` to 1 that logs its start and completion.
    Tweener<float> Part(const std::string& name, float& v, float duration) {
        // The getter and setter hold `v` by reference, so the caller's variable must stay alive
        // while the tween can run.
        return Tweens::To(Getter(v), Setter(v), 1.0f, duration)
            .SetEase(Ease::Linear)
            .OnStart(Note(name + " start"))
            .OnComplete(Note(name + " end"));
    }
};

// Timeline (seconds):  A [0, 0.3]  B [0, 0.2] (joined)  interval to 0.5
//                      cb1 at 0.5  C [0.1, 0.3] (inserted)  D [0.5, 0.6]  cb2 at 0.6
//                      cb0 at 0 (inserted last)
TEST_F(SequenceTest, AppendJoinInsertIntervalAndCallbacksRunAtTheirTimes) {
    float a = 0, b = 0, c = 0, d = 0;
    Sequence s = Tweens::Sequence();
    // Append places a part at the current end, while Join gives it the start of the part appended
    // before. The interval moves the end from 0.3 to 0.5, which is where cb1 and D then go.
    s.Append(Part("A", a, 0.3f))
        .Join(Part("B", b, 0.2f))
        .AppendInterval(0.2f)
        .AppendCallback(Note("cb1"))
        .Insert(0.1f, Part("C", c, 0.2f))
        .Append(Part("D", d, 0.1f))
        .AppendCallback(Note("cb2"))
        .InsertCallback(0, Note("cb0"))
        .OnStart(Note("seq start"))
        .OnComplete(Note("seq end"));
    // 0.3 for A, 0.2 for the interval and 0.1 for D. C ends at 0.3, inside the existing length, so
    // inserting it adds nothing.
    EXPECT_FLOAT_EQ(s.Duration(), 0.6f);

    struct Values {
        float a, b, c, d;
    };
    // One row per frame. C starts exactly at 0.1, so it is still 0 in the first row and half way
    // in the second; D likewise is 0 at 0.5.
    const std::vector<Values> expected = {
        {1 / 3.0f, 0.5f, 0, 0},  // 0.1
        {2 / 3.0f, 1, 0.5f, 0},  // 0.2
        {1, 1, 1, 0},            // 0.3
        {1, 1, 1, 0},            // 0.4
        {1, 1, 1, 0},            // 0.5
        {1, 1, 1, 1},            // 0.6
    };
    for (std::size_t i = 0; i < expected.size(); ++i) {
        Step();
        SCOPED_TRACE("frame " + std::to_string(frame));
        EXPECT_NEAR(a, expected[i].a, 1e-5);
        EXPECT_NEAR(b, expected[i].b, 1e-5);
        EXPECT_NEAR(c, expected[i].c, 1e-5);
        EXPECT_NEAR(d, expected[i].d, 1e-5);
    }
    // Frame 1 covers the times 0 to 0.1 with both ends included, so C already starts in it.
    // Entries at the same time run in the order they were added: cb0 sits at 0 but follows A and
    // B, and cb1 comes before the start of D.
    EXPECT_EQ(events, (Strings{"seq start@1", "A start@1", "B start@1", "cb0@1", "C start@1", "B end@2",
                               "A end@3", "C end@3", "cb1@5", "D start@5", "D end@6", "cb2@6", "seq end@6"}));
    EXPECT_FALSE(s.IsActive());
    // Further frames must not log a fourteenth event.
    Step(3);
    EXPECT_EQ(events.size(), 13u);
}

TEST_F(SequenceTest, ALaterPartStartsFromWhereTheEarlierOneLeftTheValue) {
    float x = 0;
    Sequence s = Tweens::Sequence();
    s.Append(Tweens::To(Getter(x), Setter(x), 1.0f, 0.2f).SetEase(Ease::Linear))
        .Append(Tweens::To(Getter(x), Setter(x), 3.0f, 0.2f).SetEase(Ease::Linear));
    // At 0.3 s the second tween is half way from 1 to 3, which gives 2. Had it read its start when
    // it was built, it would run from 0 and show 1.5.
    Step(3);
    EXPECT_NEAR(x, 2.0f, 1e-5);
    Step();
    EXPECT_EQ(x, 3.0f);
}

TEST_F(SequenceTest, ALargeStepRunsPartsAndCallbacksInTimeOrder) {
    float a = 0, b = 0;
    Sequence s = Tweens::Sequence();
    s.AppendCallback(Note("first"))
        .Append(Part("A", a, 0.1f))
        .AppendCallback(Note("middle"))
        .Append(Part("B", b, 0.1f))
        .AppendCallback(Note("last"));
    Step();  // 0.1 s reaches the end of A and the start of B at once
    // "last" sits at 0.2 and is not reached. B starts at 0.1 with no time left over, so it logs
    // its start but keeps its value of 0.
    EXPECT_EQ(events, (Strings{"first@1", "A start@1", "A end@1", "middle@1", "B start@1"}));
    EXPECT_EQ(a, 1.0f);
    EXPECT_EQ(b, 0.0f);
}

TEST_F(SequenceTest, DelayAndRestartLoopsReplayEveryPart) {
    float a = 0;
    int calls = 0;
    Sequence s = Tweens::Sequence();
    s.Append(Tweens::To(Getter(a), Setter(a), 1.0f, 0.2f).SetEase(Ease::Linear))
        .AppendCallback([&] { ++calls; })
        .SetDelay(0.1f)
        .SetLoops(2, LoopType::Restart)
        .OnComplete(Note("done"));
    std::vector<float> seen;
    // The delay of 0.1 and two loops of 0.2 make 0.5 s, so the fifth frame is the last.
    for (int i = 0; i < 5; ++i) {
        Step();
        seen.push_back(a);
    }
    // Delay 0.1; loop 1 at 0.2 (half), 0.3 (end, callback; loop 2 begins at its start).
    EXPECT_NEAR(seen[0], 0.0f, 1e-5);
    EXPECT_NEAR(seen[1], 0.5f, 1e-5);
    // 0.3 s is both the end of loop 1 and the start of loop 2, and the value shown is that of the
    // new loop.
    EXPECT_NEAR(seen[2], 0.0f, 1e-5);
    EXPECT_NEAR(seen[3], 0.5f, 1e-5);
    // No loop follows the last one, so here the end value stays.
    EXPECT_EQ(seen[4], 1.0f);
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(events, (Strings{"done@5"}));
}

TEST_F(SequenceTest, YoyoLoopsPlayThePartsBackwards) {
    float a = 0;
    Sequence s = Tweens::Sequence();
    s.Append(Tweens::To(Getter(a), Setter(a), 1.0f, 0.2f).SetEase(Ease::Linear))
        .InsertCallback(0.1f, Note("mid"))
        .SetLoops(2, LoopType::Yoyo);
    std::vector<float> seen;
    for (int i = 0; i < 4; ++i) {
        Step();
        seen.push_back(a);
    }
    EXPECT_NEAR(seen[0], 0.5f, 1e-5);
    EXPECT_EQ(seen[1], 1.0f);
    // The second pass runs from 0.2 back to 0, so frame 3 stands at 0.1 again and meets the
    // callback a second time.
    EXPECT_NEAR(seen[2], 0.5f, 1e-5);
    EXPECT_EQ(seen[3], 0.0f);
    EXPECT_EQ(events, (Strings{"mid@1", "mid@3"})) << "a callback runs once per pass";
    EXPECT_FALSE(s.IsActive());
}

TEST_F(SequenceTest, CompleteKillAndNestedControls) {
    float a = 0, b = 0;
    auto partA = Part("A", a, 0.5f);
    Sequence s = Tweens::Sequence();
    s.Append(partA).Append(Part("B", b, 0.5f)).AppendCallback(Note("cb")).OnKill(Note("seq kill"));
    Step(2);
    // `partA` still refers to the tween after Append, but neither call may move or end it: 0.2 s
    // of 0.5 s leaves it at 0.4.
    partA.Kill();
    partA.Complete();
    EXPECT_TRUE(partA.IsActive()) << "a nested tween obeys only its sequence";
    EXPECT_NEAR(a, 0.4f, 1e-5);
    s.Complete();
    EXPECT_EQ(a, 1.0f);
    EXPECT_EQ(b, 1.0f);
    // Complete plays the rest in time order within the call. No frame passes, so these events all
    // carry frame 2.
    EXPECT_EQ(events, (Strings{"A start@1", "A end@2", "B start@2", "B end@2", "cb@2", "seq kill@2"}));
    EXPECT_FALSE(partA.IsActive()) << "killing the sequence kills its parts";

    // Kill without completing: the parts stop where they are.
    events.clear();
    // The frame counter carries on from 2, which is why C starts at frame 3.
    float c = 0;
    Sequence t = Tweens::Sequence();
    t.Append(Part("C", c, 1.0f)).AppendCallback(Note("never"));
    Step(3);
    t.Kill();
    // Ten frames would take C to its end if it were still running.
    Step(10);
    EXPECT_NEAR(c, 0.3f, 1e-5);
    EXPECT_EQ(events, (Strings{"C start@3"}));
}

TEST_F(SequenceTest, APartsCallbackMayKillTheSequence) {
    float a = 0, b = 0;
    Sequence s = Tweens::Sequence();
    // The closure keeps its own copy of the handle, which refers to the same sequence as `s`. The
    // kill arrives while the sequence is playing its parts, and B must not move after it.
    s.Append(Tweens::To(Getter(a), Setter(a), 1.0f, 0.1f).OnComplete([s]() mutable { s.Kill(); }))
        .Append(Tweens::To(Getter(b), Setter(b), 1.0f, 0.1f))
        .AppendCallback(Note("never"))
        .OnKill(Note("killed"));
    Step(3);
    EXPECT_EQ(a, 1.0f);
    EXPECT_EQ(b, 0.0f);
    EXPECT_EQ(events, (Strings{"killed@1"}));
}

TEST_F(SequenceTest, PartsCannotBeAddedOnceItRunsOrTwice) {
    float a = 0, b = 0;
    auto shared = Tweens::To(Getter(a), Setter(a), 1.0f, 0.2f);
    Sequence first = Tweens::Sequence();
    Sequence second = Tweens::Sequence();
    first.Append(shared);
    second.Append(shared);  // already nested: ignored
    EXPECT_FLOAT_EQ(second.Duration(), 0.0f);
    Step();
    // Had this part been accepted, the length would be 5.2 and the sequence would still be active
    // after the second frame.
    first.Append(Tweens::To(Getter(b), Setter(b), 1.0f, 5.0f));  // started: ignored
    EXPECT_FLOAT_EQ(first.Duration(), 0.2f);
    Step();
    EXPECT_FALSE(first.IsActive());
}

}  // namespace
