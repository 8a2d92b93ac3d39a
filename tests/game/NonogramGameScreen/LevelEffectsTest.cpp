// The feel of play: completion rings and their timing, lane flashes, the premium skin's
// sparks, the stroke ticks, and the wrong-guess count and its dimming.
#include "NonogramScreenFixture.h"

#include <memory>

#include "FrameworkScene/SfxPlayer.h"
#include "GameFeature.NonogramGame/AnalyticsSink.h"
#include "GameFeature.NonogramGame/BoardView.h"
#include "GameFeature.NonogramGame/CompleteEffect.h"
#include "GameFeature.NonogramGame/Hinter.h"
#include "GameFeature.NonogramGame/LaneCompleteEffectPlayer.h"
#include "GameFeature.NonogramGame/NonogramGame.h"
#include "GameFeature.NonogramGame/NonogramGameSeams.h"
#include "GameFeature.NonogramGame/NonogramSkinControllers.h"
#include "GameModels/GameSnapshot.h"
#include "GameModels/UserData.h"
#include "ScreenLevels.h"
#include "engine/UI/Canvas.h"
#include "engine/Core/Random.h"
#include "engine/UI/Text.h"

using namespace GameFeature::NonogramGame;
using namespace GameBase::Nonogram;

namespace {

// Stands in for the real player: it keeps the requested addresses in order and makes no sound, so
// a test can count and compare them.
class RecordingSfx final : public Framework::ISfxPlayer {
public:
    void LoadAndPlayAsync(const std::string& address) override { Played.push_back(address); }
    std::vector<std::string> Played;
};

class LevelEffectsTest : public NonogramScreenTest {
protected:
    // Opens a level on the shared canvas and points Ctx at it. Opening again replaces only the
    // pointer, so a test that opens several levels has to dispose of the earlier screen itself.
    // The two frames let the screen start up before anything is read from it.
    NonogramGameContext* Open(const std::vector<std::string>& picture, NonogramLevelKey key,
                              GameBase::NonogramSkinKey skin = GameBase::NonogramSkinKey::SkyDay,
                              std::optional<GameModels::GameSnapshot> snapshot = std::nullopt) {
        NonogramLevelSetup setup;
        setup.LevelKey = key;
        setup.Level = ScreenLevels::Level(picture);
        setup.Snapshot = std::move(snapshot);
        setup.SkinKey = skin;
        setup.UserData = GameModels::UserData::CreateNewbie(Core::StandardTime(10));
        Ctx = NonogramLevelScreen::Create(Canvas, std::move(setup));
        Frame(2);
        return Ctx;
    }
    // Sends a one-cell stroke straight to the event bus, past the mouse and key controls. The
    // method's name hides the Stroke type inside this class, hence the fully qualified name.
    void Stroke(FillState mode, Coord c) { Ctx->EventBus.OnStroke.Invoke(mode, GameFeature::NonogramGame::Stroke(c)); }
    // Looks the area up by its object name and does not check the result, so renaming "Mistakes"
    // in the screen breaks the tests that call this.
    float MistakeAlpha() const {
        return Ctx->Activity->transform()->Find("Mistakes")->gameObject()->GetComponent<Engine::CanvasGroup>()->alpha();
    }
    NonogramGameContext* Ctx = nullptr;
};

// Both keys have the same index, so only the difficulty can explain a different limit for the
// third star.
const NonogramLevelKey kNormal{NonogramDifficulty::Normal, NonogramLevelIndex{41}};
const NonogramLevelKey kHard{NonogramDifficulty::Hard, NonogramLevelIndex{41}};

}  // namespace

TEST(CompleteEffectRings, RingsSpreadByManhattanDistanceWithTheirTimes) {
    struct Case {
        Coord Center;
        int Size, Distance;
        std::size_t Cells;
    };
    // The counts are the cells at that distance that lie on the board. Around (2, 2) distance 3
    // has 12 cells, of which 4 fall outside, leaving 8; the five rings add up to 1 + 4 + 8 + 8 + 4
    // = 25, the whole board. From corner (0, 0) of a 15 board the farthest cell is 14 + 14 = 28
    // away, so 29 gives an empty ring.
    const Case cases[] = {{{2, 2}, 5, 0, 1}, {{2, 2}, 5, 1, 4}, {{2, 2}, 5, 2, 8}, {{2, 2}, 5, 3, 8},
                          {{2, 2}, 5, 4, 4}, {{2, 2}, 5, 5, 0}, {{0, 0}, 15, 28, 1}, {{0, 0}, 15, 29, 0}};
    std::vector<Coord> ring;
    for (const Case& c : cases) {
        // The same vector is passed each time, so the size check also shows that Ring replaces the
        // old contents and does not append to them.
        CompleteEffect::Ring(c.Center, c.Size, c.Distance, ring);
        EXPECT_EQ(ring.size(), c.Cells) << c.Distance;
        for (Coord cell : ring) EXPECT_EQ(std::abs(cell.X - c.Center.X) + std::abs(cell.Y - c.Center.Y), c.Distance);
    }
    CompleteEffect::Ring({2, 2}, 5, 1, ring);
    // The order matters here: right, below, left, above, which is clockwise because y grows
    // upwards.
    EXPECT_EQ(ring, (std::vector<Coord>{{3, 2}, {2, 1}, {1, 2}, {2, 3}}));
    // 5 x 5 from the middle: rings start at 0, 0.14, 0.258, 0.358, 0.458 s.
    double start = 0;
    const double starts[] = {0, 0.14, 0.258, 0.358, 0.458};
    // start is compared before the interval is added, so the interval of ring d is the wait
    // between ring d and ring d + 1: 0.14, 0.118, 0.1 and 0.1 s. The fade itself shortens by 0.04
    // s a ring, from 0.9 s to 0.74 s at distance 4.
    for (int d = 0; d < 5; ++d) {
        EXPECT_NEAR(start, starts[d], 1e-9);
        EXPECT_NEAR(CompleteEffect::RingDuration(d), 0.9 - 0.04 * d, 1e-9);
        start += CompleteEffect::RingInterval(5, d);
    }
    for (int d = 0; d < 29; ++d) EXPECT_NEAR(CompleteEffect::RingInterval(15, d), 0.1, 1e-9);
    // 0.9 - 0.04 * 15 = 0.3, so the same straight line still holds at distance 15.
    EXPECT_NEAR(CompleteEffect::RingDuration(15), 0.3, 1e-9);
}

TEST(LaneFlashes, TheFlashRunsOneCellAFrameFromTheCellThatCompletedTheLane) {
    // The flash runs both ways at once, so the steps are the longer side plus the starting cell.
    // From an end of 15 that is 14 + 1 = 15, from index 7 it is 7 + 1 = 8.
    EXPECT_EQ(LaneCompleteEffectPlayer::StepCount(15, 0), 15);
    EXPECT_EQ(LaneCompleteEffectPlayer::StepCount(15, 14), 15);
    EXPECT_EQ(LaneCompleteEffectPlayer::StepCount(15, 7), 8);
    EXPECT_EQ(LaneCompleteEffectPlayer::StepCount(5, 2), 3);
}

TEST(PremiumSkin, SparkCountsFollowTheWeightsOneEightTwoOne) {
    int counts[4] = {};
    // The weights add up to 12, so feeding in each draw from 0 to 11 once gives exact counts with
    // no chance involved. The result indexes the array directly and must stay within 0 to 3.
    for (int r = 0; r < 12; ++r) ++counts[NonogramSkinController_Premium::CountFromDraw(r)];
    EXPECT_EQ(counts[0], 1);
    EXPECT_EQ(counts[1], 8);
    EXPECT_EQ(counts[2], 2);
    EXPECT_EQ(counts[3], 1);
}

TEST_F(LevelEffectsTest, TheCompletionRingsTurnTheBoardIntoItsPictureInTheirTime) {
    Open(ScreenLevels::Heart5, kNormal);
    auto* view = Ctx->Activity->GetComponentInChildren<BoardView>();
    // A holder of the effect alone, timed in small steps: 0.928 s from the middle.
    auto* holder = Engine::GameObject::Create("Holder");
    auto task = CompleteEffect::PlayAsync(holder, Ctx->GameModel->LevelData, view, {2, 2});
    double t = 0;
    // The limit of 3 s turns a task that does not finish into a failed time check and not an
    // endless loop. The 0.002 s steps are needed too: a normal frame of about 0.017 s is coarser
    // than the 0.01 tolerance.
    while (!task.IsCompleted() && t < 3) {
        Engine::FrameLoop::Main().StepFrames(1, 0.002);
        t += 0.002;
    }
    // The last ring starts at 0.458 s and fades for 0.74 s, so it ends at 1.198 s, about 0.27 s
    // after the task. The half second of frames below covers that.
    EXPECT_NEAR(t, 0.928, 0.01);
    // The last rings fade on after the task; then filled cells have the picture's colour
    // and the others have faded away.
    Frame(30);
    EXPECT_EQ(view->GetColor({1, 4}).a, 255);
    EXPECT_EQ(view->GetColor({0, 4}).a, 0);
}

TEST_F(LevelEffectsTest, APremiumBoardSparksOnFilledCellsOnlyAndTheTreeShakesWhenTapped) {
    Open(ScreenLevels::Heart5, kNormal, GameBase::NonogramSkinKey::Premium);
    auto* controller = Ctx->Activity->GetComponent<NonogramSkinController_Premium>();
    ASSERT_TRUE(controller && controller->_particleSystem);
    // The spark counts are drawn at random; a fixed seed makes the run repeatable.
    Engine::Random::InitState(3);
    int fills = 0;
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 5; ++x) {
            // Each cell gets the stroke the picture asks for, so there are no wrong guesses and
            // fills counts just the cells that may spark.
            if (CellTypeUtils::IsFill(Ctx->LevelData()(x, y))) {
                Stroke(FillState::Positive, {x, y});
                ++fills;
            } else {
                Stroke(FillState::Negative, {x, y});
            }
        }
    const int emitted = controller->_particleSystem->Emitted();
    EXPECT_GT(emitted, 0);
    // A draw gives at most three sparks, which sets the upper bound for the filled cells.
    EXPECT_LE(emitted, 3 * fills);
    auto* tree = Ctx->Activity->GetComponentInChildren<TreeActor>();
    ASSERT_TRUE(tree);
    Engine::PointerEventData e;
    tree->OnPointerClick(e);
    EXPECT_EQ(tree->Shakes(), 1);
}

TEST_F(LevelEffectsTest, StrokesAndWrongGuessesTick) {
    auto sfx = std::make_shared<RecordingSfx>();
    // The recorder goes in before the level opens and is taken out at the end, because the
    // instance is global and would otherwise stay in place for later tests.
    Framework::SfxPlayer::SetInstance(sfx);
    std::vector<int> haptics;
    NonogramGameSeams::Current().Haptic = [&](int kind) { haptics.push_back(kind); };
    Open(ScreenLevels::Heart5, kNormal);
    // (1, 4) is filled in the picture, (0, 4) is empty.
    Stroke(FillState::Positive, {1, 4});
    EXPECT_EQ(sfx->Played, std::vector<std::string>{NonogramSoundCatalog::NonogramTick});
    EXPECT_EQ(haptics, std::vector<int>{static_cast<int>(NonogramHaptic::Selection)});
    Stroke(FillState::Positive, {0, 4});  // a wrong guess
    // A wrong guess also makes one sound; what sets it apart here is the Warning haptic instead of
    // Selection.
    EXPECT_EQ(sfx->Played.size(), 2u);
    EXPECT_EQ(haptics.back(), static_cast<int>(NonogramHaptic::Warning));
    Stroke(FillState::Positive, {1, 4});  // already filled: nothing
    EXPECT_EQ(sfx->Played.size(), 2u);
    Framework::SfxPlayer::SetInstance(nullptr);
}

TEST_F(LevelEffectsTest, TheMistakeAreaLightsUpWhenTheThirdStarIsLost) {
    struct Case {
        NonogramLevelKey Key;
        int LastThreeStarCount;
    };
    // LastThreeStarCount is the highest number of mistakes that still keeps three stars: on Normal
    // the area stays dim through 3 and lights up at the 4th, on Hard through 5 and at the 6th.
    for (const Case& c : {Case{kNormal, 3}, Case{kHard, 5}}) {
        SCOPED_TRACE(static_cast<int>(c.Key.Difficulty));
        Open(ScreenLevels::Heart5, c.Key);
        EXPECT_FLOAT_EQ(MistakeAlpha(), 0.7f);
        // A wrong guess leaves the cell unfilled, so the same stroke on (0, 4) can be repeated and
        // counts as a new mistake each time.
        for (int i = 0; i < c.LastThreeStarCount; ++i) Stroke(FillState::Positive, {0, 4});
        Frame(30);
        EXPECT_FLOAT_EQ(MistakeAlpha(), 0.7f);
        Stroke(FillState::Positive, {0, 4});
        Frame(30);
        EXPECT_FLOAT_EQ(MistakeAlpha(), 1.0f);
        // The screen is removed and a frame is run before the next case opens its own on the same
        // canvas.
        Engine::Destroy(Ctx->Activity);
        Frame();
    }
    // Resumed with 4 wrong guesses on a Normal level: lit from the start; the count text
    // follows beyond 255.
    const auto level = ScreenLevels::Level(ScreenLevels::Heart5);
    // A blank board with 4 mistakes already made, one past the Normal limit of 3.
    GameModels::GameSnapshot snapshot(BoardModel(level).GetCells(), 4);
    Open(ScreenLevels::Heart5, kNormal, GameBase::NonogramSkinKey::SkyDay, snapshot);
    EXPECT_FLOAT_EQ(MistakeAlpha(), 1.0f);
    // 4 + 300 = 304, more than a byte can hold. No frame is stepped before the text is read, so
    // the text has to change with the count itself.
    for (int i = 0; i < 300; ++i) Ctx->GameModel->IncreaseWrongGuessCount();
    auto* text = Ctx->Activity->transform()->Find("Mistakes")->gameObject()->GetComponentInChildren<Engine::Text>();
    EXPECT_NE(text->text().find("304"), std::string::npos) << text->text();
}

TEST_F(LevelEffectsTest, TheHintButtonDrawsAttentionAfterEighteenSecondsWithoutProgress) {
    Open(ScreenLevels::Heart5, kNormal);
    auto* button = Ctx->Activity->GetComponentInChildren<HintButtonControl>();
    ASSERT_TRUE(button && button->IsActive);
    // Steps of 0.1 s get through long waits quickly. The cast drops any fraction of a step; 8.5 s
    // is exactly 85 steps.
    auto wait = [](double seconds) { Engine::FrameLoop::Main().StepFrames(static_cast<int>(seconds * 10), 0.1); };
    wait(17);
    EXPECT_FALSE(button->IsFocusing());
    // A stroke that changes a cell starts the 18 s again.
    Stroke(FillState::Positive, {1, 4});
    // By now 27 s have passed since the start, so the button would be drawing attention if the
    // stroke had not restarted the wait. Another 8.5 s makes 18.5 s since the stroke, just over
    // the limit.
    wait(10);
    EXPECT_FALSE(button->IsFocusing());
    wait(8.5);
    EXPECT_TRUE(button->IsFocusing());
    // Dimmed, it stops.
    button->SetActive(false);
    EXPECT_FALSE(button->IsFocusing());
    // Longer than the 18 s, to show that a dimmed button does not start again by itself.
    wait(20);
    EXPECT_FALSE(button->IsFocusing());
}
