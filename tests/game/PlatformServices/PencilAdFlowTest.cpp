// The pencil advert flow: every outcome of the advert with its events, its message and
// its reward, and a refused transaction that shows no reward.
#include <gtest/gtest.h>

#include "Ads/AdInitializer.h"
#include "Ads/AdRegistry.h"
#include "Ads/WaterfallAdProvider.h"
#include "FrameworkScene/LoadingIndicator.h"
#include "FrameworkScene/Noticer.h"
#include "Framework/TransactionNotifier.h"
#include "GameBase/SaveFlag.h"
#include "GameData/Texts.h"
#include "GameModels/PencilState.h"
#include "GameModels/UserData.h"
#include "GameServices/Transactor.h"
#include "GameServicesScene/PencilAdFlow.h"
#include "PlatformFixture.h"
#include "engine/Platform/AdMediationService.h"
#include "engine/Platform/AnalyticsServices.h"

using namespace GameServicesScene;
using Engine::SimulatedAdOutcome;

namespace PlatformTest {
namespace {

// Runs the real advert flow against a simulated advert service, with a real transactor working on
// a new user. User and Flag are shared with the transactor, so a booked reward shows up in
// Pencils() and IsDirty. The earn effect is replaced with a hook that fills Earned, and the
// analytics events are read back from the test's folder.
class PencilAdFlowTest : public PlatformFixture {
protected:
    void SetUp() override {
        PlatformFixture::SetUp();
        Engine::AnalyticsServices::Analytics()->CreateDefaultInstance();
        Framework::Noticer::Initialize();
        Service = std::make_shared<Engine::SimulatedAdMediationService>();
        // At 60 frames a second a load takes about 6 frames and an advert about 60. The 12 frames
        // in LoadAdvert and the limit of 300 in the tests leave room for both.
        Service->SetLoadSeconds(0.1);
        Service->SetAdSeconds(1);
        Engine::AdMediation::SetService(Service);
        // The simulated service must be installed before this, so that the adverts are initialised
        // against it.
        auto start = Ads::AdInitializer::InitializeAsync();
        Frame(3);
        User = GameModels::UserData::CreateNewbie(Core::StandardTime(100u));
        *User->PencilState = GameModels::PencilState(2, Core::StandardTime(100u));
        Flag = std::make_shared<GameBase::SaveFlag>();
        Transactor = std::make_shared<GameServices::Transactor>();
        // The transactor gets the fixture's own User and Flag, so the tests see its changes
        // without asking it.
        Transactor->Construct(User, std::make_shared<Framework::TransactionNotifier>(),
                              std::make_shared<GameServices::SessionStore>(), Flag);
        // The hook keeps pointers to the fixture and to PencilFlag. Flow is declared after
        // PencilFlag and is therefore destroyed before it.
        Flow = std::make_unique<PencilAdFlow>(Transactor, System->_loadingIndicator,
                                              PencilEarnEffectHook{[this](GameBase::Pencil amount, Engine::Vector2 from, float delay) {
                                                                       Earned.push_back({amount.GetValue(), from, delay});
                                                                   },
                                                                   &PencilFlag});
        Frame();
    }
    // A failed assertion here leaves only this helper. The calling test goes on and fails at its
    // own checks.
    void LoadAdvert() {
        auto load = Ads::AdRegistry::RewardedVideo().LoadAsync();
        Frame(12);
        ASSERT_TRUE(load.IsCompleted() && load.Result());
    }
    // Event names with their "Result" where they carry one.
    std::vector<std::string> FlowEvents() const {
        std::vector<std::string> out;
        for (const auto& e : Events()) {
            // The search is anchored at position 0, so only names that start with "AdPencil" pass
            // and other events are dropped. An "AdPencil6_End" whose Result is 1 becomes
            // "AdPencil6_End:1".
            const std::string name = e["event"];
            if (name.rfind("AdPencil", 0) != 0) continue;
            out.push_back(e["params"].contains("Result") ? name + ":" + std::to_string(e["params"]["Result"].get<int>()) : name);
        }
        return out;
    }
    int Pencils() const { return User->PencilState->Pencil().GetValue(); }

    struct Earn {
        int Amount;
        Engine::Vector2 From;
        float Delay;
    };
    std::shared_ptr<Engine::SimulatedAdMediationService> Service;
    std::shared_ptr<GameModels::UserData> User;
    std::shared_ptr<GameBase::SaveFlag> Flag;
    std::shared_ptr<GameServices::Transactor> Transactor;
    GameBase::PencilUpdateFlag PencilFlag;
    std::unique_ptr<PencilAdFlow> Flow;
    std::vector<Earn> Earned;
};

TEST_F(PencilAdFlowTest, EachOutcomeLogsItsEventsShowsItsMessageAndPaysOnlyOnSuccess) {
    const std::string tryLater = GameData::Texts::Get(Localization::Common::Noti_TryLater);
    const std::string notLoaded = GameData::Texts::Get(Localization::NotEnoughPencilPopup::Error_AdNotLoadedYet);
    struct Case {
        const char* Name;
        std::optional<SimulatedAdOutcome> Outcome;  // none: no advert loaded
        int Reward;
        std::vector<std::string> Events;
        std::string Toast;
        bool Result;
    };
    // The number in an event name is the reward offered. With no advert loaded the flow logs
    // "Failed" and no "End". Once an advert has played, "End" carries 0 for completed, 1 for
    // failed and 2 for cancelled. A cancelled advert shows no message, since the player chose to
    // stop it.
    const std::vector<Case> cases = {
        {"not ready", std::nullopt, 6, {"AdPencil6_Begin", "AdPencil6_Failed"}, notLoaded, false},
        {"failed", SimulatedAdOutcome::Failed, 6, {"AdPencil6_Begin", "AdPencil6_End:1"}, tryLater, false},
        {"cancelled", SimulatedAdOutcome::Cancelled, 8, {"AdPencil8_Begin", "AdPencil8_End:2"}, "", false},
        {"success", SimulatedAdOutcome::Completed, 8, {"AdPencil8_Begin", "AdPencil8_End:0"}, "", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        // The cases share one analytics file, so it is removed to leave FlowEvents with the events
        // of this case alone.
        fs::remove(AnalyticsFolder() / "events.jsonl");
        Frame(200);  // the previous toast is gone
        // The user is kept from case to case, so the reward is checked against the count at the
        // start of each one.
        const int before = Pencils();
        Earned.clear();
        Flag->IsDirty = false;
        if (c.Outcome) {
            // The load runs with the outcome Completed and the case's outcome is set only
            // afterwards. That way a Failed case tests a failure while playing and not a failed
            // load.
            Service->SetOutcome(SimulatedAdOutcome::Completed);
            LoadAdvert();
            Service->SetOutcome(*c.Outcome);
        }
        auto run = Flow->RunAsync(Ads::AdRegistry::RewardedVideo(), GameBase::Pencil(c.Reward), {540, 300});
        if (c.Outcome) {
            EXPECT_EQ(System->_loadingIndicator->Count(), 1) << "the indicator is up while the advert plays";
        }
        // The loop stops after 300 frames, so a flow that never ends fails the next assertion
        // instead of hanging the test.
        for (int i = 0; i < 300 && !run.IsCompleted(); ++i) Frame();
        ASSERT_TRUE(run.IsCompleted());
        EXPECT_EQ(run.Result(), c.Result);
        EXPECT_EQ(FlowEvents(), c.Events);
        EXPECT_EQ(Framework::Noticer::CurrentText(), c.Toast);
        EXPECT_EQ(Pencils(), before + (c.Result ? c.Reward : 0));
        EXPECT_EQ(Flag->IsDirty, c.Result) << "only the reward changes the record";
        // This must be a fatal check, because Earned[0] is read below.
        ASSERT_EQ(Earned.size(), c.Result ? 1u : 0u);
        if (c.Result) {
            EXPECT_EQ(Earned[0].Amount, c.Reward);
            EXPECT_EQ(Earned[0].From.x, 540);
            EXPECT_FLOAT_EQ(Earned[0].Delay, 0.2f);
        }
        // Whatever the outcome, the flow has to give back what it took: the loading indicator, the
        // pause of the pencil display and the locks.
        EXPECT_EQ(System->_loadingIndicator->Count(), 0);
        EXPECT_FALSE(PencilFlag.IsPaused());
        ExpectNothingHeld(c.Name);
    }
}

TEST_F(PencilAdFlowTest, ARefusedTransactionPaysNothingAndShowsNoReward) {
    LoadAdvert();
    // The test holds a transaction of its own, so the flow is refused when it tries to book the
    // reward after the advert.
    ASSERT_TRUE(Transactor->Begin(Framework::TransactionType::AdRewardPencil));  // another transaction is open
    Engine::LogCapture log;
    auto run = Flow->RunAsync(Ads::AdRegistry::RewardedVideo(), GameBase::Pencil(6), {0, 0});
    for (int i = 0; i < 300 && !run.IsCompleted(); ++i) Frame();
    ASSERT_TRUE(run.IsCompleted());
    EXPECT_FALSE(run.Result());
    EXPECT_EQ(Pencils(), 2);
    EXPECT_TRUE(Earned.empty()) << "no earn effect for a reward that was not booked";
    // The advert itself completed, so its event still says 0. The refusal shows only in the
    // result, the message and the unchanged pencils.
    EXPECT_EQ(FlowEvents(), (std::vector<std::string>{"AdPencil6_Begin", "AdPencil6_End:0"}));
    EXPECT_EQ(Framework::Noticer::CurrentText(), GameData::Texts::Get(Localization::Common::Noti_TryLater));
    EXPECT_FALSE(PencilFlag.IsPaused());
    // Closes the transaction that the test opened. The flow never got one.
    Transactor->End();
}

TEST_F(PencilAdFlowTest, TwoRunsBackToBackLeaveTheSecondWithTheNotLoadedMessage) {
    LoadAdvert();
    auto first = Flow->RunAsync(Ads::AdRegistry::RewardedVideo(), GameBase::Pencil(6), {0, 0});
    // The first run has taken the only loaded advert. The second finds none and finishes without a
    // single frame, so its message can be read straight away.
    auto second = Flow->RunAsync(Ads::AdRegistry::RewardedVideo(), GameBase::Pencil(6), {0, 0});
    ASSERT_TRUE(second.IsCompleted());
    EXPECT_FALSE(second.Result());
    EXPECT_EQ(Framework::Noticer::CurrentText(), GameData::Texts::Get(Localization::NotEnoughPencilPopup::Error_AdNotLoadedYet));
    // 150 frames are about 2.5 seconds, enough for the one-second advert and its reward.
    Frame(150);
    EXPECT_TRUE(first.Result());
    // The 2 pencils from the start plus one reward of 6: the second run paid nothing.
    EXPECT_EQ(Pencils(), 8);
}

}  // namespace
}  // namespace PlatformTest
