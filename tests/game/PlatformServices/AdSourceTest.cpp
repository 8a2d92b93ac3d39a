// The mediation service's rewarded source on the simulated service, the waterfall of
// sources, the advert start-up after consent, the revenue report to attribution and
// the tower's preload sentinel.
#include <gtest/gtest.h>

#include "Ads/AdInitializer.h"
#include "Ads/AdLoadQueue.h"
#include "Ads/AdPlayer.h"
#include "Ads/AdRegistry.h"
#include "Ads/AdsUtils.h"
#include "Ads/AdSentinel.h"
#include "Ads/AttributionManager.h"
#include "Ads/MediationRewardedAdProvider.h"
#include "Ads/WaterfallAdProvider.h"
#include "FrameworkScene/InputLock.h"
#include "FrameworkScene/TouchLock.h"
#include "GameModels/PencilState.h"
#include "GameModels/UserData.h"
#include "GameModels/Wallet.h"
#include "GameServices/SessionStore.h"
#include "GameServices/TOSFlow.h"
#include "PlatformFixture.h"
#include "engine/Core/PlayerPrefs.h"
#include "engine/Platform/AdMediationService.h"
#include "engine/Platform/AnalyticsServices.h"
#include "engine/Platform/NetworkReachability.h"
#include "engine/Scene/GameObject.h"
#include "support/TestRuntime.h"

using namespace Ads;
using Engine::SimulatedAdOutcome;

namespace PlatformTest {
namespace {

// Runs the rewarded source, the waterfall, the start-up, the attribution report and the preload
// sentinel against a simulated mediation service whose outcome, load time and advert length the
// tests choose. A source asks the service for a load or a play and writes advert events, which the
// tests read back from the analytics log. Start-up registers a source in the shared waterfall,
// which the player then plays, and the bus passes payments and play events on to attribution and
// the sentinel. The service has to be set before a source or the start-up uses it, and time
// advances through stepped frames.
class AdSourceTest : public PlatformFixture {
protected:
    // The base set-up comes first, since the rest builds on its runtime. At 60 frames a second a
    // load takes about 6 frames and an advert about 120, which explains the frame counts in the
    // tests. The network override keeps the results independent of the machine's own connection.
    void SetUp() override {
        PlatformFixture::SetUp();
        Engine::AnalyticsServices::Analytics()->CreateDefaultInstance();
        Service = std::make_shared<Engine::SimulatedAdMediationService>();
        Service->SetLoadSeconds(0.1);
        Service->SetAdSeconds(2);
        Engine::AdMediation::SetService(Service);
        Engine::NetworkReachability::SetOverride(true);
    }
    // A new source per call, but with the same unit and service, so an outcome set on Service
    // affects whatever this returns.
    std::shared_ptr<MediationRewardedAdProvider> Make() { return MediationRewardedAdProvider::Create("unit1", Service); }
    // The names and "R" values of the advert events logged so far.
    std::vector<std::string> AdEvents() const {
        std::vector<std::string> out;
        for (const auto& e : Events()) {
            const std::string name = e["event"];
            // Searching backwards from position 0 can match at the start alone, so this is a
            // prefix test that drops all other events.
            if (name.rfind("Ad_V_", 0) != 0) continue;
            EXPECT_EQ(e["params"]["M"], 1) << name;
            // The result value is joined to the name, so a successful load reads Ad_V_LoadEnded:1
            // and an event without a result keeps its bare name. That lets a test compare the
            // whole sequence in one go.
            out.push_back(e["params"].contains("R") ? name + ":" + std::to_string(e["params"]["R"].get<int>()) : name);
        }
        return out;
    }
    std::shared_ptr<Engine::SimulatedAdMediationService> Service;
};

TEST_F(AdSourceTest, ALoadThatSucceedsAndOneThatFailsMoveTheStateAndTheFailureCount) {
    auto p = Make();
    EXPECT_EQ(p->ToString(), "Max:unit1:Empty");
    auto load = p->LoadAsync();
    // The state changes inside the call, before a frame has run, so a second caller can already
    // see that a load is on its way.
    EXPECT_EQ(p->State(), AdProviderState::Loading);
    Frame(12);
    ASSERT_TRUE(load.IsCompleted());
    EXPECT_TRUE(load.Result());
    EXPECT_EQ(p->State(), AdProviderState::LoadedAnyway);
    EXPECT_TRUE(AdsUtils::CanPlay(*p));
    EXPECT_EQ(p->ConsecutiveLoadFailCount(), 0);
    // The refusal arrives through the task and surfaces when its result is read. It is not an
    // attempt: the event list at the end holds two loads and no third.
    EXPECT_THROW(p->LoadAsync().Result(), Core::InvalidOperationException) << "no load is needed now";

    // Expiring does not empty the source. It keeps its loaded state but counts as needing a load,
    // so the next call is accepted where the last one was refused.
    Service->ExpireLoadedAds();
    Service->SetOutcome(SimulatedAdOutcome::NotReady);
    EXPECT_TRUE(AdsUtils::IsLoadRequired(*p)) << "the loaded advert expired";
    auto failed = p->LoadAsync();
    Frame(12);
    ASSERT_TRUE(failed.IsCompleted());
    EXPECT_FALSE(failed.Result());
    EXPECT_EQ(p->State(), AdProviderState::Empty);
    EXPECT_EQ(p->ConsecutiveLoadFailCount(), 1);
    EXPECT_EQ(AdEvents(), (std::vector<std::string>{"Ad_V_LoadBegan", "Ad_V_LoadEnded:1", "Ad_V_LoadBegan", "Ad_V_LoadEnded:0"}));
}

TEST_F(AdSourceTest, PlaysEndInSuccessCancelOrFailureWithOnePlayEndedEachAndUseTheAdvertUp) {
    struct Case {
        SimulatedAdOutcome Outcome;
        PlayAdResult Expected;
        std::string Ended;
        int Frames;
    };
    // A completed advert runs its full 2 seconds, so 140 frames are stepped. The cancelled and the
    // failed one must be over within 80 frames, before the full length has passed.
    const Case cases[] = {
        {SimulatedAdOutcome::Completed, PlayAdResult::Success, "Ad_V_PlayEnded:0", 140},
        {SimulatedAdOutcome::Cancelled, PlayAdResult::Cancelled, "Ad_V_PlayEnded:2", 80},
        {SimulatedAdOutcome::Failed, PlayAdResult::Failed, "Ad_V_PlayEnded:1", 80},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Ended);
        auto p = Make();
        // The same outcome setting steers loads and plays, so it is put back before loading and
        // changed to the row's outcome once the advert is there.
        Service->SetOutcome(SimulatedAdOutcome::Completed);
        auto load = p->LoadAsync();
        Frame(12);
        ASSERT_TRUE(load.Result());
        Service->SetOutcome(c.Outcome);
        // Deletes the events of the load, so the comparison below sees the play alone.
        fs::remove(AnalyticsFolder() / "events.jsonl");
        // Calling the source directly leaves out the player, and with it the auto-load lock and
        // the bus events.
        auto play = p->Internal_PlayAsync();
        EXPECT_EQ(p->State(), AdProviderState::Empty) << "the play uses the loaded advert up";
        Frame(c.Frames);
        ASSERT_TRUE(play.IsCompleted());
        EXPECT_EQ(play.Result(), c.Expected);
        EXPECT_EQ(AdEvents(), (std::vector<std::string>{"Ad_V_PlayBegan", c.Ended}));
    }
}

// The app quits while one source's load and another's play wait for the service: the
// waits go with the runtime and so do the sources, which the waits kept alive (nothing
// is left over for the leak check).
TEST_F(AdSourceTest, SourcesStillLoadingOrPlayingWhenTheRuntimeEndsGoWithIt) {
    // Weak pointers watch the sources without keeping them alive. After the inner block the local
    // owners are gone, so whatever still holds the sources is a pending wait.
    std::weak_ptr<MediationRewardedAdProvider> loading, playing;
    {
        auto p = Make();
        auto load = p->LoadAsync();
        Frame(12);
        ASSERT_TRUE(load.Result());
        p->Internal_PlayAsync().Forget();
        playing = p;
        auto q = MediationRewardedAdProvider::Create("unit2", Service);
        q->LoadAsync().Forget();
        loading = q;
    }
    // Two frames are short of the 6 a load needs and far short of the advert's length, so both
    // operations are still open when the runtime ends.
    Frame(2);
    ASSERT_EQ(loading.lock()->State(), AdProviderState::Loading) << "the load waits for the service";
    ASSERT_NE(Service->CurrentSession(), nullptr) << "the advert shows";
    // The fixture's own reference to the service is given up first, as it could keep the service,
    // and what hangs on it, beyond the runtime.
    Service.reset();
    // Called by hand because the runtime must end inside the test for the pointers to be checked.
    // The test framework calls TearDown again afterwards, so it has to bear a second run.
    TearDown();
    ZelTest::EndTestRuntime();
    EXPECT_TRUE(loading.expired());
    EXPECT_TRUE(playing.expired());
}

TEST_F(AdSourceTest, AnExpiredAdvertIsNotShownAndALoadDuringAPlayWaitsForItsEnd) {
    Engine::LogCapture log;
    auto p = Make();
    auto load = p->LoadAsync();
    Frame(12);
    Service->ExpireLoadedAds();
    auto play = p->Internal_PlayAsync();
    ASSERT_TRUE(play.IsCompleted());
    EXPECT_EQ(play.Result(), PlayAdResult::Failed);
    // The service was never asked to show anything: the source itself noticed the expiry and
    // answered at once. The logged state is still LoadedAnyway, so validity has to be checked in
    // addition to the state.
    EXPECT_EQ(Service->ShowCount(), 0);
    EXPECT_TRUE(log.Contains("아직 광고를 재생할 수 있는 상태가 아닙니다: Max:unit1:LoadedAnyway"));

    auto reload = p->LoadAsync();
    Frame(12);
    ASSERT_TRUE(reload.Result());
    auto playing = p->Internal_PlayAsync();
    // The play has used the advert up, so a new load is justified, but it must wait its turn.
    // After 30 frames the advert still runs; after 160 it is over, and the last 12 frames cover
    // the load itself.
    auto during = p->LoadAsync();
    EXPECT_TRUE(log.Contains("광고 재생 도중에 로드 요청이 들어왔습니다. 재생완료를 대기합니다."));
    Frame(30);
    EXPECT_FALSE(during.IsCompleted()) << "the load waits for the play";
    Frame(130);
    EXPECT_TRUE(playing.IsCompleted());
    Frame(12);
    ASSERT_TRUE(during.IsCompleted());
    EXPECT_TRUE(during.Result());
}

TEST_F(AdSourceTest, AWaterfallTriesItsSourcesInOrderAndPutsRepeatedFailuresBehind) {
    // The second source gets a service of its own, so that one source can fail while the other
    // succeeds.
    auto second = std::make_shared<Engine::SimulatedAdMediationService>();
    second->SetLoadSeconds(0.1);
    auto a = MediationRewardedAdProvider::Create("a", Service);
    auto b = MediationRewardedAdProvider::Create("b", second);
    WaterfallAdProvider w(AdType::RewardedVideo);
    EXPECT_EQ(w.ToString(), "Waterfall:0:Empty->null");
    // Without sources there is nothing to wait for, so the load ends at once and counts as a
    // failure of the waterfall itself.
    auto none = w.LoadAsync();
    ASSERT_TRUE(none.IsCompleted());
    EXPECT_FALSE(none.Result()) << "no source yet";
    EXPECT_EQ(w.ConsecutiveLoadFailCount(), 1);

    // The back one is registered first and the front one second, which yields the order a, b
    // regardless of the order of the calls.
    w.RegisterAtBack(b);
    w.RegisterAtFront(a);
    Service->SetOutcome(SimulatedAdOutcome::NotReady);
    // In each round a fails and b then loads, so the waterfall succeeds and its own count returns
    // to 0 while a's grows to 1, 2 and 3. The 30 frames leave room for two loads in a row.
    // Expiring b's advert makes the next round's load necessary.
    for (int i = 1; i <= 3; ++i) {
        auto load = w.LoadAsync();
        Frame(30);
        ASSERT_TRUE(load.IsCompleted());
        EXPECT_TRUE(load.Result()) << "the second source loads";
        EXPECT_EQ(w.TargetProvider(), b);
        EXPECT_EQ(w.ConsecutiveLoadFailCount(), 0);
        EXPECT_EQ(a->ConsecutiveLoadFailCount(), i);
        EXPECT_EQ(w.ToString(), "Waterfall:2:LoadedAnyway->MediationRewardedAdProvider");
        second->ExpireLoadedAds();
    }
    // a has failed three times: b is tried first now, a only when b fails.
    Service->SetOutcome(SimulatedAdOutcome::Completed);
    second->SetOutcome(SimulatedAdOutcome::NotReady);
    auto load = w.LoadAsync();
    Frame(30);
    ASSERT_TRUE(load.Result());
    EXPECT_EQ(w.TargetProvider(), a) << "the put-back source is tried in the second pass";
    EXPECT_EQ(a->ConsecutiveLoadFailCount(), 0);
    EXPECT_THROW(w.LoadAsync().Result(), Core::InvalidOperationException) << "a ready advert needs no load";

    auto play = w.Internal_PlayAsync();
    // The current source is given up as soon as the play starts, so the waterfall reads as empty
    // while the advert is still showing. The play's result arrives all the same.
    EXPECT_EQ(w.TargetProvider(), nullptr) << "a play gives the current source up";
    EXPECT_EQ(w.State(), AdProviderState::Empty);
    Frame(400);
    EXPECT_EQ(play.Result(), PlayAdResult::Success);

    // Every source failing: no current source, one more failure of the waterfall.
    Service->SetOutcome(SimulatedAdOutcome::NotReady);
    // The second service is still set to NotReady from the step above, so now both sources fail.
    // The count rises from 0 to 1: it counts whole passes of the waterfall, not the failures of
    // its sources.
    auto all = w.LoadAsync();
    Frame(40);
    ASSERT_TRUE(all.IsCompleted());
    EXPECT_FALSE(all.Result());
    EXPECT_EQ(w.TargetProvider(), nullptr);
    EXPECT_EQ(w.ConsecutiveLoadFailCount(), 1);
}

TEST_F(AdSourceTest, TheStartUpPassesTheConsentAndRegistersTheSourceOnceTheServiceIsReady) {
    Engine::PlayerPrefs::SetInt(GameServices::TOSFlow::_prefKey, 1);
    // The service takes the call but does not answer, so the start-up hangs between asking and
    // registering and that moment can be inspected.
    Service->SetAnswersInitialize(false);
    auto start = AdInitializer::InitializeAsync();
    Frame(3);
    ASSERT_EQ(Service->InitializeCalls().size(), 1u);
    const auto& call = Service->InitializeCalls()[0];
    EXPECT_EQ(call.AdUnitIds, AdIds::Max_RewardedVideo());
    EXPECT_TRUE(call.HasUserConsent);
    // Both values are written as JSON strings, the memory size included: it reads "0" in this run
    // and "512" when BuildMetadata is given 512 below.
    EXPECT_EQ(call.Metadata, R"({"EngineVersion":"zelmora-engine-1","GraphicsMemorySizeMegabytes":"0"})");
    EXPECT_EQ(AdRegistry::RewardedVideo().ProviderCount(), 0) << "nothing before the service says it is ready";
    EXPECT_FALSE(start.IsCompleted());
    // A service that does answer: the source is registered one frame later.
    Relaunch();
    // Removing the key stands for terms that were not accepted. The start-up still goes ahead and
    // registers the source, but passes no consent.
    Engine::PlayerPrefs::DeleteKey(GameServices::TOSFlow::_prefKey);
    auto service = std::make_shared<Engine::SimulatedAdMediationService>();
    Engine::AdMediation::SetService(service);
    AdInitializer::Initialize();
    AdInitializer::Initialize();
    Frame(3);
    ASSERT_EQ(service->InitializeCalls().size(), 1u) << "once per run";
    EXPECT_FALSE(service->InitializeCalls()[0].HasUserConsent) << "terms not accepted yet";
    EXPECT_EQ(AdRegistry::RewardedVideo().ProviderCount(), 1);
    EXPECT_EQ(AdInitializer::BuildMetadata(512), R"({"EngineVersion":"zelmora-engine-1","GraphicsMemorySizeMegabytes":"512"})");
}

TEST_F(AdSourceTest, RevenueOfAWatchedAdvertReachesAttributionWhileItsObjectLives) {
    Engine::AdMediation::SetService(Service);
    auto start = AdInitializer::InitializeAsync();
    Frame(3);
    auto* attribution = Engine::GameObject::Create("Attribution");
    // The component has to exist before the advert is watched, because a payment is not kept for
    // later listeners.
    attribution->AddComponent<AttributionManager>();
    auto& w = AdRegistry::RewardedVideo();
    auto load = w.LoadAsync();
    Frame(12);
    ASSERT_TRUE(load.Result());
    // The advert goes through the waterfall and the player as in the game, and the payment then
    // reaches the attribution record through the bus.
    auto play = AdPlayer::PlayAsync(w);
    Frame(140);
    ASSERT_EQ(play.Result(), PlayAdResult::Success);
    auto records = Records("attribution.jsonl");
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0]["adRevenue"]["mediation"], "AppLovin");
    EXPECT_EQ(records[0]["adRevenue"]["currency"], "USD");
    EXPECT_EQ(records[0]["adRevenue"]["network"], "SimulatedNetwork");
    EXPECT_EQ(records[0]["adRevenue"]["placement"], "simulated-placement");
    // Without a placement the record has none.
    AttributionManager::HandleOnIAAPaid("AppLovin", "Net", "", 0.25, "USD");
    records = Records("attribution.jsonl");
    ASSERT_EQ(records.size(), 2u);
    EXPECT_FALSE(records[1]["adRevenue"].contains("placement"));
    // Once its object is gone nothing more is reported.
    Engine::DestroyImmediate(attribution);
    auto reload = w.LoadAsync();
    Frame(12);
    auto again = AdPlayer::PlayAsync(w);
    Frame(140);
    EXPECT_EQ(Records("attribution.jsonl").size(), 2u);
}

TEST_F(AdSourceTest, TheSentinelPreloadsWhenPencilsOrHintsRunLowAndHoldsInputWhileAnAdvertPlays) {
    auto user = GameModels::UserData::CreateNewbie(Core::StandardTime(100u));
    auto session = std::make_shared<GameServices::SessionStore>();
    int mutes = 0, unmutes = 0;
    // The sentinel receives the input lock and two callbacks for muting, so the counters show
    // whether muting and unmuting stay in pairs.
    AdSentinel sentinel(user, session, *System->InputLock, {[&] { ++mutes; }, [&] { ++unmutes; }});
    sentinel.Initialize();
    Frame(5);
    EXPECT_EQ(AdLoadQueue::Count(), 0) << "no source registered yet";
    auto start = AdInitializer::InitializeAsync();
    Frame(3);
    ASSERT_EQ(AdRegistry::RewardedVideo().ProviderCount(), 1);
    auto& w = AdRegistry::RewardedVideo();

    struct Case {
        int Pencils, Hints, Started;
        bool Online, Preloads;
    };
    // Neighbouring rows differ in one condition. With 4 pencils and 1 hint a preload needs a
    // started level and a connection, while 3 pencils trigger one with 5 hints and no level
    // started. 8 pencils and 5 hints are enough of both, so nothing loads.
    const Case cases[] = {
        {4, 1, 0, true, false},  // hints low, but no level started in this run
        {4, 1, 1, false, false}, // offline
        {4, 1, 1, true, true},
        {3, 5, 0, true, true},   // pencils low whatever the hints
        {8, 5, 3, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.Pencils) + " pencils " + std::to_string(c.Hints) + " hints");
        *user->PencilState = GameModels::PencilState(c.Pencils, Core::StandardTime(100u));
        // Taking away exactly what the wallet holds and then adding the row's number sets an
        // absolute amount, whatever the previous row left.
        user->Wallet->MinusHintItem(user->Wallet->HintItem());
        user->Wallet->PlusHintItem(c.Hints);
        session->NonogramGameStartCount = c.Started;
        Engine::NetworkReachability::SetOverride(c.Online);
        Service->ExpireLoadedAds();  // whatever an earlier case left loaded
        EXPECT_TRUE(AdsUtils::IsLoadRequired(w));
        Frame(6 * 60);  // more than one 5-second cycle
        // An advert that is still loading also counts as no load required, so this shows that the
        // sentinel has acted. The extra 30 frames below let the load finish before the advert is
        // played.
        EXPECT_EQ(!AdsUtils::IsLoadRequired(w), c.Preloads);
        if (c.Preloads) {
            Frame(30);
            ASSERT_TRUE(AdsUtils::CanPlay(w));
            auto play = AdPlayer::PlayAsync(w);
            EXPECT_TRUE(Framework::TouchLock::IsLocked()) << "taps are blocked while the advert plays";
            EXPECT_TRUE(System->BackKeyLock->Count() > 0) << "and the back key";
            // One mute more than unmutes means that this advert is muted now and that earlier ones
            // were all undone.
            EXPECT_EQ(mutes, unmutes + 1);
            // 400 frames cover the advert of 120 and also more than one cycle, so the sentinel may
            // load again meanwhile. The expiry at the top of the loop clears that for the next
            // row.
            Frame(400);
            ASSERT_TRUE(play.IsCompleted());
            EXPECT_FALSE(Framework::TouchLock::IsLocked());
            EXPECT_EQ(System->BackKeyLock->Count(), 0);
            EXPECT_EQ(mutes, unmutes);
        }
    }
    sentinel.Dispose();
    EXPECT_TRUE(sentinel.IsDisposed());
}

TEST_F(AdSourceTest, DisposingTheSentinelDuringAnAdvertGivesTheLockAndTheMuteBack) {
    auto user = GameModels::UserData::CreateNewbie(Core::StandardTime(100u));
    int mutes = 0, unmutes = 0;
    // Held by a unique pointer so that the test can destroy it in the middle of an advert, which a
    // plain local variable would not allow.
    auto sentinel = std::make_unique<AdSentinel>(user, std::make_shared<GameServices::SessionStore>(), *System->InputLock,
                                                 AdMuteHooks{[&] { ++mutes; }, [&] { ++unmutes; }});
    sentinel->Initialize();
    auto start = AdInitializer::InitializeAsync();
    Frame(3);
    auto& w = AdRegistry::RewardedVideo();
    auto load = w.LoadAsync();
    Frame(12);
    auto play = AdPlayer::PlayAsync(w);
    EXPECT_TRUE(Framework::TouchLock::IsLocked());
    // Destruction has to undo what the begin event set up, as the sentinel will no longer be there
    // for the end event. Otherwise taps and the back key would stay blocked and the sound muted.
    sentinel.reset();  // the tower scene goes while the advert shows
    EXPECT_FALSE(Framework::TouchLock::IsLocked());
    EXPECT_EQ(System->BackKeyLock->Count(), 0);
    EXPECT_EQ(mutes, 1);
    EXPECT_EQ(unmutes, 1);
    // The play does not depend on the sentinel: it runs on to its end after the sentinel is gone.
    Frame(200);
    EXPECT_TRUE(play.IsCompleted());
}

}  // namespace
}  // namespace PlatformTest
