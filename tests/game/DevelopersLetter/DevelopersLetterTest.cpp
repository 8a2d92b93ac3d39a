// The developers' letter: its HUD button's rule, the one-time reward and its claimed
// look, the rating prompt on closing after a claim, the analytics' elapsed time, and
// the ruled lines under the paragraphs.
#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "FrameworkFixture.h"
#include "Framework/TransactionNotifier.h"
#include "FrameworkScene/FA.h"
#include "FrameworkScene/TouchLock.h"
#include "GameBase/FlagKey.h"
#include "GameBase/SaveFlag.h"
#include "GameData/Tables.h"
#include "GameFeature.DevelopersLetter/DevelopersLetterPresenter.h"
#include "GameFeature.DevelopersLetter/DevelopersLetterTemplates.h"
#include "GameFeature.DevelopersLetter/DevelopersLetterWidgetController.h"
#include "GameModels/FlagList.h"
#include "GameModels/MissionResultRepo.h"
#include "GameModels/PencilState.h"
#include "GameModels/UserData.h"
#include "GameModels/Wallet.h"
#include "GameServices/Commands.h"
#include "GameServices/SessionStore.h"
#include "GameServices/Transactor.h"
#include "InAppRating/InAppRatingManager.h"
#include "engine/Render/RenderPipeline.h"
#include "engine/Render/Renderer.h"
#include "engine/Scene/GameObject.h"
#include "engine/UI/Canvas.h"
#include "engine/UI/Selectable.h"
#include "engine/UI/Text.h"

namespace {

using GameFeature::DevelopersLetter::DevelopersLetterEventLogger;
using GameFeature::DevelopersLetter::DevelopersLetterPresenter;
using GameFeature::DevelopersLetter::DevelopersLetterWidgetController;

// Counts the calls that reach it and shows nothing, so a test can tell preparing, prompting and
// purging apart by number.
class RecordingRatingFlow final : public InAppRating::IInAppRatingFlow {
public:
    void Prepare() override { ++Prepares; }
    // Derived from the count, so it stays true after the first Prepare; Purge does not reset it.
    bool IsPrepared() const override { return Prepares > 0; }
    // Reports success each time and has no limit of its own. When a later closing leaves Prompts
    // at 1, the request was held back before it reached this call.
    bool Prompt() override {
        ++Prompts;
        return true;
    }
    void Purge() override { ++Purges; }
    int Prepares = 0, Prompts = 0, Purges = 0;
};

// One user record, Data, sits under everything here: the transactor writes to it, and the
// container hands both to what is injected. A claim made in the letter and one made straight
// through Tx therefore meet in the same wallet and flags, which the tests of double claims rely
// on.
class DevelopersLetterTest : public FrameworkTest::FrameworkFixture {
protected:
    // System and Container belong to the base fixture, so its SetUp runs before anything here uses
    // them.
    void SetUp() override {
        FrameworkFixture::SetUp();
        GameData::Tables::Install(GameData::Tables::LoadForTests(std::string(ZEL_SOURCE_DIR) + "/assets/Addressables/Tables"));
        Data = GameModels::UserData::CreateNewbie(Core::StandardTime(100u));
        Tx = std::make_shared<GameServices::Transactor>();
        // The transactor gets the fixture's own notifier, the same one whose FlagSet chain is
        // counted later. With a separate notifier the HUD button would not hear of the claim and
        // its badge would stay.
        Tx->Construct(Data, System->TransactionNotifier, std::make_shared<GameServices::SessionStore>(),
                      std::make_shared<GameBase::SaveFlag>());
        // Both are bound before any HUD or letter exists, since those are injected from this
        // container when they are built.
        Container->BindInstance(Data);
        Container->BindInstance(Tx);
        Rating = std::make_shared<RecordingRatingFlow>();
        InAppRating::InAppRatingManager::SetFlow(Rating);
        Sink = std::make_shared<Framework::InMemoryAnalyticsSink>();
        Framework::FA::SetSink(Sink);
        GameFeature::DevelopersLetter::DevelopersLetterTemplates::Register(System, 0);
    }
    // The sink and the rating flow are set through static calls and would outlive the test, so
    // both are cleared here. Otherwise a test of another fixture could go on recording into them.
    void TearDown() override {
        Framework::FA::SetSink(nullptr);
        InAppRating::InAppRatingManager::SetFlow(nullptr);
        FrameworkFixture::TearDown();
    }

    // A record with the pencils and completed missions asked for.
    void Shape(int pencils, int missions) { Shape(*Data, pencils, missions); }
    // Moves the pencils by the difference from what the record holds, and does nothing when the
    // count already fits. Missions are only ever added: a second call with fewer missions takes
    // none back, and one with the same number leaves them as they were.
    static void Shape(GameModels::UserData& data, int pencils, int missions) {
        const int now = static_cast<int>(data.PencilState->Pencil().Raw());
        if (now > pencils) data.PencilState->ForceSpend(GameBase::Pencil(now - pencils), Core::StandardTime(100u));
        if (now < pencils) data.PencilState->ForceAdd(GameBase::Pencil(pencils - now));
        const GameBase::CatType cats[] = {GameBase::CatType::Normal, GameBase::CatType::Rock, GameBase::CatType::Nerd,
                                          GameBase::CatType::Unicorn};
        // Walks two sub-indices for each of four cats: i = 0 is Normal First, 1 is Normal Second,
        // 2 is Rock First, and 7 is Unicorn Second. From i = 8 the keys repeat, so asking for 10
        // missions completes eight distinct ones.
        for (int i = 0; i < missions; ++i)
            data.MissionResult->SetMissionCompleted(
                GameBase::MissionKey(cats[i / 2 % 4], i % 2 ? GameBase::MissionSubIndex::Second : GameBase::MissionSubIndex::First));
    }

    // The Refs turn false once their object is destroyed, which is how the tests see that a button
    // or controller has gone. Slot is a plain pointer and must not be used after it is destroyed.
    struct Hud {
        Engine::GameObject* Slot;
        Engine::Ref<Engine::GameObject> Button, Badge;
        Engine::Ref<DevelopersLetterWidgetController> Controller;
    };
    // The HUD button as the tower builds it: the controller on the slot, which stays enabled.
    Hud MakeHud(std::shared_ptr<GameModels::UserData> record = nullptr) {
        Hud h{};
        h.Slot = Engine::GameObject::CreateUI("Slot", PopupRoot);
        // The slot stays inactive until the target, the badge and the injected record are in
        // place. The controller decides what to show when it is enabled, so enabling it earlier
        // would run that decision on empty fields.
        h.Slot->SetActive(false);
        auto* button = Engine::GameObject::CreateUI("Button", h.Slot->transform());
        h.Button = button;
        h.Badge = Engine::GameObject::CreateUI("Badge", button->transform());
        h.Controller = h.Slot->AddComponent<DevelopersLetterWidgetController>();
        h.Controller->_target = h.Button;
        h.Controller->_notiBadge = h.Badge;
        Engine::InjectContext context(*Container);
        h.Controller->Inject(context);
        // Comes after Inject so that the container's record cannot replace the one asked for. With
        // null the controller keeps the injected Data.
        if (record) h.Controller->_userData = std::move(record);
        h.Slot->SetActive(true);
        // Lets a frame pass so that a button or controller destroyed on start-up is really gone by
        // the time the caller looks at its Ref.
        Frame();
        return h;
    }

    // Starts the opening, gives it three frames and then looks the popup up on the stack by its
    // address. The result is null when the popup is not there or has no presenter, so callers
    // assert on it before going on.
    DevelopersLetterPresenter* OpenLetter() {
        auto task = System->PopupOpener->OpenAsync(GameFeature::DevelopersLetter::DevelopersLetterTemplates::Address);
        Frame(3);
        Engine::GameObject* go = Stack().FindOpenedByName(GameFeature::DevelopersLetter::DevelopersLetterTemplates::Address);
        return go ? go->GetComponent<DevelopersLetterPresenter>() : nullptr;
    }
    // Destroys the popup outright and steps two frames, about 0.03 s at 60 frames a second. That
    // is enough for the destruction to take effect but shorter than the wait before the rating
    // prompt, so a test can still look at the moment in between.
    void Close(DevelopersLetterPresenter* letter) {
        Engine::Destroy(letter->gameObject());
        Frame(2);
    }
    int Gold() const { return static_cast<int>(Data->Wallet->Gold().Raw()); }
    int Pencils() const { return static_cast<int>(Data->PencilState->Pencil().Raw()); }
    // Counts exact name matches; each comparison adds 0 or 1.
    int Logged(const std::string& event) const {
        int n = 0;
        for (const auto& e : Sink->Events) n += e.Name == event;
        return n;
    }

    std::shared_ptr<GameModels::UserData> Data;
    std::shared_ptr<GameServices::Transactor> Tx;
    std::shared_ptr<RecordingRatingFlow> Rating;
    std::shared_ptr<Framework::InMemoryAnalyticsSink> Sink;
};

// Both conditions must hold, and each is tried failing alone: three missions with no pencils, then
// one pencil with plenty of missions. Four missions is the lowest number that shows the button.
TEST_F(DevelopersLetterTest, TheHudButtonShowsOnlyToAPlayerOutOfPencilsAfterEnoughMissions) {
    struct Case {
        int Pencils, Missions;
        bool Shown;
    };
    const Case cases[] = {{0, 3, false}, {0, 4, true}, {1, 10, false}, {0, 7, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.Pencils << " pencils, " << c.Missions << " missions");
        // A fresh record for each case, since completed missions cannot be taken back from a
        // shared one.
        auto record = GameModels::UserData::CreateNewbie(Core::StandardTime(100u));
        Shape(*record, c.Pencils, c.Missions);
        Hud hud = MakeHud(record);
        EXPECT_EQ(hud.Button->activeSelf(), c.Shown);
        EXPECT_EQ(hud.Badge->activeSelf(), c.Shown);
        // The controller listens for commands just when there is a badge to take away; a hidden
        // button leaves no subscription behind.
        EXPECT_EQ(hud.Controller->IsSubscribingCommand(), c.Shown);
        // The button and badge are children of the slot and go with it. The frame after it
        // completes the destruction before the next case builds its own HUD.
        Engine::Destroy(hud.Slot);
        Frame();
    }
}

TEST_F(DevelopersLetterTest, TheBadgeGoesWithTheClaimAndTheButtonWithTheNextLoad) {
    Shape(0, 4);
    Hud hud = MakeHud();
    ASSERT_TRUE(hud.Badge->activeSelf());
    // Pencils coming back do not hide a button already shown.
    Data->PencilState->ForceAdd(GameBase::Pencil(2));
    // Turning the slot off and on runs the enabling step again with two pencils in the record. The
    // button surviving this shows that the pencil rule is not applied a second time to a button
    // already shown.
    hud.Slot->SetActive(false);
    hud.Slot->SetActive(true);
    EXPECT_TRUE(hud.Button->activeSelf());

    // The claim goes through the transactor with no letter open, so the badge can only learn of it
    // from the notifier.
    ASSERT_TRUE(Tx->ExecuteDevelopersLetterClaimReward());
    EXPECT_FALSE(hud.Badge->activeSelf()) << "hidden by the flag's command";
    EXPECT_TRUE(hud.Button->activeSelf()) << "the button stays for this scene";

    // The next scene: the button is gone for good.
    Engine::Destroy(hud.Slot);
    // The destruction has to complete before the chain is counted, or the old controller's
    // subscription could still be in it.
    Frame();
    EXPECT_EQ(System->TransactionNotifier->ChainOf(Framework::CommandType::FlagSet).Count(), 0) << "unsubscribed";
    // The record now holds 5 pencils, 2 added above and 3 from the reward. Bringing them back to 0
    // restores the state in which the button showed before, so its absence below can only come
    // from the claimed flag.
    Shape(0, 4);
    Hud next = MakeHud();
    EXPECT_FALSE(next.Button) << "destroyed";
    EXPECT_FALSE(next.Controller) << "destroyed";
}

// Follows one claim from the untouched letter through the payment and the changed look to a second
// letter opened on the same record.
TEST_F(DevelopersLetterTest, TheRewardIsPaidOnceAndTheLetterShowsItClaimed) {
    DevelopersLetterPresenter* letter = OpenLetter();
    ASSERT_NE(letter, nullptr);
    EXPECT_EQ(letter->_goldRewardText->text(), "X5");
    EXPECT_EQ(letter->_pencilRewardText->text(), "X3");
    EXPECT_FALSE(letter->_rewardReceivedGroup->activeSelf());
    EXPECT_EQ(letter->_rewardClaimText->text(), "Take the gift");
    EXPECT_TRUE(letter->_rewardClaimButton->interactable());

    // Amounts are compared with what the record held before the claim, so the test does not depend
    // on what a new player starts with.
    const int gold = Gold(), pencils = Pencils();
    // No frame is stepped before the checks that follow: payment, flag and changed look are all
    // due within the click itself, and only the effects take time.
    letter->HandleOnClickClaimReward();
    EXPECT_EQ(Gold(), gold + 5);
    EXPECT_EQ(Pencils(), pencils + 3);
    EXPECT_TRUE(Data->FlagList->IsOn(GameBase::FlagKey::DevelopersLetterRewardClaimed));
    EXPECT_TRUE(letter->IsRewardClaimed());
    EXPECT_TRUE(letter->_rewardReceivedGroup->activeSelf());
    EXPECT_EQ(letter->_rewardClaimText->text(), "Gift received");
    EXPECT_FALSE(letter->_rewardClaimButton->interactable());

    // A second tap and a direct second claim pay nothing.
    letter->HandleOnClickClaimReward();
    // The transactor refuses by itself, with no help from the disabled button, so a caller that
    // bypasses the letter cannot be paid twice either.
    EXPECT_FALSE(Tx->ExecuteDevelopersLetterClaimReward());
    EXPECT_EQ(Gold(), gold + 5);
    EXPECT_EQ(Pencils(), pencils + 3);
    Frame(200);  // the effects' waits and the applause
    EXPECT_NE(std::find(Sfx->Played.begin(), Sfx->Played.end(), "Sfx_Applause"), Sfx->Played.end());
    Close(letter);

    // Reopened, it shows the claimed state at once.
    DevelopersLetterPresenter* again = OpenLetter();
    ASSERT_NE(again, nullptr);
    // This is a new presenter that has had no click, so its claimed state can only come from the
    // flag in the record.
    EXPECT_TRUE(again->IsRewardClaimed());
    EXPECT_TRUE(again->_rewardReceivedGroup->activeSelf());
    EXPECT_EQ(again->_rewardClaimText->text(), "Gift received");
    EXPECT_FALSE(again->_rewardClaimButton->interactable());
}

// A refused claim must leave the letter as it was, with the button still usable, so that the
// player can try again.
TEST_F(DevelopersLetterTest, AClaimWhileAnotherTransactionIsOpenChangesNothing) {
    DevelopersLetterPresenter* letter = OpenLetter();
    ASSERT_NE(letter, nullptr);
    // Holds a transaction open so that the claim cannot begin its own. The type plays no part in
    // the test; no cat is added.
    ASSERT_TRUE(Tx->Begin(Framework::TransactionType::DebugAddCat));
    const int gold = Gold();
    letter->HandleOnClickClaimReward();
    EXPECT_FALSE(letter->IsRewardClaimed());
    EXPECT_TRUE(letter->_rewardClaimButton->interactable());
    EXPECT_FALSE(letter->_rewardReceivedGroup->activeSelf());
    EXPECT_EQ(letter->_rewardClaimText->text(), "Take the gift");
    // The other transaction is closed before the gold and the flag are read, so a payment merely
    // put off until its end would show up too.
    Tx->End();
    EXPECT_EQ(Gold(), gold);
    EXPECT_FALSE(Data->FlagList->IsOn(GameBase::FlagKey::DevelopersLetterRewardClaimed));
    // Once the other transaction is over the claim goes through.
    letter->HandleOnClickClaimReward();
    EXPECT_TRUE(letter->IsRewardClaimed());
}

// The letter read its state on opening and is not told of the later claim, so its button can still
// be pressed. What stops the second payment is the flag checked in the transaction, not the
// letter's look.
TEST_F(DevelopersLetterTest, ALetterLeftOpenWhileTheRewardIsClaimedElsewherePaysNothing) {
    DevelopersLetterPresenter* letter = OpenLetter();
    ASSERT_NE(letter, nullptr);
    ASSERT_FALSE(letter->IsRewardClaimed());
    // Taken before the first of the two claims: a total gain of 5 gold and 3 pencils then means
    // that one of them paid and the other did not.
    const int gold = Gold(), pencils = Pencils();
    ASSERT_TRUE(Tx->ExecuteDevelopersLetterClaimReward());  // another letter's claim
    letter->HandleOnClickClaimReward();
    EXPECT_EQ(Gold(), gold + 5) << "paid once";
    EXPECT_EQ(Pencils(), pencils + 3);
    EXPECT_FALSE(letter->IsRewardClaimed()) << "a refused claim is not shown as this letter's";
    // The refusal must also close whatever it opened, or each later transaction would be turned
    // away.
    EXPECT_FALSE(Tx->IsRunning());
}

// Three letters are opened and closed in turn: one without a claim, one with it, and one after it.
// The counts in Rating and Sink add up across all three.
TEST_F(DevelopersLetterTest, ClosingAsksForTheRatingPromptOnlyAfterTheClaim) {
    DevelopersLetterPresenter* letter = OpenLetter();
    ASSERT_NE(letter, nullptr);
    EXPECT_GE(Rating->Prepares, 1) << "prepared on opening";
    Close(letter);
    // Twenty frames, a third of a second, outlast the wait before the prompt, so a zero here means
    // that no prompt is coming rather than that it is late.
    Frame(20);
    EXPECT_EQ(Rating->Prompts, 0) << "closed without a claim";

    letter = OpenLetter();
    letter->HandleOnClickClaimReward();
    Close(letter);
    EXPECT_EQ(Rating->Prompts, 0) << "after 0.1 s";
    EXPECT_GT(Framework::TouchLock::Count(), 0) << "input held while waiting";
    Frame(20);
    EXPECT_EQ(Rating->Prompts, 1);
    // A purge ends each request, whether or not the prompt appeared. That makes this count the
    // measure of how often the letter asked.
    EXPECT_EQ(Rating->Purges, 1);
    EXPECT_EQ(Framework::TouchLock::Count(), 0);

    // Every closing after the claim asks again (the review flow itself prompts once per run).
    letter = OpenLetter();
    // Closed with no click on this letter; having been claimed earlier is enough to ask.
    Close(letter);
    Frame(20);
    EXPECT_EQ(Rating->Purges, 2) << "asked again";
    EXPECT_EQ(Rating->Prompts, 1);
    EXPECT_EQ(Logged("DevelopersLetter_PopupOpen"), 3);
    EXPECT_EQ(Logged("DevelopersLetter_PopupClosed"), 3);
}

TEST_F(DevelopersLetterTest, TheClosedEventCountsWholeSecondsOpen) {
    // Ticks are 100 ns, so 10,000,000 make one second; this is 1000 s after the Unix epoch.
    const Core::DateTime opened(1000LL * 10'000'000 + Core::DateTime::UnixEpochTicks, Core::DateTimeKind::Local);
    struct Case {
        double Seconds;
        int Logged;
    };
    // Part seconds are dropped, not rounded: 12.9 gives 12 and 0.2 gives 0. A closing time before
    // the opening, as when the clock is set back, gives 0 rather than -3.
    for (const Case c : {Case{12.9, 12}, Case{0.2, 0}, Case{60.0, 60}, Case{-3, 0}}) {
        SCOPED_TRACE(c.Seconds);
        const Core::DateTime closed(opened.Ticks() + static_cast<std::int64_t>(c.Seconds * 1e7), Core::DateTimeKind::Local);
        EXPECT_EQ(DevelopersLetterEventLogger::ElapsedSeconds(opened, closed), c.Logged);
    }
    // The logger keeps the opening time between its two calls, so LogPopupOpen has to come first
    // for the elapsed time to mean anything.
    DevelopersLetterEventLogger logger(Data);
    logger.LogPopupOpen(opened);
    EXPECT_TRUE(logger.OpenTime().has_value());
    // 129,000,000 ticks are 12.9 s, to be logged as 12.
    logger.LogPopupClosed(Core::DateTime(opened.Ticks() + 129'000'000, Core::DateTimeKind::Local));
    EXPECT_FALSE(logger.OpenTime().has_value()) << "cleared once logged";
    // Stops the test here if nothing was logged, as back() on an empty list is undefined.
    ASSERT_FALSE(Sink->Events.empty());
    const auto& closedEvent = Sink->Events.back();
    EXPECT_EQ(closedEvent.Name, "DevelopersLetter_PopupClosed");
    bool found = false;
    for (const auto& p : closedEvent.Parameters) {
        // The parameter is found by name, so its place among the others does not matter. The found
        // flag catches a missing one, which the loop alone would pass over in silence.
        if (p.Name != "ElapsedTime") continue;
        found = true;
        EXPECT_EQ(std::get<std::int64_t>(p.Value), 12);
    }
    EXPECT_TRUE(found);
}

// The number of rules follows from how the text wraps, so it is compared with the laid-out lines
// and not with the number of paragraphs.
TEST_F(DevelopersLetterTest, EveryLaidOutLineOfAParagraphIsRuled) {
    DevelopersLetterPresenter* letter = OpenLetter();
    ASSERT_NE(letter, nullptr);
    Frame(2);
    // Sums the lines of each paragraph after wrapping; a paragraph that breaks into three lines
    // counts as three.
    auto linesOf = [](const std::vector<Engine::Ref<Engine::Text>>& paragraphs) {
        std::size_t n = 0;
        for (const auto& p : paragraphs) n += p->GetTextInfo().lines.size();
        return n;
    };
    const std::size_t page1 = linesOf(letter->_page1Paragraphs);
    const std::size_t page2 = linesOf(letter->_page2Paragraphs);
    // Keeps the comparison below from passing as 0 against 0 when no text was laid out.
    EXPECT_GE(page1, 2u);
    EXPECT_EQ(static_cast<std::size_t>(letter->_page1LineParent->childCount()), page1);
    EXPECT_EQ(static_cast<std::size_t>(letter->_page2LineParent->childCount()), page2);
    // The first line of the first paragraph: under the line, 7 units lower.
    const auto& paragraph = *letter->_page1Paragraphs.front();
    // GetTextInfo needs a non-const Text, while the paragraph is held here by const reference.
    const auto& line = const_cast<Engine::Text&>(paragraph).GetTextInfo().lines.front();
    const float y0 = paragraph.gameObject()->transform()->localPosition().y;
    EXPECT_FLOAT_EQ(letter->_page1LineParent->GetChild(0)->localPosition().y,
                    DevelopersLetterPresenter::LineY(y0, 1, line.top, line.height));
    // Works the formula with plain numbers: top minus height is -10 - 50 = -60 for each line, so
    // the second line's rule lies at 100 - 120 - 7 = -27. Line numbers start at 1, as in the check
    // above.
    EXPECT_FLOAT_EQ(DevelopersLetterPresenter::LineY(100, 2, -10, 50), 100 + 2 * (-60) - 7);
}

TEST_F(DevelopersLetterTest, ThePageTurnBringsTheBackPageToTheFront) {
    DevelopersLetterPresenter* letter = OpenLetter();
    ASSERT_NE(letter, nullptr);
    // Among siblings the later one is drawn on top, so the higher index is the page in front. The
    // lambda reads the indices afresh on each call.
    auto frontIsFirst = [&] { return letter->_pageFront->GetSiblingIndex() > letter->_pageBack->GetSiblingIndex(); };
    ASSERT_TRUE(frontIsFirst());
    letter->SwitchPage();
    // One second of frames lets the turn run to its end before the order is read.
    Frame(60);
    EXPECT_FALSE(frontIsFirst()) << "page two in front";
    EXPECT_NE(std::find(Sfx->Played.begin(), Sfx->Played.end(), "Sfx_Letter_PageTurn"), Sfx->Played.end());
    letter->SwitchPage();
    Frame(60);
    EXPECT_TRUE(frontIsFirst());
    // Two full turns must leave both pages at their normal width; a scale left over from the
    // animation would show here.
    EXPECT_FLOAT_EQ(letter->_pageFront->localScale().x, 1);
    EXPECT_FLOAT_EQ(letter->_pageBack->localScale().x, 1);
}

// Draws both pages to PNG files for viewing. Nothing is compared with a stored picture: the test
// fails only if the letter does not open or a file cannot be written.
TEST_F(DevelopersLetterTest, TheLetterAsDrawn) {
    auto renderer = Engine::Renderer::CreateOffscreen(1080, 1920);
    ASSERT_TRUE(renderer);
    // Brings the canvas layouts up to date before each render, so the picture does not show
    // positions from before the last change.
    Engine::RenderPipeline::SetPreRender(&Engine::Canvas::UpdateAllRootLayouts);
    DevelopersLetterPresenter* letter = OpenLetter();
    ASSERT_NE(letter, nullptr);
    Frame(2);
    const auto folder = std::filesystem::path(ZEL_BINARY_DIR);
    Engine::RenderPipeline::RenderFrame(*renderer);
    ASSERT_TRUE(renderer->ReadPixels()->SavePng((folder / "screenshot_letter_page1.png").string()));
    // The page is turned and the gift claimed before the same 60 frames, so the second picture
    // shows page two after a claim with the turn finished.
    letter->SwitchPage();
    letter->HandleOnClickClaimReward();
    Frame(60);
    Engine::RenderPipeline::RenderFrame(*renderer);
    ASSERT_TRUE(renderer->ReadPixels()->SavePng((folder / "screenshot_letter_page2.png").string()));
}

}  // namespace
