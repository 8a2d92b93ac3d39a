// The road of a level as the player takes it: start, play by mouse, the completion, the
// result screen that stores the win, and on to the next level; hints and their refusal;
// the result screen's failure paths; the menu; sharing; and a screenshot series.
#include "LevelFlowFixture.h"

#include <cstdio>
#include <fstream>

#include "FrameworkScene/GlobalPopups.h"
#include "FrameworkScene/PopupStack.h"
#include "FrameworkScene/Noticer.h"
#include "GameBase/Nonogram/NonogramThemeKey.h"
#include "GameData/Texts.h"
#include "GameModels/DisplayValues.h"
#include "GameFeature.NonogramGame/Controls.h"
#include "GameFeature.NonogramGame/Hinter.h"
#include "GameFeature.NonogramGame/NonogramGame.h"
#include "GameFeature.NonogramGame/NonogramGameFlow.h"
#include "GameFeature.NonogramGame/NonogramMenu.h"
#include "GameFeature.NonogramGame/NonogramResult.h"
#include "GameFeature.NonogramGame/NonogramSkinControllers.h"
#include "GameModels/NonogramSkinInven.h"
#include "engine/Assets/Addressables.h"
#include "engine/Scene/Prefab.h"
#include "GameFeature.NonogramGame/ShareUtils.h"
#include "GameFeature.NonogramGame/WrongGuessDisplay.h"
#include "GameModels/GameSnapshotIO.h"
#include "GameServices/Transactor.h"
#include "GameServices/UserDataIO.h"
#include "engine/Render/Texture.h"

using namespace GameFeature::NonogramGame;
using namespace GameBase::Nonogram;

namespace {

// Indexes count from zero, so kThird holds 2. The first level shows a shorter result screen, and
// the other tests use the third, where the hint button is active.
const NonogramLevelKey kFirst{NonogramDifficulty::Normal, NonogramLevelIndex{0}};
const NonogramLevelKey kThird{NonogramDifficulty::Normal, NonogramLevelIndex{2}};

// The path is relative to the root and follows the names of the children. Null when a part is not
// there, so a renamed object shows up as a failed assertion in the callers that check.
Engine::GameObject* Find(Engine::GameObject* root, const char* path) {
    Engine::Transform* t = root->transform()->Find(path);
    return t ? t->gameObject() : nullptr;
}

// Looks the popup up by the type of its component. Null when none is open; the system container
// has to exist, so a level must have been started.
template <class T>
T* OpenPopup() {
    Engine::GameObject* go = App::DemoLevel::Current().System->PopupStack->FindOpenedByType<T>();
    return go ? go->GetComponent<T>() : nullptr;
}
Framework::YesNoPopup* OpenQuestion() { return OpenPopup<Framework::YesNoPopup>(); }
NonogramMenuPopup* OpenMenu() { return OpenPopup<NonogramMenuPopup>(); }

// Taken before and after an action, the difference tells how many cells the action changed.
int CountCells(const NonogramGameContext& ctx, FillState state) {
    int n = 0;
    const int size = ctx.BoardLayout.Size();
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            if (ctx.BoardModel()(x, y) == state) ++n;
    return n;
}

}  // namespace

TEST_F(LevelFlowTest, ALevelIsPlayedByMouseFromStartToResultToTheNextLevel) {
    auto* ctx = Start(kFirst);
    ASSERT_TRUE(ctx);
    EXPECT_EQ(Sink.Events.at(0).Name, "NonogramGame_LevelStart");
    // Read before playing, so the reward can be checked as a difference and not as a fixed
    // balance.
    const int gold = Record->Wallet->Gold().Raw();
    // One wrong guess: filling a cell the picture leaves empty.
    const auto [ex, ey] = EmptyBlankCell();
    Click(CellPoint(ex, ey));
    // The guess is counted as a mistake, but the cell stays blank on the board.
    EXPECT_EQ(ctx->GameModel->WrongGuessCount().Value(), 1);
    EXPECT_EQ(ctx->BoardModel()(ex, ey), FillState::Blank);
    FillEverything();
    Frame();
    EXPECT_TRUE(ctx->IsCompleted);
    EXPECT_EQ(LastEvent("NonogramGame_LevelComplete")->Int("WrongGuessCount"), 1);
    // Long enough for the completion to play out and the result screen to offer its reward.
    Seconds(4);
    NonogramResultPresenter* presenter = Services().ResultPanelManager->Instance();
    ASSERT_TRUE(presenter);
    ASSERT_TRUE(presenter->IsAcceptShown());
    // A single mistake still earns all three stars.
    EXPECT_EQ(presenter->NewStarCount(), 3);
    // Nothing of the win is stored before the reward is taken.
    EXPECT_FALSE(Record->NonogramResult().IsCompleted(kFirst));
    ExpectNothingHeld();

    Click(presenter->_acceptRewardButton);
    // The click alone stores the win: stars, gold, progress to index 1 and the removal of the
    // saved board are all expected before any more time passes.
    EXPECT_TRUE(presenter->IsWinStored());
    EXPECT_EQ(Record->GetNonogramResultRepo(NonogramDifficulty::Normal).GetStarCount(NonogramLevelIndex{0}), 3);
    EXPECT_EQ(Record->Wallet->Gold().Raw(), gold + 5);
    EXPECT_EQ((*Record->NonogramProgress)[NonogramDifficulty::Normal], NonogramLevelIndex{1});
    EXPECT_FALSE(GameModels::GameSnapshotIO::Exists(kFirst));
    // The wallet already has the gold, but the shown amount only catches up when the coins land,
    // which needs this wait.
    Seconds(3.5);
    // The coins landed on the shown gold; the save wrote the record with the win.
    EXPECT_EQ(ctx->DisplayValues->Gold.Raw(), gold + 5);
    EXPECT_GE(Services().Saves, 1);
    std::shared_ptr<GameModels::UserData> saved;
    // Loads into a separate object, so the expectation is about the file on disk and not about the
    // record in memory.
    ASSERT_TRUE(GameServices::UserDataIO::TryLoad(GameServices::UserDataIO::GetDefaultDataPath(),
                                                  GameServices::UserDataIO::GetDefaultArchiveDir(), saved));
    EXPECT_TRUE(saved->NonogramResult().IsCompleted(kFirst));

    // A first tutorial level offers the next level only (no share, no replay).
    Engine::GameObject* next = Find(presenter->gameObject(), "Card/ActionButtons/TutorialGroup/Normal/PlayNextLevelButton");
    ASSERT_TRUE(next && next->activeInHierarchy());
    EXPECT_FALSE(Find(presenter->gameObject(), "Card/ShareOrReplay")->activeInHierarchy());
    Click(next);
    Frame(3);
    auto* second = Level();
    ASSERT_TRUE(second);
    // Only the address of the first context is compared. Its level has been left, so nothing may
    // be read through it any more.
    EXPECT_NE(second, ctx);
    EXPECT_EQ(second->LevelKey(), kFirst.Next());
    EXPECT_FALSE(presenter->gameObject()->activeInHierarchy());
    EXPECT_EQ(LastEvent("NonogramGame_Exit")->Int("ExitMode"), 0);
    // The whole list is compared, so an event that is missing, doubled or out of order fails here.
    EXPECT_EQ(EventNames(), (std::vector<std::string>{"NonogramGame_LevelStart", "NonogramGame_LevelComplete",
                                                      "NonogramGame_Exit", "NonogramGame_LevelStart"}));
    // The next level plays: its first fill lands.
    Frame(2);
    // One cell stays blank, which keeps the second level from completing and starting its own
    // result flow.
    FillEverything(1);
    EXPECT_FALSE(second->IsCompleted);
    ExpectNothingHeld();
    EXPECT_TRUE(Failures.empty()) << Failures.front();
}

TEST_F(LevelFlowTest, AHintCrossesOnlyEmptyCellsAndARefusedHintTakesNothingAndShowsNothing) {
    auto* ctx = Start(kThird);
    ASSERT_TRUE(ctx);
    auto* button = ctx->Activity->GetComponentInChildren<HintButtonControl>();
    ASSERT_TRUE(button && button->IsActive);
    const int items = Record->Wallet->HintItem();
    // The test spends an item further down, so a record without any would not reach the path it is
    // about.
    ASSERT_GT(items, 0);
    const int wrong = ctx->GameModel->WrongGuessCount().Value();
    const int crossed = CountCells(*ctx, FillState::Negative);

    // Another transaction is open: the hint's own is refused.
    ASSERT_TRUE(Services().Transactor->Begin(Framework::TransactionType::AdRewardPencil));
    Click(button->gameObject());
    Seconds(2);
    EXPECT_EQ(Record->Wallet->HintItem(), items);
    EXPECT_EQ(CountCells(*ctx, FillState::Negative), crossed);
    // An empty layer shows that no hint animation was started before the refusal.
    EXPECT_EQ(ctx->Activity->transform()->Find("BoardContainer/BoardOrigin/HintLayer")->childCount(), 0);
    EXPECT_TRUE(button->IsActive);
    EXPECT_EQ(LastEvent("NonogramGame_HintUsed"), nullptr);
    ExpectNothingHeld();
    // Has to be closed before the second try, or that one would be refused in the same way.
    Services().Transactor->End();

    // Now it goes through: one item, up to 3 (5 x 5) or 5 cells, all empty in the picture.
    Click(button->gameObject());
    // The lock is held from the click on while the hint plays. The check for held locks further
    // down shows that it is given back.
    EXPECT_TRUE(Framework::TouchLock::IsLocked());
    Seconds(0.5);
    Shot("level_flow_hint.png");
    Seconds(1.5);
    EXPECT_EQ(Record->Wallet->HintItem(), items - 1);
    const int expected = ctx->BoardLayout.Size() == 5 ? 3 : 5;
    EXPECT_EQ(CountCells(*ctx, FillState::Negative), crossed + expected);
    const int size = ctx->BoardLayout.Size();
    // Looks at the whole board and not only at the new crosses, so a hint that crossed a cell of
    // the picture would be found wherever it was.
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            if (ctx->BoardModel()(x, y) == FillState::Negative) EXPECT_FALSE(CellTypeUtils::IsFill(ctx->LevelData()(x, y)));
    // Crosses made by a hint do not count as mistakes.
    EXPECT_EQ(ctx->GameModel->WrongGuessCount().Value(), wrong);
    ASSERT_TRUE(LastEvent("NonogramGame_HintUsed"));
    ASSERT_TRUE(LastEvent("NonogramGame_HintUseTried"));
    EXPECT_EQ(LastEvent("NonogramGame_HintUseTried")->Int("WrongGuessCount"), wrong);
    // Whether the save has already run by now depends on timing, so either a waiting change or a
    // finished save is accepted.
    EXPECT_TRUE(Services().Flag->IsDirty || Services().Saves > 0);
    ExpectNothingHeld();
    EXPECT_TRUE(Failures.empty());
}

TEST_F(LevelFlowTest, WithNoHintItemsTheRefillIsOfferedAndOnlyAWatchedAdvertAddsItems) {
    // Emptied before the start, so the button shows its advert icon from the first frame.
    Record->Wallet->MinusHintItem(Record->Wallet->HintItem());
    auto* ctx = Start(kThird);
    ASSERT_TRUE(ctx);
    auto* button = ctx->Activity->GetComponentInChildren<HintButtonControl>();
    ASSERT_TRUE(button);
    EXPECT_TRUE(Find(ctx->Activity, "Controls/TouchControl/HintAnchor/HintButton/Face/AdIcon")->activeSelf());
    auto& seams = NonogramGameSeams::Current();
    int loads = 0, plays = 0;
    PlayAdResult outcome = PlayAdResult::Success;
    bool canPlay = false;
    // The seams read these locals by reference, so each case only has to change canPlay and
    // outcome.
    seams.CanPlayRewardedAdvert = [&] { return canPlay; };
    seams.LoadRewardedAdvertIfNecessary = [&] { ++loads; };
    seams.PlayRewardedAdvert = [&]() -> Engine::Task<PlayAdResult> {
        ++plays;
        EXPECT_TRUE(Framework::TouchLock::IsLocked());  // touches are blocked while it plays
        // The delay runs on stepped frames, so the advert is still playing right after the answer
        // and over before the 0.7 seconds below are up.
        co_await Engine::Delay(0.5);
        co_return outcome;
    };
    const int crossed = CountCells(*ctx, FillState::Negative);
    struct Case {
        const char* Name;
        bool Yes, CanPlay;
        PlayAdResult Outcome;
        // Loads and Plays are running totals over all cases so far, not counts for one case.
        int Items, Loads, Plays;
        bool Toast;
    };
    // The order matters. The watched advert comes last because it adds 10 items, after which a tap
    // would use a hint instead of asking. Loads stays at 1 since only the second case finds no
    // advert ready, and Plays goes 0, 0, 1, 2, 3.
    const Case cases[] = {
        {"no", false, true, PlayAdResult::Success, 0, 0, 0, false},
        {"no advert ready", true, false, PlayAdResult::Success, 0, 1, 0, true},
        {"advert failed", true, true, PlayAdResult::Failed, 0, 1, 1, true},
        {"advert cancelled", true, true, PlayAdResult::Cancelled, 0, 1, 2, false},
        {"advert watched", true, true, PlayAdResult::Success, 10, 1, 3, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        canPlay = c.CanPlay;
        outcome = c.Outcome;
        Seconds(2.5);  // any toast of the case before has gone
        // Without items the tap opens the question and does not try a hint.
        Click(button->gameObject());
        Framework::YesNoPopup* question = OpenQuestion();
        ASSERT_TRUE(question);
        if (c.Yes) question->HandleClickYes();
        else question->HandleClickNo();
        Seconds(0.7);  // the advert, when one plays, takes half a second
        // Taken while a toast would still be visible. The alpha is checked as well as the text,
        // because the text alone does not tell whether the toast is on the screen.
        const bool toast = Framework::Noticer::CurrentAlpha() > 0 &&
                           Framework::Noticer::CurrentText() == GameData::Texts::Get(Localization::Common::Noti_TryLater);
        Seconds(0.5);
        EXPECT_EQ(Record->Wallet->HintItem(), c.Items);
        EXPECT_EQ(loads, c.Loads);
        EXPECT_EQ(plays, c.Plays);
        EXPECT_EQ(toast, c.Toast);
        // A refill never crosses a cell: the player taps again to use a hint.
        EXPECT_EQ(CountCells(*ctx, FillState::Negative), crossed);
        EXPECT_TRUE(button->IsActive);
        ExpectNothingHeld();
    }
    // With items in the wallet again, the button no longer offers an advert.
    EXPECT_FALSE(Find(ctx->Activity, "Controls/TouchControl/HintAnchor/HintButton/Face/AdIcon")->activeSelf());
}

TEST_F(LevelFlowTest, AFailedWinShowsAMessageWithTheWayBackAndHoldsNothing) {
    auto* ctx = Start(kThird);
    ASSERT_TRUE(ctx);
    FillEverything();
    Seconds(4);
    NonogramResultPresenter* presenter = Services().ResultPanelManager->Instance();
    ASSERT_TRUE(presenter && presenter->IsAcceptShown());
    // Another transaction is open when the reward is taken: the win cannot be stored.
    ASSERT_TRUE(Services().Transactor->Begin(Framework::TransactionType::AdRewardPencil));
    Click(presenter->_acceptRewardButton);
    // The failure is known within the click itself, and the message panel replaces the button for
    // the reward, so the reward cannot be taken a second time.
    EXPECT_TRUE(presenter->IsWinFailed());
    EXPECT_TRUE(presenter->_failurePanel->activeInHierarchy());
    Frame(2);
    Shot("level_flow_result_failed.png");
    EXPECT_FALSE(presenter->IsAcceptShown());
    EXPECT_FALSE(Record->NonogramResult().IsCompleted(kThird));
    Frame(3);
    ExpectNothingHeld();
    // The back key takes the way back, once.
    BackKey();
    // The second press has to go unheard: the list of exits below holds a single entry.
    BackKey();
    Frame(3);
    EXPECT_EQ(TowerExits, std::vector<int>{3});
    EXPECT_EQ(Level(), nullptr);
    // The transaction belongs to the test, so the level left without closing it, and it is ended
    // here by hand.
    Services().Transactor->End();
    ExpectNothingHeld();
    EXPECT_TRUE(Failures.empty()) << Failures.front();
}

// A win waiting on the result screen is not stored yet. The request to close the app has to store
// it, since the player will not get to press the button.
TEST_F(LevelFlowTest, TheWinSurvivesTheAppClosedOnTheResultScreen) {
    auto* ctx = Start(kThird);
    ASSERT_TRUE(ctx);
    FillEverything();
    Seconds(4);
    NonogramResultPresenter* presenter = Services().ResultPanelManager->Instance();
    ASSERT_TRUE(presenter && presenter->IsAcceptShown());
    EXPECT_FALSE(Record->NonogramResult().IsCompleted(kThird));
    Engine::Application::NotifyCloseRequested();
    // No frame is stepped after the request, so the win has to be stored and saved within the
    // call.
    EXPECT_TRUE(Record->NonogramResult().IsCompleted(kThird));
    std::shared_ptr<GameModels::UserData> saved;
    ASSERT_TRUE(GameServices::UserDataIO::TryLoad(GameServices::UserDataIO::GetDefaultDataPath(),
                                                  GameServices::UserDataIO::GetDefaultArchiveDir(), saved));
    EXPECT_TRUE(saved->NonogramResult().IsCompleted(kThird));
    EXPECT_EQ(saved->Wallet->Gold(), Record->Wallet->Gold());
    // The stored win is not stored twice when the reward is taken after all.
    const int gold = Record->Wallet->Gold().Raw();
    // Calls the handler directly, as a late click would, and the gold must not rise a second time.
    presenter->HandleAcceptReward();
    Frame();
    EXPECT_EQ(Record->Wallet->Gold().Raw(), gold);
}

TEST_F(LevelFlowTest, CoinsStillFlyingWhenTheLevelIsLeftTouchNothingOfIt) {
    auto* ctx = Start(kThird);
    ASSERT_TRUE(ctx);
    FillEverything();
    Seconds(4);
    NonogramResultPresenter* presenter = Services().ResultPanelManager->Instance();
    ASSERT_TRUE(presenter && presenter->IsAcceptShown());
    // Read before the reward is taken, so the comparison at the end shows that the gold was stored
    // although the coins had no level left to land in.
    const int gold = Record->Wallet->Gold().Raw();
    presenter->HandleAcceptReward();
    Seconds(0.3);  // the coins are in the air
    // Leaves the level in mid flight without waiting for the exit to finish. The three seconds
    // after it run past the moment when the coins would have landed.
    Services().Exit->ExitAsync(ctx->Activity, NonogramGameExitMode::Tower, {}).Forget();
    Seconds(3);
    EXPECT_EQ(Level(), nullptr);
    EXPECT_GT(Record->Wallet->Gold().Raw(), gold) << "the reward was stored before the coins flew";
    ExpectNothingHeld();
}

TEST_F(LevelFlowTest, TheExitRunsOnceAndEveryLockIsGivenBackWhenAStepFailsOrTheLevelGoes) {
    auto* ctx = Start(kThird);
    ASSERT_TRUE(ctx);
    auto exit = Services().Exit;
    // Asked twice at once: one exit.
    exit->ExitAsync(ctx->Activity, NonogramGameExitMode::Tower, {}).Forget();
    exit->ExitAsync(ctx->Activity, NonogramGameExitMode::Tower, {}).Forget();
    // The lock is taken inside the first call, before any frame runs, so no touch can slip in
    // between.
    EXPECT_TRUE(Framework::TouchLock::IsLocked());
    Frame(3);
    EXPECT_EQ(TowerExits, std::vector<int>{3});
    int exits = 0;
    // The comparison adds 1 for each matching event, which counts the exits that were reported as
    // well as those that reached the seam.
    for (const auto& e : Sink.Events) exits += e.Name == "NonogramGame_Exit";
    EXPECT_EQ(exits, 1);
    ExpectNothingHeld();
    EXPECT_EQ(Level(), nullptr);
}

TEST_F(LevelFlowTest, LeavingTwiceFromTheMenuLeavesOnce) {
    auto* ctx = Start(kThird);
    ASSERT_TRUE(ctx);
    auto* game = ctx->Activity->GetComponent<NonogramGame>();
    game->ExitGame();
    // The reset comes in the same frame as the exit and must be ignored. The first request wins,
    // so the way leads to the tower and no new level starts.
    game->ResetGame();
    Frame(3);
    int paused = 0, exits = 0;
    for (const auto& e : Sink.Events) {
        paused += e.Name == "NonogramGame_LevelPaused";
        exits += e.Name == "NonogramGame_Exit";
    }
    // The pause is reported once too, so the second request is stopped before it sends anything.
    EXPECT_EQ(paused, 1);
    EXPECT_EQ(exits, 1);
    EXPECT_EQ(TowerExits, std::vector<int>{3});
    ExpectNothingHeld();
}

TEST_F(LevelFlowTest, NothingStaysHeldWhenTheLevelGoesAtAnyMomentOfTheCompletion) {
    // The moments are spread from the first frames after the last fill to the end of the
    // completion, so different steps are cut off while they may hold a lock.
    for (double at : {0.05, 0.4, 1.2, 2.0, 2.6, 3.2}) {
        SCOPED_TRACE(at);
        auto* ctx = Start(kThird);
        ASSERT_TRUE(ctx);
        FillEverything();
        Seconds(at);
        // Destroys the level's object directly, without the orderly exit, so each step still
        // running has to give back what it holds by itself.
        Engine::Destroy(ctx->Activity);
        // Longer than the rest of the completion from any of these moments, so a step that wrongly
        // went on would have shown itself.
        Seconds(4);
        ExpectNothingHeld();
        // Closes this round so that the next one starts afresh. The locks are checked before it,
        // while the system container is still there.
        App::DemoLevel::Shutdown();
    }
    EXPECT_TRUE(Failures.empty()) << Failures.front();
}

TEST_F(LevelFlowTest, AFailingWayToTheTowerIsReportedAndTheLevelCanBeLeftAgain) {
    auto* ctx = Start(kThird);
    ASSERT_TRUE(ctx);
    int calls = 0;
    NonogramGameSeams::Current().ExitToTower = [&](NonogramGameExitMode, GameBase::Nonogram::NonogramLevelKey) {
        // Only the first trip to the tower throws. The error is raised inside the exit, after the
        // level has asked to leave.
        if (++calls == 1) throw std::runtime_error("the tower is not there");
    };
    // A restart whose argument is not a board fails; the level stays and can be left.
    Services().Exit->ExitAsync(ctx->Activity, NonogramGameExitMode::Restart, std::string("not a board")).Forget();
    Frame(2);
    // One failure from the restart and the same level still running: the exiting mark has been
    // taken back, or the next request would be ignored as a repeat.
    ASSERT_EQ(Failures.size(), 1u);
    EXPECT_EQ(Level(), ctx);
    EXPECT_FALSE(ctx->IsExiting);
    ExpectNothingHeld();
    Services().Exit->ExitAsync(ctx->Activity, NonogramGameExitMode::Tower, {}).Forget();
    Frame(3);
    EXPECT_EQ(calls, 1);
    // The second entry is the error thrown by the seam. Here too the locks have to be free
    // afterwards.
    EXPECT_EQ(Failures.size(), 2u);
    ExpectNothingHeld();
}

TEST_F(LevelFlowTest, TheMenuOpensOnceByTheBackKeyAndSwitchesResetsAndLeaves) {
    auto* ctx = Start(kThird);
    ASSERT_TRUE(ctx);
    // Two presses close together: the second is queued along with the release of the first, before
    // the menu has had time to settle. Only one menu may open.
    Engine::Input::QueueKey(Engine::KeyCode::Escape, true);
    Frame();
    Engine::Input::QueueKey(Engine::KeyCode::Escape, false);
    Engine::Input::QueueKey(Engine::KeyCode::Escape, true);
    Frame();
    Engine::Input::QueueKey(Engine::KeyCode::Escape, false);
    Frame(3);
    auto* menu = OpenMenu();
    ASSERT_TRUE(menu);
    Frame(2);
    Shot("level_flow_menu.png");
    int opened = 0;
    for (const auto& e : Sink.Events) opened += e.Name == "NonogramMenu_PopupOpen";
    EXPECT_EQ(opened, 1);
    // The sound choices are the global preferences.
    Click(menu->_sfxToggle->gameObject());
    // The preference stores the mute while the toggle shows the sound, so a stored 1 goes with a
    // toggle that is off.
    EXPECT_EQ(Engine::PlayerPrefs::GetInt("Sound_Sfx_Mute"), 1);
    EXPECT_FALSE(menu->_sfxToggle->IsOn());
    Click(menu->_bgmToggle->gameObject());
    EXPECT_EQ(Engine::PlayerPrefs::GetInt("Sound_Bgm_Mute"), 1);
    // The cross keys: the scheme switches at once and is kept.
    Click(menu->_crossKeyToggle->gameObject());
    // Changes in the running level, with no restart: the same context reports the new scheme and
    // already has the cross control among its children.
    EXPECT_EQ(ctx->ControlProvider.Get(), NonogramControlType::Cross);
    EXPECT_TRUE(ctx->Activity->GetComponentInChildren<CrossControl>());

    // Reset: a wrong guess and a fill, then the question; no keeps the menu and the board.
    menu->_crossKeyToggle->HandleClick();  // back to touch
    BackKey();  // closes the menu
    Frame(2);
    const auto [ex, ey] = EmptyBlankCell();
    Click(CellPoint(ex, ey));
    // The mistake gives the restart something to clear. Without it the zero further down would
    // prove nothing.
    ASSERT_EQ(ctx->GameModel->WrongGuessCount().Value(), 1);
    BackKey();
    menu = OpenMenu();
    // Opens the question and changes nothing yet. Answering no must leave both the menu and the
    // same level in place.
    menu->HandleOnClickReset();
    Frame();
    OpenQuestion()->HandleClickNo();
    Frame(2);
    EXPECT_TRUE(OpenMenu());
    EXPECT_EQ(Level(), ctx);
    menu->HandleOnClickReset();
    Frame();
    OpenQuestion()->HandleClickYes();
    Frame(4);
    auto* restarted = Level();
    ASSERT_TRUE(restarted);
    EXPECT_NE(restarted, ctx);
    // A reset drops the mistakes, while the pause event sent on the way out still carries the old
    // count of 1.
    EXPECT_EQ(restarted->GameModel->WrongGuessCount().Value(), 0);
    EXPECT_EQ(LastEvent("NonogramGame_LevelPaused")->Int("WrongGuessCount"), 1);
    EXPECT_EQ(LastEvent("NonogramGame_Exit")->Int("ExitMode"), 2);
    ExpectNothingHeld();

    // Leave: the snapshot is kept and the way goes to the tower.
    FillEverything(2);
    // Taken before leaving, because the context is gone afterwards. The kept file is compared with
    // it as a whole.
    const GameModels::GameSnapshot board = restarted->GameModel->CreateSnapshot();
    BackKey();
    menu = OpenMenu();
    menu->HandleOnClickExit();
    Frame(4);
    EXPECT_EQ(TowerExits, std::vector<int>{3});
    GameModels::GameSnapshot kept;
    ASSERT_TRUE(GameModels::GameSnapshotIO::TryLoad(kThird, kept));
    EXPECT_EQ(kept, board);
    ExpectNothingHeld();
    EXPECT_TRUE(Failures.empty()) << Failures.front();
}

namespace {
// Stands in for the shops' skin selector popup.
class FakeSkinSelector : public Engine::Component, public ISkinSelector {};
}  // namespace

TEST_F(LevelFlowTest, AChosenSkinRestartsTheLevelWithItsBoardAndMistakes) {
    Engine::Addressables::RegisterBuilder<Engine::Prefab>("NonogramSkinSelector", [] {
        return std::make_shared<Engine::Prefab>(Engine::Prefab::UI("NonogramSkinSelector", [](Engine::GameObject& root) {
            root.AddComponent<FakeSkinSelector>();
        }));
    });
    // The second owned skin is what makes the skin button appear, and it is given before the level
    // starts.
    Record->NonogramSkinInven->Own(GameBase::NonogramSkinKey::SkyNight);
    auto* ctx = Start(kThird);
    ASSERT_TRUE(ctx);
    const auto [ex, ey] = EmptyBlankCell();
    Click(CellPoint(ex, ey));
    FillEverything(3);
    // Holds one mistake and a board three cells short of done. The restarted level has to equal
    // it, which sets a skin change apart from a reset.
    const GameModels::GameSnapshot board = ctx->GameModel->CreateSnapshot();
    Engine::GameObject* skinButton = Find(ctx->Activity, "TopBar/SkinButton");
    ASSERT_TRUE(skinButton && skinButton->activeInHierarchy());  // two skins owned
    Click(skinButton);
    Frame(3);
    auto* selector = OpenPopup<FakeSkinSelector>();
    // The level itself has to have filled in OnSelect on the popup. Calling it stands for the
    // player's choice.
    ASSERT_TRUE(selector && selector->OnSelect);
    selector->OnSelect(GameBase::NonogramSkinKey::SkyNight);
    Frame(4);
    auto* restarted = Level();
    ASSERT_TRUE(restarted && restarted != ctx);
    // The restart reports exit mode 2, the same as a reset, so only the carried board and the new
    // skin tell the two apart.
    EXPECT_EQ(restarted->Skin->Key, GameBase::NonogramSkinKey::SkyNight);
    EXPECT_EQ(restarted->GameModel->CreateSnapshot(), board);
    EXPECT_EQ(restarted->GameModel->WrongGuessCount().Value(), 1);
    EXPECT_EQ(LastEvent("NonogramGame_Exit")->Int("ExitMode"), 2);
    EXPECT_TRUE(Failures.empty()) << Failures.front();
}
