/*
 * Awaits tweens from coroutines and checks when each await resumes: on completion, on a kill, or
 * at once when there is nothing to wait for. Awaits must be set up before the frames that finish
 * the tween. The coroutine then resumes inside Step or Kill and logs the frame and whether the
 * tween is still active.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TweenFixture.h"
#include "engine/Tasks/Task.h"
#include "engine/Tween/Sequence.h"
#include "engine/Tween/TweenTask.h"
#include "engine/Tween/Tweens.h"

using namespace Engine;

namespace {

class TweenTaskTest : public TweenTesting::TweenFixture {
protected:
    // Awaits the tween and notes when the await resumes.
    Task<void> Await(Tween t, std::string name) {
        // The handle and the name are taken by value, so the coroutine keeps its own copies across
        // the suspension.
        co_await AwaitCompletion(t);
        events.push_back(name + "@" + std::to_string(frame) + (t.IsActive() ? " active" : " dead"));
    }
};

TEST_F(TweenTaskTest, CompletesWhenTheTweenCompletesOrIsKilled) {
    float x = 0, y = 0;
    auto a = Tweens::To(Getter(x), Setter(x), 1.0f, 0.3f).OnComplete(Note("a complete"));
    auto b = Tweens::To(Getter(y), Setter(y), 1.0f, 1.0f);
    Task<void> ta = Await(a, "a");
    Task<void> tb = Await(b, "b");
    EXPECT_FALSE(ta.IsCompleted());
    Step(3);
    EXPECT_TRUE(ta.IsCompletedSuccessfully());
    EXPECT_FALSE(tb.IsCompleted());
    Step();
    // No frame follows the kill, so the waiting coroutine has to resume within this call.
    b.Kill();
    EXPECT_TRUE(tb.IsCompletedSuccessfully());
    // The tween's own callback runs before the awaiter, and the tween is already dead when the
    // awaiter looks.
    EXPECT_EQ(events, (std::vector<std::string>{"a complete@3", "a@3 dead", "b@4 dead"}));
}

TEST_F(TweenTaskTest, FinishedOrEmptyTweensAndNestedParts) {
    EXPECT_TRUE(AwaitCompletion(Tween()).IsCompletedSuccessfully());

    float x = 0;
    auto kept = Tweens::To(Getter(x), Setter(x), 1.0f, 0.1f).SetAutoKill(false);
    Step();
    EXPECT_TRUE(kept.IsComplete());
    EXPECT_TRUE(AwaitCompletion(kept).IsCompletedSuccessfully()) << "complete and kept";
    // Restarting makes the tween unfinished again, so a new await has to wait for the next end.
    kept.Restart();
    Task<void> again = Await(kept, "kept");
    Step();
    EXPECT_TRUE(again.IsCompleted());

    // A part of a sequence completes when the sequence plays it to its end.
    float a = 0, b = 0;
    auto first = Tweens::To(Getter(a), Setter(a), 1.0f, 0.2f);
    Sequence s = Tweens::Sequence();
    s.Append(first).Append(Tweens::To(Getter(b), Setter(b), 1.0f, 0.2f));
    Task<void> part = Await(first, "part");
    Task<void> whole = Await(s, "seq");
    Step(2);
    EXPECT_TRUE(part.IsCompleted());
    EXPECT_FALSE(whole.IsCompleted());
    Step(2);
    EXPECT_TRUE(whole.IsCompleted());
    // The part ends at frame 4 but stays active because its sequence is still playing. The
    // sequence itself is killed on completion, so it reads as dead.
    EXPECT_EQ(events, (std::vector<std::string>{"kept@2 active", "part@4 active", "seq@6 dead"}));
}

}  // namespace
