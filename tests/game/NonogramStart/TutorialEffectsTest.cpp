// The board's tutorial effects and the story commands that drive them, on a level in
// the tower: where the lane dimming, the run outline, the arrow and the hand go in
// board units, tokens that count up and are never reused, stopping an unknown token,
// the story's token map (replaced, duplicated, stopped one by one or all at once),
// waits that end at once, the commands the player takes, and a picture of every
// effect on the board.
#include <memory>
#include <string>
#include <vector>

#include "Core/Exceptions.h"
#include "GameBase/TransformContainer.h"
#include "GameFeature.NonogramGame/NonogramGameContext.h"
#include "GameFeature.NonogramTutorial/NonogramScenarioCommandPlayer.h"
#include "GameFeature.NonogramTutorial/TutorialEffects.h"
#include "GameServices/GameEventBus.h"
#include "ScenarioPlayer/CommandControl.h"
#include "ScenarioPlayer/ScenarioCommand.h"
#include "TowerFixture.h"
#include "engine/Scene/GameObject.h"
#include "engine/Scene/RectTransform.h"
#include "engine/UI/Canvas.h"

namespace {

namespace NG = GameBase::Nonogram;
namespace SP = ScenarioPlayer;
using GameFeature::NonogramGame::NonogramGameContext;
using GameFeature::NonogramTutorial::NonogramScenarioCommandPlayer;
using GameFeature::NonogramTutorial::TutorialEffectCatalog;
using GameFeature::NonogramTutorial::TutorialEffectPlayer;

class TutorialEffectsTest : public TowerFixture {
protected:
    void SetUp() override {
        TowerFixture::SetUp();
        EnterTowerFromTitle();
        StepSeconds(1.5);
        // A level without a tutorial of its own.
        auto started = Get<GameServices::GameEventBus>()->RequestNonogramPlayLevel(
            NG::NonogramLevelKey{NG::NonogramDifficulty::Normal, static_cast<NG::NonogramLevelIndex>(3)});
        ASSERT_TRUE(started.has_value());
        StepSeconds(1.5);
        Ctx = Get<GameBase::TransformContainer>()->ActivityRoot->GetComponentInChildren<NonogramGameContext>(true);
        ASSERT_NE(Ctx, nullptr);
        Root = Ctx->Activity->transform()->Find("BoardContainer/BoardOrigin/BoardEffectRoot")->gameObject()->rectTransform();
        ASSERT_NE(Root, nullptr);
    }
    static Engine::RectTransform* Rt(Engine::GameObject* go) { return go->rectTransform(); }
    Engine::Task<SP::CommandControl> Play(SP::ScenarioCommandPtr command, Engine::CancellationToken token = {}) {
        return Player->PlayCommandAsync(std::move(command), *Tower().shared_from_this(), token);
    }
    // Plays a command and lets it run to its end.
    void PlayDone(SP::ScenarioCommandPtr command) {
        auto task = Play(std::move(command));
        StepSeconds(0.1);
        ASSERT_TRUE(task.IsCompletedSuccessfully());
    }
    template <class E>
    void PlayFails(SP::ScenarioCommandPtr command) {
        auto task = Play(std::move(command));
        StepSeconds(0.1);
        ASSERT_TRUE(task.IsFaulted());
        EXPECT_THROW(task.Result(), E);
    }

    NonogramGameContext* Ctx = nullptr;
    Engine::RectTransform* Root = nullptr;
    std::shared_ptr<NonogramScenarioCommandPlayer> Player;
};

TEST_F(TutorialEffectsTest, TheDimmingRunOutlineArrowAndHandStandWhereTheBoardSaysAndStopByToken) {
    const int b = Ctx->BoardModel().BoardSize;
    TutorialEffectPlayer effects(Root, TutorialEffectCatalog::Create(), b);
    struct Case {
        NG::Lane lane;
        Engine::Vector2 firstPos, firstSize, secondPos, secondSize;
    };
    const float B = static_cast<float>(b);
    const Case cases[] = {
        {NG::Lane::Horizontal(0), {50 * B, 0}, {100 * B, 0}, {50 * B, 100 * (B - (B - 1) / 2)}, {100 * B, 100 * (B - 1)}},
        {NG::Lane::Horizontal(b - 1), {50 * B, 50 * (B - 1)}, {100 * B, 100 * (B - 1)}, {50 * B, 100 * B}, {100 * B, 0}},
        {NG::Lane::Vertical(2), {100, 50 * B}, {200, 100 * B}, {100 * (B - (B - 3) / 2), 50 * B}, {100 * (B - 3), 100 * B}},
    };
    int expectedToken = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lane.ToString());
        const int token = effects.PlayLaneHighlight(c.lane);
        EXPECT_EQ(token, expectedToken++);
        Engine::GameObject* holder = effects.Instance(token);
        ASSERT_NE(holder, nullptr);
        EXPECT_EQ(holder->GetName(), c.lane.ToString());
        ASSERT_EQ(holder->transform()->childCount(), 2);
        auto* first = holder->transform()->GetChild(0)->gameObject()->rectTransform();
        auto* second = holder->transform()->GetChild(1)->gameObject()->rectTransform();
        EXPECT_EQ(first->anchoredPosition(), c.firstPos);
        EXPECT_EQ(first->sizeDelta(), c.firstSize);
        EXPECT_EQ(second->anchoredPosition(), c.secondPos);
        EXPECT_EQ(second->sizeDelta(), c.secondSize);
        effects.Stop(token);
    }

    // A run of one cell in a row; a run in a column, turned and grown the other way.
    const int one = effects.PlayBlockHighlight(NG::Lane::Horizontal(1), NG::LaneSpan(2, 3), false, 0);
    auto* rowRun = Rt(effects.Instance(one)->transform()->GetChild(0)->gameObject());
    EXPECT_EQ(rowRun->sizeDelta(), (Engine::Vector2{120, 120}));
    EXPECT_EQ(rowRun->anchoredPosition(), (Engine::Vector2{190, 90}));
    const int col = effects.PlayBlockHighlight(NG::Lane::Vertical(3), NG::LaneSpan(0, 3), true, 1);
    auto* colRun = Rt(effects.Instance(col)->transform()->GetChild(0)->gameObject());
    EXPECT_EQ(colRun->sizeDelta(), (Engine::Vector2{320, 120}));
    EXPECT_EQ(colRun->anchoredPosition(), (Engine::Vector2{410, -10}));
    EXPECT_NEAR(colRun->localEulerAngles().z, 90, 0.01);
    EXPECT_EQ(effects.Instance(col)->GetName(), NG::LaneSpan(0, 3).ToString());
    EXPECT_THROW(effects.PlayBlockHighlight(NG::Lane::Horizontal(0), NG::LaneSpan(0, 1), false, 99), Core::ArgumentOutOfRangeException);

    const int rowArrow = effects.PlayLaneArrow(NG::Lane::Horizontal(1));
    EXPECT_EQ(Rt(effects.Instance(rowArrow))->anchoredPosition(), (Engine::Vector2{-50, 150}));
    const int colArrow = effects.PlayLaneArrow(NG::Lane::Vertical(0));
    EXPECT_EQ(Rt(effects.Instance(colArrow))->anchoredPosition(), (Engine::Vector2{50, (B + 0.5f) * 100}));
    EXPECT_NEAR(effects.Instance(colArrow)->transform()->localEulerAngles().z, 270, 0.01);
    const int ring = effects.PlayCellHighlight({1, 1});
    EXPECT_EQ(Rt(effects.Instance(ring))->anchoredPosition(), (Engine::Vector2{150, 150}));
    const int hand = effects.PlayTouchGuide({0, 2}, {b - 1, 2});
    EXPECT_EQ(Rt(effects.Instance(hand))->anchoredPosition(), (Engine::Vector2{50, 250}));
    StepSeconds(2.0);
    EXPECT_GT(Rt(effects.Instance(hand))->anchoredPosition().x, 50) << "the hand slides toward the last cell";
    Shot("nonostart_tutorial_effects.png");

    // Stopped during its wait: its loop ends at the next check, without errors.
    effects.Stop(hand);
    StepSeconds(3.0);
    EXPECT_THROW(effects.Stop(hand), Core::KeyNotFoundException) << "a stopped token is gone";
    const int after = effects.PlayCellHighlight({0, 0});
    EXPECT_GT(after, hand) << "tokens are never reused";
    for (int t : {one, col, rowArrow, colArrow, ring, after}) effects.Stop(t);
    EXPECT_EQ(effects.Count(), 0);
}

TEST_F(TutorialEffectsTest, TheStoryTokenMapWaitsThatEndAtOnceAndTheCommandsTakenByThePlayer) {
    Player = std::make_shared<NonogramScenarioCommandPlayer>(*Ctx);
    EXPECT_TRUE(Player->CanPlayCommand(SP::NonogramBlinkClueStartScenarioCommand()));
    EXPECT_TRUE(Player->CanPlayCommand(SP::ScreenDimmedStartCommand()));
    EXPECT_TRUE(Player->CanPlayCommand(SP::ScreenDimmedEndCommand()));
    EXPECT_FALSE(Player->CanPlayCommand(*SP::NullScenarioCommand::Instance()));

    // Two arrows: two entries of their own; one stop without a token ends both.
    PlayDone(std::make_shared<SP::NonogramPlayLaneArrowScenarioCommand>(NG::Lane::Horizontal(0)));
    PlayDone(std::make_shared<SP::NonogramPlayLaneArrowScenarioCommand>(NG::Lane::Vertical(1)));
    EXPECT_EQ(Player->Tokens(), (std::vector<std::string>{"TutorialEffect_0", "TutorialEffect_1"}));
    PlayDone(std::make_shared<SP::NonogramStopEffectScenarioCommand>(std::nullopt));
    EXPECT_TRUE(Player->Tokens().empty());
    EXPECT_EQ(Player->EffectPlayer()->Count(), 0);

    // A lane highlight under a used token replaces it; a run under a used token fails.
    PlayDone(std::make_shared<SP::NonogramPlayLaneHighlightScenarioCommand>("lane", NG::Lane::Horizontal(1)));
    PlayDone(std::make_shared<SP::NonogramPlayLaneHighlightScenarioCommand>("lane", NG::Lane::Horizontal(2)));
    EXPECT_EQ(Player->Tokens(), std::vector<std::string>{"lane"});
    PlayDone(std::make_shared<SP::NonogramPlayBlockHighlightScenarioCommand>("run", NG::Lane::Horizontal(1), NG::LaneSpan(0, 2), false, 0));
    PlayFails<Core::ArgumentException>(
        std::make_shared<SP::NonogramPlayBlockHighlightScenarioCommand>("run", NG::Lane::Horizontal(1), NG::LaneSpan(0, 2), false, 0));
    PlayDone(std::make_shared<SP::NonogramPlayTouchGuideScenarioCommand>("hand", NG::Lane::Horizontal(0), 0, 3));
    PlayDone(std::make_shared<SP::NonogramStopEffectScenarioCommand>(std::optional<std::string>("run")));
    EXPECT_EQ(Player->Tokens(), (std::vector<std::string>{"lane", "hand"}));
    PlayFails<Core::KeyNotFoundException>(std::make_shared<SP::NonogramStopEffectScenarioCommand>(std::optional<std::string>("nope")));

    // Waits: cells already filled, or a lane whose picture has none, end after a frame.
    Ctx->FillWhitelist.SetEnabled(true);
    const NG::LevelData& level = Ctx->LevelData();
    int emptyRow = -1;
    for (int y = 0; y < level.Size && emptyRow < 0; ++y) {
        bool any = false;
        for (int x = 0; x < level.Size; ++x) any = any || level.IsFill(NG::Lane::Horizontal(y), x);
        if (!any) emptyRow = y;
    }
    if (emptyRow >= 0) {
        auto wait = Play(std::make_shared<SP::NonogramWaitLaneToBeCompleteScenarioCommand>(NG::Lane::Horizontal(emptyRow)));
        EXPECT_FALSE(wait.IsCompleted());
        Step(2);
        EXPECT_TRUE(wait.IsCompletedSuccessfully());
        EXPECT_TRUE(Ctx->FillWhitelist.Cells().empty());
    }
    NG::Coord filled{-1, -1};
    for (int y = 0; y < level.Size && filled.X < 0; ++y)
        for (int x = 0; x < level.Size && filled.X < 0; ++x)
            if (level.IsFill(NG::Lane::Horizontal(y), x)) filled = {x, y};
    Ctx->BoardModel().Fill(filled, NG::FillState::Positive);
    auto wait = Play(std::make_shared<SP::NonogramWaitCoordsToBeCompleteScenarioCommand>(NG::Lane::Horizontal(filled.Y),
                                                                                           std::vector<int>{filled.X}));
    Step(2);
    EXPECT_TRUE(wait.IsCompletedSuccessfully());
    EXPECT_TRUE(Ctx->FillWhitelist.Cells().empty());
    // A wait cancelled by the story's skip leaves the whitelist empty.
    Engine::CancellationTokenSource skip;
    const NG::Coord other = filled.X + 1 < level.Size ? NG::Coord{filled.X + 1, filled.Y} : NG::Coord{0, filled.Y};
    Ctx->BoardModel().Fill(filled, NG::FillState::Blank);
    auto cancelled = Play(std::make_shared<SP::NonogramWaitCoordsToBeCompleteScenarioCommand>(NG::Lane::Horizontal(filled.Y),
                                                                                                std::vector<int>{filled.X, other.X}),
                          skip.Token());
    Step(2);
    EXPECT_FALSE(cancelled.IsCompleted());
    EXPECT_FALSE(Ctx->FillWhitelist.Cells().empty());
    skip.Cancel();
    Step(2);
    EXPECT_TRUE(cancelled.IsCanceled() || cancelled.IsFaulted());
    EXPECT_TRUE(Ctx->FillWhitelist.Cells().empty());

    // Blinks, then the story's end: every effect and canvas gone, the whitelist off.
    PlayDone(std::make_shared<SP::NonogramBlinkBoardFillStartScenarioCommand>());
    PlayDone(std::make_shared<SP::NonogramBlinkClueStartScenarioCommand>());
    Player->Cleanup();
    EXPECT_TRUE(Player->Tokens().empty());
    EXPECT_EQ(Player->EffectPlayer()->Count(), 0);
    EXPECT_FALSE(Ctx->FillWhitelist.IsEnabled());
    Engine::Transform* view = Ctx->Activity->transform()->Find("BoardContainer/BoardOrigin/BoardView");
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->gameObject()->GetComponent<Engine::Canvas>(), nullptr);
}

}  // namespace
