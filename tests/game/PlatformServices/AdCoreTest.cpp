// The rewarded advert core: the questions of AdsUtils, the load queue and its lock, the
// player with its bus events, and the play time.
#include <gtest/gtest.h>

#include <stdexcept>

#include "Ads/AdAutoLoadLock.h"
#include "Ads/AdEventBus.h"
#include "Ads/AdEventLogger.h"
#include "Ads/AdGlobalState.h"
#include "Ads/AdLoadQueue.h"
#include "Ads/AdPlayer.h"
#include "Ads/AdsUtils.h"
#include "Core/Exceptions.h"
#include "engine/Core/FrameLoop.h"
#include "engine/Core/Log.h"
#include "engine/Core/WallClock.h"
#include "engine/Tasks/Tasks.h"

using namespace Ads;

namespace {

// Exercises the advert core with a hand-driven source, so that loads and plays advance exactly
// when a test completes their task or steps a frame. Reserved sources pass through the load queue
// one after another while the auto-load lock is free. The player takes that lock, awaits the begin
// event, shows the advert, records the play time and sends the end event. The queue, the lock, the
// bus and the player are reached through static functions and share state, so subscriptions are
// removed again before a test returns.
void Frame(int n = 1) { Engine::FrameLoop::Main().StepFrames(n, 1.0 / 60); }

// A source whose loads and plays the test completes by hand.
class FakeProvider final : public IAdProvider {
public:
    // The return type is written with its namespace because the method carries the name of the
    // type. In the body, the lookup of a name before :: ignores functions, so the short form works
    // there.
    Ads::AdType AdType() const override { return AdType::RewardedVideo; }
    AdProviderState State() const override { return StateValue; }
    bool IsLoadedAdValid() const override { return Valid; }
    int ConsecutiveLoadFailCount() const override { return Fails; }
    // A coroutine, so an exception thrown in its body goes to the coroutine's promise and not
    // straight out of the call. Internal_PlayAsync is a plain function and throws directly at its
    // caller, which lets the tests cover both ways of failing.
    Engine::Task<bool> LoadAsync() override {
        // Counted before the possible throw, so a load that breaks still shows up as one attempt.
        ++Loads;
        if (ThrowOnLoad) throw std::runtime_error("load broke");
        StateValue = AdProviderState::Loading;
        // A fresh completion source per load, because a completed one cannot be waited on again. A
        // test must therefore set the result after the load has started; a result set earlier
        // would belong to the replaced source.
        LoadTcs = Engine::TaskCompletionSource<bool>();
        const bool ok = co_await LoadTcs.Task();
        // State and validity change after the awaited result arrives, so the source stays in
        // Loading for as long as the test holds the result back.
        StateValue = ok ? AdProviderState::LoadedAnyway : AdProviderState::Empty;
        Valid = ok;
        co_return ok;
    }
    Engine::Task<PlayAdResult> Internal_PlayAsync() override {
        ++Plays;
        if (ThrowOnPlay) throw std::runtime_error("play broke");
        // The advert is used up when the play starts, not when it ends. Valid keeps its value, but
        // in the Empty state that is not enough to play again, which the test of a second play
        // relies on.
        StateValue = AdProviderState::Empty;
        PlayTcs = Engine::TaskCompletionSource<PlayAdResult>();
        return PlayTcs.Task();
    }
    std::string ToString() const override { return "Fake"; }
    // Puts the source straight into the playable state without a load, so the Loads counter stays
    // untouched.
    void Loaded() {
        StateValue = AdProviderState::LoadedAnyway;
        Valid = true;
    }

    AdProviderState StateValue = AdProviderState::Empty;
    bool Valid = false;
    int Fails = 0;
    int Loads = 0, Plays = 0;
    bool ThrowOnLoad = false, ThrowOnPlay = false;
    Engine::TaskCompletionSource<bool> LoadTcs;
    Engine::TaskCompletionSource<PlayAdResult> PlayTcs;
};

// Reports a state that none of the named values covers, to reach the branch of AdsUtils that
// throws. Its other answers are harmless constants.
class BadStateProvider final : public IAdProvider {
public:
    Ads::AdType AdType() const override { return AdType::RewardedVideo; }
    AdProviderState State() const override { return static_cast<AdProviderState>(7); }
    bool IsLoadedAdValid() const override { return true; }
    int ConsecutiveLoadFailCount() const override { return 0; }
    Engine::Task<bool> LoadAsync() override { return Engine::Tasks::FromResult(false); }
    Engine::Task<PlayAdResult> Internal_PlayAsync() override { return Engine::Tasks::FromResult(PlayAdResult::Failed); }
    std::string ToString() const override { return "Bad"; }
};

TEST(AdsUtils, AnswersFromTheStateAndTheLoadedAdvert) {
    struct Case {
        AdProviderState State;
        bool Valid;
        bool LoadRequired, CanPlay;
    };
    // Validity counts in the LoadedAnyway state alone: an expired advert there needs a load and
    // cannot play. An empty source needs a load whatever the flag says, and a loading one neither
    // needs another load nor can play.
    const Case cases[] = {
        {AdProviderState::Empty, false, true, false},
        {AdProviderState::Empty, true, true, false},
        {AdProviderState::Loading, true, false, false},
        {AdProviderState::LoadedAnyway, true, false, true},
        {AdProviderState::LoadedAnyway, false, true, false},
    };
    for (const auto& c : cases) {
        FakeProvider p;
        p.StateValue = c.State;
        p.Valid = c.Valid;
        SCOPED_TRACE(std::string(ToString(c.State)) + (c.Valid ? " valid" : " expired"));
        EXPECT_EQ(AdsUtils::IsLoadRequired(p), c.LoadRequired);
        EXPECT_EQ(AdsUtils::CanPlay(p), c.CanPlay);
        EXPECT_EQ(AdsUtils::CannotPlay(p), !c.CanPlay);
    }
    EXPECT_TRUE(AdsUtils::IsLoading(AdProviderState::Loading));
    EXPECT_TRUE(AdsUtils::IsRewarded(FakeProvider{}));
    BadStateProvider bad;
    EXPECT_THROW(AdsUtils::IsLoadRequired(bad), Core::ArgumentOutOfRangeException);
    EXPECT_THROW(AdEventLogger::GetPrefix(static_cast<AdType>(3)), Core::ArgumentOutOfRangeException);
    EXPECT_EQ(AdEventLogger::GetPrefix(AdType::RewardedVideo), "Ad_V_");
}

TEST(AdAutoLoadLock, IsOneBitThatComplainsAboutDoubleLocksAndUnlocks) {
    Engine::LogCapture log;
    {
        // The scope has to be a named variable. A temporary would be destroyed at the end of the
        // statement and release the lock before the checks.
        auto scope = AdAutoLoadLock::Scope();
        EXPECT_TRUE(AdAutoLoadLock::IsLocked());
        // The second lock is logged and changes nothing, so the end of the scope, a single unlock,
        // frees it. With a counter the lock would still be held after the block.
        AdAutoLoadLock::Lock();
        EXPECT_TRUE(log.Contains("이미 락 되어있는 상태입니다."));
    }
    EXPECT_FALSE(AdAutoLoadLock::IsLocked()) << "one unlock ends it: a flag, not a counter";
    AdAutoLoadLock::Unlock();
    EXPECT_TRUE(log.Contains("이미 언락 되어있는 상태입니다."));
    EXPECT_FALSE(AdAutoLoadLock::IsLocked());
}

TEST(AdLoadQueue, LoadsOneAtATimeInOrderAndQueuesASourceOnce) {
    auto a = std::make_shared<FakeProvider>();
    auto b = std::make_shared<FakeProvider>();
    // The same source reserved twice takes one place, so three calls give a count of 2. The
    // description lists the waiting sources line by line.
    AdLoadQueue::ReserveIfNecessary(a);
    AdLoadQueue::ReserveIfNecessary(a);
    AdLoadQueue::ReserveIfNecessary(b);
    EXPECT_EQ(AdLoadQueue::Count(), 2);
    EXPECT_EQ(AdLoadQueue::Describe(), "예약된 항목수: 2\nFake\nFake");
    EXPECT_EQ(a->Loads, 0) << "the loop waits one frame first";
    Frame();
    EXPECT_EQ(a->Loads, 1);
    EXPECT_EQ(b->Loads, 0) << "one load at a time";
    AdLoadQueue::ReserveIfNecessary(a);  // Loading: nothing to reserve
    // The source being loaded still counts as an entry, so the number stays 2 until its load has
    // ended.
    EXPECT_EQ(AdLoadQueue::Count(), 2);
    // Completing the task resumes the queue's loop inside this call, which is why the load of b is
    // visible without another frame.
    a->LoadTcs.TrySetResult(false);  // a failed load is forgotten, not retried
    EXPECT_EQ(b->Loads, 1);
    b->LoadTcs.TrySetResult(true);
    EXPECT_EQ(AdLoadQueue::Count(), 0);
    EXPECT_FALSE(AdLoadQueue::IsLoopRunning());
    EXPECT_EQ(a->Loads, 1);
    // A source that no longer needs a load when its turn comes is skipped.
    auto c = std::make_shared<FakeProvider>();
    AdLoadQueue::ReserveIfNecessary(c);
    // The source was empty when it was reserved and is loaded before its turn. The queue therefore
    // has to ask again when the turn comes, or it would start a load that nobody needs.
    c->Loaded();
    Frame(2);
    EXPECT_EQ(c->Loads, 0);
    EXPECT_EQ(AdLoadQueue::Count(), 0);
}

TEST(AdLoadQueue, WaitsWhileAnAdvertPlaysAndLogsAFailingLoad) {
    Engine::LogCapture log;
    auto a = std::make_shared<FakeProvider>();
    a->ThrowOnLoad = true;
    {
        auto lock = AdAutoLoadLock::Scope();
        AdLoadQueue::ReserveIfNecessary(a);
        // Five frames are more than the single frame the loop waits on its own, so the held lock
        // is what keeps the load back. One frame after the release it starts.
        Frame(5);
        EXPECT_EQ(a->Loads, 0) << "no load while the lock is held";
    }
    Frame();
    EXPECT_EQ(a->Loads, 1);
    EXPECT_TRUE(log.Contains("광고로드 도중에 처리되지 않은 예외가 발생했습니다: Fake"));
    EXPECT_TRUE(log.Contains("load broke"));
    // The exception must not stay in the way: the failed source leaves the queue and the loop
    // ends, so a later reservation can start a new one.
    EXPECT_EQ(AdLoadQueue::Count(), 0);
    EXPECT_FALSE(AdLoadQueue::IsLoopRunning());
}

TEST(AdPlayer, PlaysWithTheLockAndTheBusEventsAndReturnsTheResult) {
    FakeProvider p;
    p.Loaded();
    std::vector<std::string> seen;
    Engine::TaskCompletionSource<void> beginGate;
    const auto first = AdEventBus::SubscribeBeginPlayAd([&](IAdProvider&) {
        seen.push_back("begin-first");
        return Engine::Tasks::CompletedTask();
    });
    // Both callbacks run in the order of subscription. The first returns a finished task and this
    // one a task the test holds open, so the play stops between the begin event and the advert.
    const auto last = AdEventBus::SubscribeBeginPlayAd([&](IAdProvider&) {
        seen.push_back("begin-last");
        return beginGate.Task();
    });
    const auto end = AdEventBus::SubscribeEndPlayAd([&] {
        // The end callback runs while the lock is still held, so a queued load cannot slip in
        // before the subscribers have handled the end of the advert.
        seen.push_back("end");
        EXPECT_TRUE(AdAutoLoadLock::IsLocked()) << "the lock is held until after the end event";
    });
    auto play = AdPlayer::PlayAsync(p);
    EXPECT_TRUE(AdPlayer::IsPlaying());
    EXPECT_TRUE(AdAutoLoadLock::IsLocked());
    EXPECT_EQ(p.Plays, 0) << "the last subscriber's task is awaited before the advert shows";
    // Opening the gate resumes the player at once, without a frame, and the source's play is
    // called exactly then.
    beginGate.TrySetResult();
    EXPECT_EQ(p.Plays, 1);
    p.PlayTcs.TrySetResult(PlayAdResult::Cancelled);
    ASSERT_TRUE(play.IsCompleted());
    // A cancelled play is handed through unchanged and is not turned into a failure. It also sets
    // the last play time, as the two time checks below show.
    EXPECT_EQ(play.Result(), PlayAdResult::Cancelled);
    EXPECT_EQ(seen, (std::vector<std::string>{"begin-first", "begin-last", "end"}));
    EXPECT_FALSE(AdPlayer::IsPlaying());
    EXPECT_FALSE(AdAutoLoadLock::IsLocked());
    EXPECT_FALSE(AdGlobalState::IsTimePassedFromLastPlay(1));
    EXPECT_TRUE(AdGlobalState::IsTimePassedFromLastPlay(0));
    // The callbacks hold references to local variables of this test. Left on the bus, they would
    // be called by a later play after those variables are gone.
    for (auto id : {first, last, end}) AdEventBus::Unsubscribe(id);
}

TEST(AdPlayer, EveryFailureBecomesFailedAndReleasesEverything) {
    Engine::LogCapture log;
    // Not playable: one error, no bus event, no play time.
    {
        FakeProvider p;
        int events = 0;
        const auto id = AdEventBus::SubscribeEndPlayAd([&] { ++events; });
        // With no play recorded the last play time is zero, so even a very long interval counts as
        // passed. The refused play below must leave that zero as it is.
        EXPECT_TRUE(AdGlobalState::IsTimePassedFromLastPlay(100000)) << "nothing has played in this run";
        auto play = AdPlayer::PlayAsync(p);
        ASSERT_TRUE(play.IsCompleted());
        EXPECT_EQ(play.Result(), PlayAdResult::Failed);
        EXPECT_TRUE(log.Contains("플레이할 수 없는 광고를 재생하려했습니다."));
        EXPECT_EQ(events, 0);
        EXPECT_EQ(AdGlobalState::LastPlayTime().Ticks(), 0);
        AdEventBus::Unsubscribe(id);
    }
    // Throwing subscribers and a throwing play: logged, the result is Failed.
    {
        FakeProvider p;
        p.Loaded();
        p.ThrowOnPlay = true;
        // The return type is spelled out because the body only throws; it would otherwise be
        // deduced as void and not match the callback's task.
        const auto b = AdEventBus::SubscribeBeginPlayAd([](IAdProvider&) -> Engine::Task<void> {
            throw std::runtime_error("begin broke");
        });
        const auto e = AdEventBus::SubscribeEndPlayAd([] { throw std::runtime_error("end broke"); });
        auto play = AdPlayer::PlayAsync(p);
        ASSERT_TRUE(play.IsCompleted());
        EXPECT_EQ(play.Result(), PlayAdResult::Failed);
        // One play passes three failing stages, and each has its own message. The later messages
        // prove that a broken begin callback does not stop the play, and that the end callback
        // runs even after the play failed to start.
        EXPECT_TRUE(log.Contains("광고재생 전에 호출한 콜백에서 예외가 발생했습니다. 무시하고 진행합니다."));
        EXPECT_TRUE(log.Contains("광고재생을 시작하던 중에 처리되지 않은 예외가 발생했습니다."));
        EXPECT_TRUE(log.Contains("광고재생 후에 호출한 콜백에서 예외가 발생했습니다. 무시하고 진행합니다."));
        EXPECT_FALSE(AdPlayer::IsPlaying());
        EXPECT_FALSE(AdAutoLoadLock::IsLocked());
        AdEventBus::Unsubscribe(b);
        AdEventBus::Unsubscribe(e);
    }
    // A play whose task fails while awaited.
    {
        FakeProvider p;
        p.Loaded();
        auto play = AdPlayer::PlayAsync(p);
        // Here the play starts properly and its task fails later, so the message is the one for
        // waiting and not the one for starting.
        p.PlayTcs.TrySetException(std::make_exception_ptr(std::runtime_error("lost")));
        ASSERT_TRUE(play.IsCompleted());
        EXPECT_EQ(play.Result(), PlayAdResult::Failed);
        EXPECT_TRUE(log.Contains("광고재생을 대기하던 중에 처리되지 않은 예외가 발생했습니다."));
        EXPECT_FALSE(AdAutoLoadLock::IsLocked());
    }
}

TEST(AdPlayer, ASecondPlayWhileOneShowsIsReportedAndFailsWhenTheSourceCannotPlay) {
    Engine::LogCapture log;
    FakeProvider p;
    p.Loaded();
    auto first = AdPlayer::PlayAsync(p);
    // The first play has already set the source to Empty, so this one is reported as overlapping
    // and then ends at once as Failed. That early end must not clear the playing flag, which
    // belongs to the first play.
    auto second = AdPlayer::PlayAsync(p);  // the first one used the advert up
    EXPECT_TRUE(log.Contains("이미 재생 중인 광고가 있습니다. 무시하고 광고를 재생합니다."));
    ASSERT_TRUE(second.IsCompleted());
    EXPECT_EQ(second.Result(), PlayAdResult::Failed);
    EXPECT_TRUE(AdPlayer::IsPlaying()) << "the first play still runs";
    p.PlayTcs.TrySetResult(PlayAdResult::Success);
    EXPECT_EQ(first.Result(), PlayAdResult::Success);
    EXPECT_FALSE(AdPlayer::IsPlaying());
}

TEST(AdEventBus, RevenueGoesOutUnderTheMediationNameInDollarsOnlyWithASubscriber) {
    Engine::AdInfo info{"unit", "NetA", "place-1", 0.5};
    // This payment is dropped rather than kept: the list below holds one entry, from the call made
    // after subscribing.
    AdEventBus::Internal_Mediation_OnPaid("unit", info);  // nobody listens: nothing happens
    std::vector<std::string> got;
    const auto id = AdEventBus::SubscribePaid([&](const std::string& m, const std::string& n, const std::string& p,
                                                  double r, const std::string& c) {
        // std::to_string prints six decimals, so 0.5 appears as 0.500000. The unit name is not
        // among the values a subscriber receives.
        got.push_back(m + "|" + n + "|" + p + "|" + std::to_string(r) + "|" + c);
    });
    AdEventBus::Internal_Mediation_OnPaid("unit", info);
    EXPECT_EQ(got, (std::vector<std::string>{"AppLovin|NetA|place-1|0.500000|USD"}));
    AdEventBus::Unsubscribe(id);
}

}  // namespace
