/*
 * Checks the task type itself: when a coroutine's body runs, how its result, exception or
 * cancellation reaches its awaiters, and what becomes of a failure nobody reads. A body runs at
 * the call up to its first suspension. Completing the awaited source on the main thread resumes it
 * inside the completing call, while completion from another thread waits for a frame step.
 * Failures left unread end in the fixture's handler, whose list Unhandled is compared with what
 * should have been reported.
 */
#include "TaskFixture.h"

#include <atomic>
#include <chrono>
#include <thread>

namespace EngineTests {
namespace {

using Engine::OperationCanceledException;
using Engine::Task;
using Engine::TaskCompletionSource;
using Engine::TaskStatus;

// Counts live instances: a coroutine local of this type shows whether its frame
// was destroyed.
struct Tracker {
    static inline int Alive = 0;
    Tracker() { ++Alive; }
    Tracker(const Tracker&) = delete;
    ~Tracker() { --Alive; }
};

class TaskTest : public TaskFixture {};

Task<int> Immediate(int v) { co_return v * 2; }

TEST_F(TaskTest, TaskThatNeverSuspendsIsCompleteWhenTheCallReturns) {
    Task<int> t = Immediate(21);
    ASSERT_TRUE(t.IsCompleted());
    EXPECT_TRUE(t.IsCompletedSuccessfully());
    EXPECT_EQ(t.Result(), 42);
}

Task<void> RunsUntilFirstSuspension(std::vector<std::string>& log, Task<int> wait) {
    log.push_back("start");
    int v = co_await wait;
    log.push_back("resumed " + std::to_string(v));
}

TEST_F(TaskTest, RunsSynchronouslyUntilFirstSuspensionThenResumesInsideTheCompletion) {
    std::vector<std::string> log;
    TaskCompletionSource<int> tcs;
    Task<void> t = RunsUntilFirstSuspension(log, tcs.Task());
    EXPECT_EQ(log, std::vector<std::string>{"start"});
    EXPECT_FALSE(t.IsCompleted());
    EXPECT_THROW(t.Result(), std::logic_error);

    // The coroutine resumes inside TrySetResult, on this stack: the second log entry is there when
    // the call returns, with no step of the frame loop.
    EXPECT_TRUE(tcs.TrySetResult(7));
    EXPECT_EQ(log, (std::vector<std::string>{"start", "resumed 7"}));
    EXPECT_TRUE(t.IsCompletedSuccessfully());
    EXPECT_FALSE(tcs.TrySetResult(8));
}

Task<void> AwaitAndRecord(Task<void> t, std::vector<int>& order, int id) {
    co_await t;
    order.push_back(id);
}

TEST_F(TaskTest, EveryAwaiterOfOneTaskResumesInTheOrderItBeganToAwait) {
    TaskCompletionSource<> tcs;
    std::vector<int> order;
    auto a = AwaitAndRecord(tcs.Task(), order, 1);
    auto b = AwaitAndRecord(tcs.Task(), order, 2);
    auto c = AwaitAndRecord(tcs.Task(), order, 3);
    tcs.TrySetResult();
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
}

// Exceptions through nested awaits.
enum class Failure { None, Runtime, Canceled };

// suspendFirst chooses between two paths: without it the body ends before its caller gets the
// task, with it the outcome arrives a frame later, after the callers have suspended.
Task<int> Inner(Failure failure, bool suspendFirst) {
    if (suspendFirst) co_await Engine::NextFrame();
    if (failure == Failure::Runtime) throw std::runtime_error("inner failed");
    if (failure == Failure::Canceled) throw OperationCanceledException();
    co_return 5;
}

// Has no handler: a failure of Inner leaves through co_await and ends this task the same way. On
// success 5 becomes 6.
Task<int> Middle(Failure failure, bool suspendFirst) {
    int v = co_await Inner(failure, suspendFirst);
    co_return v + 1;
}

Task<std::string> Outer(Failure failure, bool suspendFirst) {
    try {
        int v = co_await Middle(failure, suspendFirst);
        co_return "value " + std::to_string(v);
    } catch (const OperationCanceledException&) {
        co_return std::string("canceled");
    } catch (const std::runtime_error& e) {
        co_return std::string("caught ") + e.what();
    }
}

TEST_F(TaskTest, ExceptionsTravelThroughNestedAwaits) {
    struct Case {
        Failure Kind;
        bool SuspendFirst;
        std::string Expected;
        TaskStatus MiddleStatus;
    } cases[] = {
        {Failure::None, false, "value 6", TaskStatus::Succeeded},
        {Failure::None, true, "value 6", TaskStatus::Succeeded},
        {Failure::Runtime, false, "caught inner failed", TaskStatus::Faulted},
        {Failure::Runtime, true, "caught inner failed", TaskStatus::Faulted},
        {Failure::Canceled, false, "canceled", TaskStatus::Canceled},
        {Failure::Canceled, true, "canceled", TaskStatus::Canceled},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Expected + (c.SuspendFirst ? " after a frame" : " at once"));
        // A second, separate chain: Outer starts its own Middle and catches its failure, so the
        // status in between is read from this one.
        Task<int> middle = Middle(c.Kind, c.SuspendFirst);
        Task<std::string> outer = Outer(c.Kind, c.SuspendFirst);
        if (c.SuspendFirst) {
            EXPECT_FALSE(outer.IsCompleted());
            Step();
        }
        ASSERT_TRUE(outer.IsCompleted());
        EXPECT_EQ(outer.Result(), c.Expected);
        EXPECT_EQ(middle.Status(), c.MiddleStatus);
        middle.Exception();  // read, so it is not reported
    }
    EXPECT_TRUE(Unhandled.empty());
}

// What reaches the global handler.
Task<void> FailLater(std::string message) {
    // message is a copy kept in the coroutine frame; a reference to the caller's temporary would
    // dangle once the body is suspended.
    co_await Engine::NextFrame();
    throw std::runtime_error(message);
}
Task<void> FailNow(std::string message) {
    throw std::runtime_error(message);
    // Never reached, but it makes the function a coroutine: the exception is stored in the task
    // instead of leaving the call.
    co_return;
}
Task<void> CancelLater() {
    co_await Engine::NextFrame();
    throw OperationCanceledException();
}
Task<void> Swallow(Task<void> t) {
    try {
        co_await t;
    } catch (const std::exception&) {
    }
}

TEST_F(TaskTest, FailureOfADetachedTaskReachesTheHandlerOnlyOnce) {
    struct Case {
        std::string Name;
        std::function<void()> Start;
        std::vector<std::string> Expected;
    } cases[] = {
        {"forgotten, fails later", [] { FailLater("a").Forget(); }, {"a"}},
        {"forgotten, failed already", [] { FailNow("b").Forget(); }, {"b"}},
        {"dropped without Forget", [] { (void)FailLater("c"); }, {"c"}},
        {"forgotten, cancelled", [] { CancelLater().Forget(); }, {}},
        {"awaited by a detached task", [] { Swallow(FailLater("d")).Forget(); }, {}},
        {"handle kept and its failure read",
         [] {
             static Task<void> kept;
             kept = FailLater("e");
             Engine::FrameLoop::Main().Step(0.1);
             (void)kept.Exception();
             // The static would hold the task until the program ends; assigning an empty one
             // releases it here, after the failure was read, so nothing may be reported.
             kept = Task<void>();
         },
         {}},
        {"handle kept, released unread after failing",
         [] {
             Task<void> kept = FailLater("f");
             // The failure happens while the handle is still held; its release at the end of the
             // lambda, unread, is what reports it.
             Engine::FrameLoop::Main().Step(0.1);
         },
         {"f"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        Unhandled.clear();
        c.Start();
        // The failures have happened by the end of the first step; the second gives a repeated
        // report the chance to show.
        Step(2);
        EXPECT_EQ(Unhandled, c.Expected);
    }
}

TEST_F(TaskTest, DefaultHandlerLogsTheException) {
    Engine::Tasks::SetUnhandledExceptionHandler(nullptr);
    Engine::LogCapture capture;
    FailNow("logged by default").Forget();
    EXPECT_TRUE(capture.Contains("logged by default"));
}

TEST_F(TaskTest, CompletionSourceSetFromACallback) {
    // A button-like event whose handler completes the source.
    std::vector<std::function<void(bool)>> onClick;
    TaskCompletionSource<bool> tcs;
    // The handler holds its own copy of the source. Copies complete the same task, so the awaiting
    // flow resumes inside f(true).
    onClick.push_back([tcs](bool yes) mutable { tcs.TrySetResult(yes); });
    std::optional<bool> answer;
    auto flow = Engine::Tasks::Run([&]() -> Task<void> { answer = co_await tcs.Task(); });
    EXPECT_FALSE(answer);
    for (auto& f : onClick) f(true);
    ASSERT_TRUE(answer);
    EXPECT_TRUE(*answer);
    for (auto& f : onClick) f(false);  // a second answer changes nothing
    EXPECT_TRUE(*answer);
}

TEST_F(TaskTest, CompletionSourceOutcomes) {
    TaskCompletionSource<int> failed, canceled;
    Task<int> f = failed.Task();
    Task<int> c = canceled.Task();
    EXPECT_TRUE(failed.TrySetException(std::runtime_error("no")));
    EXPECT_TRUE(canceled.TrySetCanceled());
    EXPECT_FALSE(failed.TrySetResult(1));
    EXPECT_TRUE(f.IsFaulted());
    EXPECT_THROW(f.Result(), std::runtime_error);
    EXPECT_TRUE(c.IsCanceled());
    EXPECT_THROW(c.Result(), OperationCanceledException);
    // An OperationCanceledException given as the exception cancels.
    TaskCompletionSource<> viaException;
    viaException.TrySetException(OperationCanceledException());
    EXPECT_TRUE(viaException.Task().IsCanceled());
}

Task<void> HoldTrackerAndAwait(Task<void> t) {
    Tracker tracker;
    co_await t;
}

TEST_F(TaskTest, DroppedCompletionSourceDestroysTheFramesAwaitingIt) {
    Task<void> outer;
    {
        TaskCompletionSource<> tcs;
        // The inner call awaits the source, the outer one awaits the inner task: two suspended
        // frames with one tracker each.
        outer = HoldTrackerAndAwait(HoldTrackerAndAwait(tcs.Task()));
        EXPECT_EQ(Tracker::Alive, 2);
    }
    // With the source gone nothing can complete its task any more, so both frames are destroyed
    // rather than left suspended, and the outer handle reads as cancelled with nothing reported.
    EXPECT_EQ(Tracker::Alive, 0);
    EXPECT_TRUE(outer.IsCanceled());
    EXPECT_TRUE(Unhandled.empty());
}

TEST_F(TaskTest, EmptyTaskCannotBeAwaited) {
    Task<void> empty;
    EXPECT_FALSE(empty.IsValid());
    auto t = Engine::Tasks::Run([&]() -> Task<void> { co_await empty; });
    EXPECT_TRUE(t.IsFaulted());
    EXPECT_THROW(t.Result(), std::logic_error);
}

TEST_F(TaskTest, RunKeepsTheLambdaAndItsCapturesAliveAcrossSuspension) {
    std::string seen;
    {
        std::string text = "captured";
        // A lambda coroutine reads its captures from the closure object, not from its own frame.
        // The closure here is a temporary that dies at the end of the statement, so Run has to
        // keep one alive until the body has finished; otherwise text would be read after its
        // destruction.
        Engine::Tasks::Run([text, &seen]() -> Task<void> {
            co_await Engine::NextFrame();
            seen = text;
        }).Forget();
    }
    Step();
    EXPECT_EQ(seen, "captured");
}

TEST_F(TaskTest, CompletionFromAnotherThreadResumesOnTheMainLoop) {
    TaskCompletionSource<int> tcs;
    std::atomic<bool> resumedOnMain{false};
    std::optional<int> got;
    auto flow = Engine::Tasks::Run([&]() -> Task<void> {
        got = co_await tcs.Task();
        resumedOnMain = Engine::Tasks::IsMainThread();
    });
    // join() makes sure the result is set before the next check, so an empty got shows that the
    // coroutine was not resumed on the worker.
    std::thread([tcs]() mutable { EXPECT_TRUE(tcs.TrySetResult(9)); }).join();
    EXPECT_FALSE(got);  // not until the next Tasks phase
    Step();
    ASSERT_TRUE(got);
    EXPECT_EQ(*got, 9);
    EXPECT_TRUE(resumedOnMain);
}

TEST_F(TaskTest, RunOnThreadPoolGivesItsResultOrFailureOnTheMainLoop) {
    Task<int> ok = Engine::RunOnThreadPool([] { return 40 + 2; });
    Task<int> bad = Engine::RunOnThreadPool([]() -> int { throw std::runtime_error("worker failed"); });
    // The outcomes of the workers reach the main loop through its frames, so the wait has to step
    // as well as sleep. 500 rounds of at least 2 ms allow a second or more before the asserts
    // below fail.
    for (int i = 0; i < 500 && !(ok.IsCompleted() && bad.IsCompleted()); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        Step();
    }
    ASSERT_TRUE(ok.IsCompleted());
    EXPECT_EQ(ok.Result(), 42);
    ASSERT_TRUE(bad.IsFaulted());
    EXPECT_THROW(bad.Result(), std::runtime_error);
}

}  // namespace
}  // namespace EngineTests
