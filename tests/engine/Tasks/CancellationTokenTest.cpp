/*
 * Checks how a cancellation source, its tokens and the registrations made on them behave, without
 * stepping any frames. Callbacks go in through a token's Register, run inside Cancel, and stay
 * registered only while the returned registration object lives. The cases also cover the edges: a
 * source already cancelled, the None token, a callback that throws, a registration that outlives
 * its source, and a copied source.
 */
#include "TaskFixture.h"

namespace EngineTests {
namespace {

using Engine::CancellationToken;
using Engine::CancellationTokenSource;
using Engine::OperationCanceledException;

TEST(CancellationTokenTest, CallbacksRunOnceInRegistrationOrderInsideCancel) {
    CancellationTokenSource cts;
    std::vector<int> calls;
    // The handles are kept in variables because a registration that is destroyed takes its
    // callback with it; a discarded one would be gone before Cancel().
    auto r1 = cts.Token().Register([&] { calls.push_back(1); });
    auto r2 = cts.Token().Register([&] { calls.push_back(2); });
    auto r3 = cts.Token().Register([&] { calls.push_back(3); });
    r2.Dispose();
    EXPECT_FALSE(cts.Token().IsCancellationRequested());
    cts.Cancel();
    cts.Cancel();
    EXPECT_EQ(calls, (std::vector<int>{1, 3}));
    EXPECT_TRUE(cts.Token().IsCancellationRequested());
    EXPECT_THROW(cts.Token().ThrowIfCancellationRequested(), OperationCanceledException);
}

TEST(CancellationTokenTest, RegistrationEndsWithItsScope) {
    CancellationTokenSource cts;
    int calls = 0;
    { auto reg = cts.Token().Register([&] { ++calls; }); }
    cts.Cancel();
    EXPECT_EQ(calls, 0);
}

TEST(CancellationTokenTest, RegisteringOnACancelledTokenRunsAtOnce) {
    CancellationTokenSource cts;
    cts.Cancel();
    int calls = 0;
    auto reg = cts.Token().Register([&] { ++calls; });
    EXPECT_EQ(calls, 1);
}

TEST(CancellationTokenTest, NoneIsNeverCancelled) {
    CancellationToken none = CancellationToken::None();
    EXPECT_FALSE(none.CanBeCanceled());
    EXPECT_FALSE(none.IsCancellationRequested());
    EXPECT_NO_THROW(none.ThrowIfCancellationRequested());
    int calls = 0;
    auto reg = none.Register([&] { ++calls; });
    EXPECT_EQ(calls, 0);
}

TEST(CancellationTokenTest, ThrowingCallbackIsLoggedAndTheOthersStillRun) {
    Engine::LogCapture capture;
    CancellationTokenSource cts;
    int calls = 0;
    // The throwing callback is registered first, so the count of 1 shows that its exception did
    // not keep the later one from running.
    auto a = cts.Token().Register([] { throw std::runtime_error("callback failed"); });
    auto b = cts.Token().Register([&] { ++calls; });
    cts.Cancel();
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(capture.Contains("callback failed"));
}

TEST(CancellationTokenTest, RegistrationMayOutliveItsSource) {
    Engine::CancellationTokenRegistration reg;
    {
        CancellationTokenSource cts;
        reg = cts.Token().Register([] {});
    }
    reg.Dispose();  // the source is gone: nothing to do, and no crash
    SUCCEED();
}

TEST(CancellationTokenTest, CopiesOfASourceShareIt) {
    CancellationTokenSource a;
    CancellationTokenSource b = a;
    b.Cancel();
    EXPECT_TRUE(a.IsCancellationRequested());
}

}  // namespace
}  // namespace EngineTests
