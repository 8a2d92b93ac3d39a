// The first levels' tutorials in the tower: a scripted run through both opening
// stories (only the story's cells take strokes, the level cannot complete while the
// story runs, the effects on the board, the closing story after the reward), the mode
// of each level, and the opening story ended at each step by the skip button, the back
// key and a reload of the scene, after which nothing is held.
#include <functional>
#include <string>
#include <vector>

#include "App/SceneReloader.h"
#include "Framework/BackKeyLock.h"
#include "FrameworkScene/BackKeyInputManager.h"
#include "FrameworkScene/GlobalPopups.h"
#include "FrameworkScene/TouchLock.h"
#include "GameBase/Nonogram/CellType.h"
#include "GameBase/SaveFlag.h"
#include "GameBase/TransformContainer.h"
#include "GameFeature.NonogramGame/NonogramGameContext.h"
#include "GameFeature.NonogramGame/NonogramResult.h"
#include "GameFeature.NonogramTutorial/ActionButtonTutorial.h"
#include "GameFeature.NonogramTutorial/NonogramScenarioCommandPlayer.h"
#include "GameFeature.NonogramTutorial/NonogramTutorialFlow.h"
#include "GameFeature.NonogramTutorial/TutorialEffects.h"
#include "GameModels/FlagList.h"
#include "GameModels/UserData.h"
#include "GameServices/GameEventBus.h"
#include "GameServices/UserDataIO.h"
#include "ScenarioPlayer.Impl/DialogPanels.h"
#include "ScenarioPlayer.Impl/ScenarioPlayer.h"
#include "TowerFixture.h"
#include "engine/Scene/GameObject.h"
#include "engine/Scene/RectTransform.h"
#include "engine/Scene/SceneManager.h"

namespace {

namespace NG = GameBase::Nonogram;
using GameFeature::NonogramGame::NonogramGameContext;
using GameFeature::NonogramTutorial::NonogramTutorialFlow;
using Mode = NonogramTutorialFlow::ETutorialMode;

NG::NonogramLevelKey Normal(int i) { return {NG::NonogramDifficulty::Normal, static_cast<NG::NonogramLevelIndex>(i)}; }

class TutorialTest : public TowerFixture {
protected:
    void SetUp() override {
        TowerFixture::SetUp();
        EnterTowerFromTitle();
        StepSeconds(1.5);
        Record = Get<GameModels::UserData>();
        // The tower's own story command players (camera, cat actor) stay registered.
        TowerCommandPlayers = Player()->CommandPlayerCount();
    }
    int TowerCommandPlayers = 0;
    NonogramGameContext* Level() {
        return Get<GameBase::TransformContainer>()->ActivityRoot->GetComponentInChildren<NonogramGameContext>(true);
    }
    NonogramGameContext* StartLevel(NG::NonogramLevelKey key) {
        auto started = Get<GameServices::GameEventBus>()->RequestNonogramPlayLevel(key);
        EXPECT_TRUE(started.has_value());
        StepSeconds(1.2);
        return Level();
    }
    static NonogramTutorialFlow* Flow(NonogramGameContext* ctx) {
        return ctx ? ctx->Activity->GetComponentInChildren<NonogramTutorialFlow>(true) : nullptr;
    }
    std::shared_ptr<ScenarioPlayer::ScenarioPlayer> Player() { return Get<ScenarioPlayer::ScenarioPlayer>(); }
    void ProceedDialog() {
        if (auto* simple = dynamic_cast<ScenarioPlayer::DialogPanel_Simple*>(Player()->CurrentDialogPanel())) simple->Proceed();
    }
    static Engine::Vector2 CellPoint(NonogramGameContext* ctx, NG::Coord c) {
        const auto& cfg = ctx->BoardLayout.GetBoardSizeConfig();
        const float cell = ctx->BoardLayout.GetCellSize();
        return {cfg.Position.x + (c.X + 0.5f) * cell, cfg.Position.y + (c.Y + 0.5f) * cell};
    }
    // Plays the opening story: taps the dialog on, and fills the cells each wait asks
    // for; onWait(i) runs at the start of the i-th wait. Stops when the story ends or
    // when stopAtWait is reached.
    void RunOpeningStory(NonogramGameContext* ctx, const std::function<void(int)>& onWait = {}, int stopAtWait = -1) {
        NonogramTutorialFlow* flow = Flow(ctx);
        int waits = 0;
        std::vector<NG::Coord> last;
        for (int i = 0; i < 200 && flow->IsPlayingBeginningScenario(); ++i) {
            const std::vector<NG::Coord> cells = ctx->FillWhitelist.Cells();
            if (!cells.empty() && cells != last) {
                if (waits == stopAtWait) return;
                if (onWait) onWait(waits);
                ++waits;
                last = cells;
                for (const NG::Coord& c : cells)
                    if (ctx->BoardModel()[c] == NG::FillState::Blank) Click(CellPoint(ctx, c));
            } else {
                ProceedDialog();
            }
            StepSeconds(0.3);
        }
    }
    void FillRest(NonogramGameContext* ctx) {
        const int size = ctx->BoardLayout.Size();
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x)
                if (NG::CellTypeUtils::IsFill(ctx->LevelData()(x, y)) && ctx->BoardModel()(x, y) == NG::FillState::Blank)
                    Click(CellPoint(ctx, {x, y}));
    }
    // Takes the reward of a finished level.
    void AcceptReward() {
        StepSeconds(4);
        auto* presenter = Get<GameFeature::NonogramGame::NonogramResultPanelManager>()->Instance();
        ASSERT_NE(presenter, nullptr);
        ASSERT_TRUE(presenter->IsAcceptShown());
        presenter->HandleAcceptReward();
        StepSeconds(3.5);
    }
    void RunClosingStory() {
        for (int i = 0; i < 60 && Player()->IsPlaying(); ++i) {
            ProceedDialog();
            StepSeconds(0.3);
        }
        EXPECT_FALSE(Player()->IsPlaying());
    }
    int EffectObjects(NonogramGameContext* ctx) {
        Engine::Transform* root = ctx->Activity->transform()->Find("BoardContainer/BoardOrigin/BoardEffectRoot");
        if (!root) return -1;
        int n = 0;
        for (int i = 0; i < root->childCount(); ++i) n += root->GetChild(i)->childCount();
        return n;
    }
    // Nothing of the opening story is held any more.
    void ExpectStoryHoldsReleased(NonogramGameContext* ctx) {
        EXPECT_FALSE(ctx->FillWhitelist.IsEnabled());
        EXPECT_TRUE(ctx->FillWhitelist.Cells().empty());
        EXPECT_FALSE(ctx->CompleteBlockFlag.IsBlocked());
        EXPECT_EQ(Player()->CommandPlayerCount(), TowerCommandPlayers);
        EXPECT_EQ(EffectObjects(ctx), 0) << "every effect stopped";
        if (NonogramTutorialFlow* flow = Flow(ctx)) {
            EXPECT_FALSE(flow->IsPlayingBeginningScenario());
            EXPECT_FALSE(flow->_skipButton->activeSelf());
            EXPECT_EQ(Get<Framework::BackKeyInputManager>()->IndexOf(flow), -1);
        }
        ExpectNoLocks();
    }
    void ExpectNoLocks() {
        EXPECT_EQ(Framework::TouchLock::Count(), 0);
        EXPECT_EQ(Get<Framework::BackKeyLock>()->Count(), 0);
    }
    static Framework::YesNoPopup* OpenYesNo() {
        for (auto* popup : Engine::FindObjectsOfType<Framework::YesNoPopup>(false))
            if (popup->gameObject()->activeInHierarchy()) return popup;
        return nullptr;
    }

    std::shared_ptr<GameModels::UserData> Record;
};

TEST_F(TutorialTest, EachLevelGetsItsTutorialModeAndOthersRemoveTheFlow) {
    struct Case {
        NG::NonogramLevelKey key;
        bool completed;
        Mode mode;
    } cases[] = {
        {Normal(0), false, Mode::ScenarioPlay},        {Normal(1), false, Mode::ScenarioPlay},
        {Normal(2), false, Mode::ActionButtonTutorial}, {Normal(3), false, Mode::None},
        {Normal(0), true, Mode::None},                  {Normal(2), true, Mode::None},
        {{NG::NonogramDifficulty::Hard, NG::NonogramLevelIndex::First}, false, Mode::None},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key.ToString() + (c.completed ? " replay" : ""));
        if (c.completed) Record->GetNonogramResultRepo(c.key.Difficulty).SetCompleted(c.key.LevelIndex, 3);
        NonogramGameContext* ctx = StartLevel(c.key);
        ASSERT_NE(ctx, nullptr);
        NonogramTutorialFlow* flow = Flow(ctx);
        if (c.mode == Mode::None) {
            EXPECT_EQ(flow, nullptr) << "the flow removes itself";
        } else {
            ASSERT_NE(flow, nullptr);
            EXPECT_EQ(flow->SelectTutorialMode(), c.mode);
        }
        auto exit = ctx->ExitAsync(NG::NonogramGameExitMode::Tower);
        StepSeconds(0.5);
        ASSERT_EQ(Level(), nullptr);
        EXPECT_FALSE(Player()->IsPlaying()) << "a story of the level goes with it";
        EXPECT_EQ(Player()->CommandPlayerCount(), TowerCommandPlayers);
        if (c.completed) Record->GetNonogramResultRepo(c.key.Difficulty).SetCompleted(c.key.LevelIndex, 0);
    }
    ExpectNoLocks();
}

TEST_F(TutorialTest, AScriptedRunThroughBothTutorialsWithTheirEffectsAndClosingStories) {
    NonogramGameContext* ctx = StartLevel(Normal(0));
    ASSERT_NE(ctx, nullptr);
    NonogramTutorialFlow* flow = Flow(ctx);
    ASSERT_NE(flow, nullptr);
    ASSERT_TRUE(flow->IsPlayingBeginningScenario());
    EXPECT_TRUE(flow->_skipButton->activeSelf());
    EXPECT_TRUE(ctx->FillWhitelist.IsEnabled());
    EXPECT_TRUE(ctx->CompleteBlockFlag.IsBlocked());
    EXPECT_EQ(Player()->CommandPlayerCount(), TowerCommandPlayers + 1);
    EXPECT_GE(Get<Framework::BackKeyInputManager>()->IndexOf(flow), 0);
    Shot("nonostart_tutorial_1_opening.png");

    int shots = 0;
    RunOpeningStory(ctx, [&](int wait) {
        // The story's guides are on the board while it waits.
        EXPECT_GT(EffectObjects(ctx), 0);
        ASSERT_NE(flow->CommandPlayer(), nullptr);
        EXPECT_EQ(flow->CommandPlayer()->Tokens(), std::vector<std::string>{"row"});
        if (wait == 0) {
            // A stroke outside the story's cells changes nothing and counts no mistake.
            const int size = ctx->BoardLayout.Size();
            NG::Coord outside{-1, -1};
            for (int y = 0; y < size && outside.X < 0; ++y)
                for (int x = 0; x < size && outside.X < 0; ++x)
                    if (ctx->BoardModel()(x, y) == NG::FillState::Blank &&
                        !ctx->FillWhitelist.Check(NG::Coord{x, y}))
                        outside = {x, y};
            ASSERT_GE(outside.X, 0);
            Click(CellPoint(ctx, outside));
            EXPECT_EQ(ctx->BoardModel()[outside], NG::FillState::Blank);
            EXPECT_EQ(ctx->GameModel->WrongGuessCount().Value(), 0);
        }
        StepSeconds(0.5);
        Shot("nonostart_tutorial_1_wait_" + std::to_string(wait) + ".png");
        ++shots;
    });
    EXPECT_EQ(shots, 2) << "the first story waits for two rows";
    ExpectStoryHoldsReleased(ctx);
    EXPECT_FALSE(ctx->IsCompleted) << "the story's rows do not finish the picture";
    EXPECT_TRUE(Record->FlagList->IsOn(GameBase::FlagKey::NonogramTutorial));

    FillRest(ctx);
    StepSeconds(0.2);
    EXPECT_TRUE(ctx->IsCompleted);
    AcceptReward();
    EXPECT_TRUE(Player()->IsPlaying()) << "the closing story follows the reward";
    Shot("nonostart_tutorial_1_done.png");
    RunClosingStory();

    // On to the second tutorial level.
    auto next = ctx->ExitAsync(NG::NonogramGameExitMode::PlayNextLevel);
    StepSeconds(0.6);
    NonogramGameContext* second = Level();
    ASSERT_NE(second, nullptr);
    ASSERT_EQ(second->LevelKey(), Normal(1));
    ASSERT_NE(Flow(second), nullptr);
    ASSERT_TRUE(Flow(second)->IsPlayingBeginningScenario());
    int secondWaits = 0;
    RunOpeningStory(second, [&](int wait) {
        if (wait == 0) Shot("nonostart_tutorial_2_wait_0.png");
        ++secondWaits;
    });
    EXPECT_GT(secondWaits, 0);
    ExpectStoryHoldsReleased(second);
    FillRest(second);
    StepSeconds(0.2);
    EXPECT_TRUE(second->IsCompleted);
    AcceptReward();
    EXPECT_TRUE(Player()->IsPlaying());
    RunClosingStory();
    ExpectNoLocks();
}

TEST_F(TutorialTest, TheOpeningStoryEndedAtEachStepBySkipBackKeyOrReloadLeavesNothingHeld) {
    enum class End { Skip, BackKey, Reload };
    for (End end : {End::Skip, End::BackKey, End::Reload}) {
        for (int step : {0, 1, 2}) {
            SCOPED_TRACE("end " + std::to_string(static_cast<int>(end)) + " at step " + std::to_string(step));
            Record->FlagList->Set(GameBase::FlagKey::NonogramTutorial);
            NonogramGameContext* ctx = StartLevel(Normal(0));
            ASSERT_NE(ctx, nullptr);
            NonogramTutorialFlow* flow = Flow(ctx);
            ASSERT_TRUE(flow && flow->IsPlayingBeginningScenario());
            // Step 0: the first line; 1: the first wait; 2: the second wait.
            if (step > 0) RunOpeningStory(ctx, {}, step - 1);
            if (step == 1) ASSERT_FALSE(ctx->FillWhitelist.Cells().empty());
            const Engine::Ref<NonogramTutorialFlow> flowRef(flow);
            if (end == End::Reload) {
                auto reload = Get<App::SceneReloader>()->ReloadAsync();
                StepSeconds(2.5);
                ASSERT_TRUE(reload.IsCompletedSuccessfully());
                EXPECT_FALSE(flowRef) << "the level went with the scene";
                EXPECT_EQ(Level(), nullptr);
                EXPECT_FALSE(Player()->IsPlaying());
                EXPECT_EQ(Player()->CommandPlayerCount(), TowerCommandPlayers);
                StepSeconds(2.0);  // the reloaded tower's enter sequence
                ExpectNoLocks();
                continue;
            }
            if (end == End::Skip) flow->HandleOnClickSkipButton();
            else BackKey();
            StepSeconds(0.4);
            Framework::YesNoPopup* ask = OpenYesNo();
            ASSERT_NE(ask, nullptr) << "skipping asks first";
            EXPECT_TRUE(flow->IsPlayingBeginningScenario()) << "the story goes on behind the question";
            ask->HandleClickYes();
            StepSeconds(0.5);
            ExpectStoryHoldsReleased(ctx);
            EXPECT_FALSE(Record->FlagList->IsOn(GameBase::FlagKey::NonogramTutorial));
            std::shared_ptr<GameModels::UserData> saved;
            ASSERT_TRUE(GameServices::UserDataIO::TryLoad(GameServices::UserDataIO::GetDefaultDataPath(),
                                                          GameServices::UserDataIO::GetDefaultArchiveDir(), saved));
            EXPECT_FALSE(saved->FlagList->IsOn(GameBase::FlagKey::NonogramTutorial)) << "the cleared flag is saved";
            EXPECT_FALSE(Player()->IsPlaying());
            // The action-button tour follows the skip.
            EXPECT_NE(ctx->Activity->GetComponentInChildren<GameFeature::NonogramTutorial::ActionButtonTutorial>(true), nullptr);
            auto exit = ctx->ExitAsync(NG::NonogramGameExitMode::Tower);
            StepSeconds(0.5);
            ASSERT_EQ(Level(), nullptr);
            ExpectNoLocks();
        }
    }
}

}  // namespace
