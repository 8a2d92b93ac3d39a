// The level screen: mouse and keys become strokes, the clues follow the board, and
// boards of each size mid-play are drawn as the reference pictures show.
#include "NonogramScreenFixture.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "GameFeature.NonogramGame/AnalyticsSink.h"
#include "GameFeature.NonogramGame/BoardView.h"
#include "GameFeature.NonogramGame/ClueLayer.h"
#include "GameFeature.NonogramGame/Controls.h"
#include "GameAsset/Catalogs.h"
#include "GameFeature.NonogramGame/NonogramBoardContainerMaterialSetter.h"
#include "GameFeature.NonogramGame/NonogramGame.h"
#include "GameFeature.NonogramGame/NonogramSkin.h"
#include "GameFeature.NonogramGame/NonogramSnapshotAutoSaver.h"
#include "GameModels/GameSnapshotIO.h"
#include "GameModels/UserData.h"
#include "ScreenLevels.h"
#include "engine/Render/Renderer.h"
#include "engine/UI/Text.h"

using namespace GameFeature::NonogramGame;
using namespace GameBase::Nonogram;
using Engine::Vector2;

namespace {

const NonogramLevelKey kKey{NonogramDifficulty::Normal, NonogramLevelIndex{41}};

GameFeature::NonogramGame::Stroke Stroke1(int x, int y) { return GameFeature::NonogramGame::Stroke(Coord(x, y)); }

// Row 0 of the result is the top of the board, so on a 5 x 5 board Draw(...)[1] is y = 3 and
// Draw(...)[2] is y = 2.
std::vector<std::string> Draw(const BoardModel& b) {
    std::vector<std::string> rows;
    for (int y = b.BoardSize - 1; y >= 0; --y) {
        std::string r;
        for (int x = 0; x < b.BoardSize; ++x) r += b(x, y) == FillState::Positive ? '#' : b(x, y) == FillState::Negative ? 'x' : '.';
        rows.push_back(r);
    }
    return rows;
}

// Adds to the base fixture what these tests need: a choice of control type, a sink that keeps the
// analytics events, and ways to find the board and the clues. Ctx, and whatever the finders
// return, belong to the level opened last.
class LevelScreenTest : public NonogramScreenTest {
protected:
    NonogramGameContext* Open(const std::vector<std::string>& picture, NonogramControlType type = NonogramControlType::Touch,
                              std::optional<GameModels::GameSnapshot> snapshot = std::nullopt) {
        NonogramLevelSetup setup;
        setup.LevelKey = kKey;
        setup.Level = ScreenLevels::Level(picture);
        setup.Snapshot = std::move(snapshot);
        setup.Pref = GameModels::UserNonogramGamePref(GameModels::UserPrefAccessor::Get(77));
        setup.ControlType = type;
        setup.UserData = GameModels::UserData::CreateNewbie(Core::StandardTime(10));
        // The screen gets a plain pointer to the sink, which is a member of the fixture and so
        // lives through the whole test body.
        setup.Analytics = &Sink;
        Ctx = NonogramLevelScreen::Create(Canvas, std::move(setup));
        Frame(2);
        return Ctx;
    }
    // The screen point at the centre of a cell.
    Vector2 CellPoint(int x, int y) const {
        const auto& cfg = Ctx->BoardLayout.GetBoardSizeConfig();
        const float cell = Ctx->BoardLayout.GetCellSize();
        // With the cross control the board sits 40 units higher than its configured position;
        // without this the points would miss the cell centres by that much.
        const float lift = Ctx->ControlProvider.Get() == NonogramControlType::Cross ? 40.0f : 0.0f;
        // The position is the board's lower left corner and y grows upwards; the half cell moves
        // the point from a cell's corner to its centre.
        return {cfg.Position.x + (x + 0.5f) * cell, cfg.Position.y + lift + (y + 0.5f) * cell};
    }
    // Goes round the input controls and straight to the rules' event, for tests that need a board
    // state and not the way it was entered.
    void Stroke(FillState mode, GameFeature::NonogramGame::Stroke s) { Ctx->EventBus.OnStroke.Invoke(mode, s); }
    ClueLayer* Clues() const { return Ctx->Activity->GetComponentInChildren<ClueLayer>(); }
    BoardView* View() const { return Ctx->Activity->GetComponentInChildren<BoardView>(); }

    MemoryAnalyticsSink Sink;
    NonogramGameContext* Ctx = nullptr;
};

TEST_F(LevelScreenTest, ALeftDragFillsAlongTheFirstAxisAndARightDragCrosses) {
    Open(ScreenLevels::Heart5);
    // The start event is already there after the two frames that Open steps.
    EXPECT_EQ(Sink.Events.at(0).Name, "NonogramGame_LevelStart");
    // Row 3 (second from the top) is all to fill: a drag from (0,3) right, wandering up.
    Engine::Input::QueueMouseButton(0, true, CellPoint(0, 3));
    Frame();
    // From (0, 3) this is two cells across and one up, so the stroke settles on the horizontal
    // axis and the row no longer changes.
    Engine::Input::QueueMouseMove(CellPoint(2, 4));
    Frame();
    // The pointer is now two rows away from where the last move left it and beyond the last
    // column. The stroke still ends at column 4 of row 3.
    Engine::Input::QueueMouseMove(CellPoint(4, 2) + Vector2(300, 0));  // past the board's edge
    Frame();
    Engine::Input::QueueMouseButton(0, false, CellPoint(4, 2));
    Frame();
    EXPECT_EQ(Draw(Ctx->BoardModel())[1], "#####");
    // The right button crosses down column 0 from the top; (0,2) is to fill, so the
    // stroke stops there as a wrong guess.
    Engine::Input::QueueMouseButton(1, true, CellPoint(0, 4));
    Frame();
    // The pointer jumps from the top cell to the bottom one in a single frame, so the cells
    // between have to be worked out by the stroke. (0, 3) was filled by the first drag and is
    // passed over, which makes (0, 2) the first cell that can go wrong.
    Engine::Input::QueueMouseMove(CellPoint(0, 0));
    Frame();
    Engine::Input::QueueMouseButton(1, false, CellPoint(0, 0));
    Frame();
    EXPECT_EQ(Draw(Ctx->BoardModel())[0], "x....");
    EXPECT_EQ(Ctx->GameModel->WrongGuessCount().Value(), 1);
    // The toggle switches the left button to crossing.
    Ctx->Activity->GetComponentInChildren<TouchControl>()->HandleClickToggleButton();
    // (4, 4) is empty in the picture, so a left click that crosses it is correct and adds no
    // mistake. Had the toggle not worked, the click would have been a wrong fill and left the cell
    // blank.
    Engine::Input::QueueMouseButton(0, true, CellPoint(4, 4));
    Frame();
    Engine::Input::QueueMouseButton(0, false, CellPoint(4, 4));
    Frame();
    EXPECT_EQ(Draw(Ctx->BoardModel())[0], "x...x");
}

TEST_F(LevelScreenTest, KeysMoveTheCursorAndHeldModeKeysStrokeEveryCellReached) {
    Open(ScreenLevels::Heart5, NonogramControlType::Cross);
    // The cursor starts in the middle (2,2); row 2 is all to fill.
    Engine::Input::QueueKey(Engine::KeyCode::J, true);
    Frame();
    // J stays down during both moves. It fills (2, 2) when pressed, then D reaches (3, 2) and the
    // right arrow (4, 2), so letters and arrows are both shown to move the cursor.
    Engine::Input::QueueKey(Engine::KeyCode::D, true);
    Frame();
    Engine::Input::QueueKey(Engine::KeyCode::D, false);
    Engine::Input::QueueKey(Engine::KeyCode::RightArrow, true);
    Frame();
    Engine::Input::QueueKey(Engine::KeyCode::RightArrow, false);
    Frame();
    Engine::Input::QueueKey(Engine::KeyCode::J, false);
    Frame();
    EXPECT_EQ(Draw(Ctx->BoardModel())[2], "..###");
    auto* cross = Ctx->Activity->GetComponentInChildren<CrossControl>();
    // The cursor stands in the last column, so one more step right has to come out at the first. J
    // has been released by now and nothing is stroked on the way.
    Engine::Input::QueueKey(Engine::KeyCode::D, true);  // wraps to column 0
    Frame();
    Engine::Input::QueueKey(Engine::KeyCode::D, false);
    Frame();
    EXPECT_EQ(cross->Cursor().GetCoord(), Coord(0, 2));
    // Holding the cross key K on (0,2) is a wrong guess; moving on crosses nothing more.
    Engine::Input::QueueKey(Engine::KeyCode::K, true);
    Frame();
    Engine::Input::QueueKey(Engine::KeyCode::W, true);
    // W is held for 40 frames, two thirds of a second, so that the cursor moves up while K is
    // still down.
    Frame(40);
    Engine::Input::QueueKey(Engine::KeyCode::W, false);
    Engine::Input::QueueKey(Engine::KeyCode::K, false);
    Frame();
    // Moving up to (0, 3), which is also to fill, would have been a second mistake if K were still
    // active. The top row stays blank as well, although crossing (0, 4) would be correct: after a
    // wrong guess the held key does nothing more.
    EXPECT_EQ(Ctx->GameModel->WrongGuessCount().Value(), 1);
    EXPECT_EQ(Draw(Ctx->BoardModel())[0], ".....");
    EXPECT_EQ(Draw(Ctx->BoardModel())[1], ".....");
}

// The clues are marked on two levels: a single number dims when its own run is filled, and the
// background changes only when the whole lane is done. The second half checks that a board
// restored from a snapshot shows the same marks without playing them again.
TEST_F(LevelScreenTest, CluesDimPerRunAndPerLaneAndARestoredBoardStartsMarked) {
    Open(ScreenLevels::Cat10);
    const ColorChipset& chips = Ctx->ColorChipset();
    // Row 9 (the top) is .#......#. : two runs of 1.
    Stroke(FillState::Positive, {{1, 9}, LaneDirection::Right, 1});
    Frame(60);
    ClueLane* top = Clues()->GetClueLane(Lane::Horizontal(9));
    // Only the cell at x = 1 is filled so far, so the first 1 is dimmed and the second is not,
    // even though the two numbers are equal.
    EXPECT_EQ(top->GetClueText(0)->color(), chips[ColorChip::Clue_Dimmed]);
    EXPECT_EQ(top->GetClueText(1)->color(), chips[ColorChip::Clue_Normal]);
    // Crosses alone never complete a lane: the clue stays normal.
    Stroke(FillState::Negative, {{2, 9}, LaneDirection::Right, 6});
    Frame(60);
    // The crosses cover x = 2 to 7 and are all correct, but the run at x = 8 is still missing.
    EXPECT_EQ(top->_background->color(), chips[ColorChip::Clue_BgNormal]);
    Stroke(FillState::Positive, {{8, 9}, LaneDirection::Right, 1});
    Frame(70);
    EXPECT_EQ(top->_background->color(), chips[ColorChip::Clue_BgDimmed]);
    EXPECT_FLOAT_EQ(top->_textCanvasGroup->alpha(), chips.Clue_CompleteLaneClueAlpha);
    // The strokes crossed only x = 2 to 7. The crosses at both ends, x = 0 and x = 9, were added
    // when the lane was completed.
    EXPECT_EQ(Draw(Ctx->BoardModel())[0], "x#xxxxxx#x");
    // The same board restored: marked at once, no animation.
    const GameModels::GameSnapshot snap = Ctx->GameModel->CreateSnapshot();
    // The first screen is switched off and not destroyed: chips was taken from its context and is
    // read again below, and could be left dangling otherwise.
    Ctx->Activity->SetActive(false);
    Open(ScreenLevels::Cat10, NonogramControlType::Touch, snap);
    ClueLane* again = Clues()->GetClueLane(Lane::Horizontal(9));
    // Only the two frames of Open have passed here, against the 70 given to the live board above,
    // so the dimmed colour cannot be the end of a fade.
    EXPECT_EQ(again->_background->color(), chips[ColorChip::Clue_BgDimmed]);
    EXPECT_EQ(again->GetClueText(1)->color(), chips[ColorChip::Clue_Dimmed]);
    EXPECT_EQ(Clues()->GetClueLane(Lane::Vertical(0))->GetClueText(0)->text(), "4");
    // A filled and a crossed cell have their own colours right after restoring, while the blank
    // cell (5, 5) is fully transparent.
    EXPECT_EQ(View()->GetColor({8, 9}), BoardView::ToColor32(chips[ColorChip::Board_CellO]));
    EXPECT_EQ(View()->GetColor({5, 9}), BoardView::ToColor32(chips[ColorChip::Board_CellX]));
    EXPECT_EQ(View()->GetColor({5, 5}).a, 0);
}

TEST_F(LevelScreenTest, TheBoardContainerAndTheCluesTakeTheMultiplyingMaterial) {
    Open(ScreenLevels::Heart5);
    auto* setter = Ctx->Activity->GetComponentInChildren<NonogramBoardContainerMaterialSetter>();
    ASSERT_NE(setter, nullptr);
    ASSERT_NE(setter->_image, nullptr);
    // The screen's skin decides; a chipset without the setting keeps plain blending.
    const Engine::BlendMode expected =
        Ctx->ColorChipset().Board_Container_UseMultiply ? Engine::BlendMode::Multiply : Engine::BlendMode::Alpha;
    EXPECT_EQ(setter->_image->blendMode(), expected);
    // This is a copy, so changing the setting for the checks below leaves the screen's own chipset
    // as it was.
    ColorChipset chips = Ctx->ColorChipset();
    // Going back to true after false shows that the setter can switch in both directions and does
    // not depend on the material it finds.
    for (const bool multiply : {true, false, true}) {
        chips.Board_Container_UseMultiply = multiply;
        setter->Apply(chips);
        EXPECT_EQ(setter->_image->blendMode(), multiply ? Engine::BlendMode::Multiply : Engine::BlendMode::Alpha);
    }

    auto catalog = NonogramBoardContainerMaterialSetter::Catalog();
    ASSERT_NE(catalog, nullptr);
    ASSERT_NE(catalog->UIMultiplyMaterial, nullptr);
    // The clues are given a plain pointer to the catalog's material. catalog stays in scope until
    // after the material is unset again, so the pointer remains valid as long as the clues use it.
    Clues()->SetBackgroundMaterial(catalog->UIMultiplyMaterial.get());
    // The outermost rows of the 5 x 5 board and a middle column stand for all lanes, so both
    // directions are covered.
    for (const Lane lane : {Lane::Horizontal(0), Lane::Horizontal(4), Lane::Vertical(2)})
        EXPECT_EQ(Clues()->GetClueLane(lane)->_background->blendMode(), Engine::BlendMode::Multiply);
    Clues()->UnsetBackgroundMaterial();
    EXPECT_EQ(Clues()->GetClueLane(Lane::Vertical(2))->_background->blendMode(), Engine::BlendMode::Alpha);
}

// The day skins glaze the background behind the board (the container multiplies, so its
// colour must be a light tint: a dark one would blacken the board's surroundings); the
// night skin covers it with its panel colour.
TEST(NonogramSkinTable, DaySkinsMultiplyTheContainerWithALightTintAndTheNightSkinCoversIt) {
    using GameBase::NonogramSkinKey;
    for (const NonogramSkinKey key : GameBase::NonogramSkinKeyUtils::All) {
        SCOPED_TRACE(GameBase::NonogramSkinKeyUtils::ToStringFast(key));
        auto skin = NonogramSkinCatalog::Get(key);
        ASSERT_NE(skin, nullptr);
        const ColorChipset& chips = skin->ColorChipset;
        EXPECT_EQ(chips.Board_Container_UseMultiply, key != NonogramSkinKey::SkyNight);
        // The night skin covers the background, so a dark container colour is right there and the
        // tint limits below do not apply.
        if (!chips.Board_Container_UseMultiply) continue;
        const Engine::Color c = chips[ColorChip::Board_Container];
        // Multiplying scales each channel of what lies behind, so the smallest channel decides how
        // dark it gets: at 0.6 a background value of 0.5 becomes 0.3.
        EXPECT_GE(std::min({c.r, c.g, c.b}), 0.6f);
        EXPECT_GT(c.a, 0.9f);
    }
}

TEST_F(LevelScreenTest, TheSnapshotIsSavedOnPauseFocusLossAndQuitButNotAfterTheWin) {
    auto dir = std::filesystem::temp_directory_path() / ("zel-board-screen-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    Engine::Paths::SetCacheFolder(dir.string());
    Open(ScreenLevels::Heart5);
    auto* saver = Ctx->Activity->GetComponent<NonogramSnapshotAutoSaver>();
    // Two cells are filled first, so the saved snapshot differs from that of an untouched board.
    Stroke(FillState::Positive, {{0, 3}, LaneDirection::Right, 2});
    Engine::Application::NotifyPauseChanged(true);
    Engine::Application::NotifyPauseChanged(false);  // a resume saves nothing
    Engine::Application::NotifyFocusChanged(false);
    // Two saves from three notifications: the pause and the focus loss count, the resume between
    // them does not.
    EXPECT_EQ(saver->SaveCount(), 2);
    GameModels::GameSnapshot loaded;
    ASSERT_TRUE(GameModels::GameSnapshotIO::TryLoad(kKey, loaded));
    // The board has not changed since the last save, so the file must equal a snapshot taken now.
    EXPECT_EQ(loaded, Ctx->GameModel->CreateSnapshot());
    // The window's close goes through the quit request, which saves too.
    Engine::Application::NotifyCloseRequested();
    EXPECT_EQ(saver->SaveCount(), 3);
    EXPECT_TRUE(Engine::Application::IsQuitRequested());
    // The win: completion starts on the next frame; a later pause saves nothing.
    Engine::Application::NotifyFocusChanged(true);
    // Strokes each cell to fill one by one. The two cells filled earlier are stroked again, which
    // changes nothing.
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 5; ++x)
            if (CellTypeUtils::IsFill(Ctx->LevelData()(x, y))) Stroke(FillState::Positive, Stroke1(x, y));
    Frame();
    EXPECT_TRUE(Ctx->IsCompleted);
    EXPECT_EQ(Sink.Events.back().Name, "NonogramGame_LevelComplete");
    // Both ways to save are tried after the win, the direct call and the pause notification, and
    // the count must stay at 3.
    saver->SaveIfUnfinished();
    Engine::Application::NotifyPauseChanged(true);
    EXPECT_EQ(saver->SaveCount(), 3);
    std::filesystem::remove_all(dir);
}

// --- Screenshots ---------------------------------------------------------------------

// Channel differences up to 24 are noise; at most 0.2 % of the pixels may differ more.
double BadFraction(const Engine::Texture& a, const Engine::Texture& b, int& maxChannel) {
    // Both textures must have the same size and at least one pixel: the loop runs over the first
    // one's pixels and uses the same index in the second, and the sum is divided by the first
    // one's count. The test checks the reference's width and height before calling.
    long bad = 0;
    maxChannel = 0;
    for (size_t i = 0; i < a.Pixels().size(); ++i) {
        const Engine::Color32 p = a.Pixels()[i], q = b.Pixels()[i];
        // A pixel is judged by its worst channel, so it counts once however many channels differ.
        // A difference of 24 still passes, 25 does not.
        int m = std::max({std::abs(p.r - q.r), std::abs(p.g - q.g), std::abs(p.b - q.b), std::abs(p.a - q.a)});
        maxChannel = std::max(maxChannel, m);
        if (m > 24) ++bad;
    }
    return static_cast<double>(bad) / static_cast<double>(a.Pixels().size());
}

// Picture only points at a level defined elsewhere, which has to outlive the tests. Name becomes
// part of the image's file name, so changing it means a new reference picture.
struct ShotCase {
    const char* Name;
    const std::vector<std::string>* Picture;
    NonogramControlType Control;
    int SolvedRows;  // rows from the bottom filled completely
};

class BoardScreenshots : public LevelScreenTest, public ::testing::WithParamInterface<ShotCase> {};

TEST_P(BoardScreenshots, MidPlayBoardsMatchTheReferencePictures) {
    const ShotCase& c = GetParam();
    Open(*c.Picture, c.Control);
    // The half below is rounded down: a 5 x 5 board uses column 2 and rows 4 to 2, a 15 x 15 board
    // column 7 and rows 14 to 7.
    const int size = Ctx->BoardLayout.Size();
    for (int y = 0; y < c.SolvedRows; ++y)
        for (int x = 0; x < size; ++x)
            if (CellTypeUtils::IsFill(Ctx->LevelData()(x, y))) Stroke(FillState::Positive, Stroke1(x, y));
    // A column filled part of the way, a few crosses and one wrong guess.
    for (int y = size - 1; y >= size / 2; --y)
        if (CellTypeUtils::IsFill(Ctx->LevelData()(size / 2, y))) Stroke(FillState::Positive, Stroke1(size / 2, y));
    // This has to come before the wrong guess: once the empty cells of the top row are crossed,
    // any blank left in it is a cell to fill.
    for (int x = 0; x < size; ++x)
        if (!CellTypeUtils::IsFill(Ctx->LevelData()(x, size - 1))) Stroke(FillState::Negative, Stroke1(x, size - 1));
    // Stops after the first blank cell, so exactly one mistake is made. If the steps above had
    // completed the top row, there would be none left and the count below would be 0.
    for (int x = 0; x < size; ++x)
        if (Ctx->BoardModel()(x, size - 1) == FillState::Blank) {
            Stroke(FillState::Negative, Stroke1(x, size - 1));  // a wrong guess: the cell is to fill
            break;
        }
    EXPECT_EQ(Ctx->GameModel->WrongGuessCount().Value(), 1);
    // A second and a half. A picture taken during a fade would depend on the exact frame.
    Frame(90);  // fades, clue dimming and lane effects settle

    // The same size as the screen resolution and the reference pictures, so the pixels can be
    // compared one to one.
    auto r = Engine::Renderer::CreateOffscreen(1080, 1920);
    ASSERT_TRUE(r);
    Engine::RenderPipeline::RenderFrame(*r);
    auto shot = r->ReadPixels();
    const std::string file = std::string("nonogram_board_") + c.Name + ".png";
    // The picture is written before it is compared, so it is there to look at when the comparison
    // fails.
    auto out = std::filesystem::path(ZEL_BINARY_DIR) / file;
    ASSERT_TRUE(shot->SavePng(out.string()));
    auto refPath = std::filesystem::path(ZEL_FIXTURES_DIR) / "render" / file;
    // Any value of the variable counts, even 0. The reference is then overwritten and loaded again
    // below, so such a run compares the picture with itself.
    if (std::getenv("ZEL_UPDATE_REFERENCE")) {
        ASSERT_TRUE(shot->SavePng(refPath.string()));
    }
    auto ref = Engine::Texture::LoadPng(refPath.string());
    ASSERT_TRUE(ref) << "no reference image; run with ZEL_UPDATE_REFERENCE=1 to write one";
    ASSERT_EQ(ref->width(), 1080);
    ASSERT_EQ(ref->height(), 1920);
    int maxChannel = 0;
    // Of 2,073,600 pixels, 0.2 % is 4147.2, so 4147 may differ and 4148 fail. The call sets
    // maxChannel before the failure message is put together, so the message shows the real value.
    EXPECT_LT(BadFraction(*shot, *ref, maxChannel), 0.002) << "see " << out << " (max channel difference " << maxChannel << ")";
}

// The largest board uses the cross control, so the raised board position is pictured too. Only the
// addresses of the pictures are taken here, so it does not matter whether they are filled in yet
// when the cases are registered.
INSTANTIATE_TEST_SUITE_P(Sizes, BoardScreenshots,
                         ::testing::Values(ShotCase{"5x5", &ScreenLevels::Heart5, NonogramControlType::Touch, 2},
                                           ShotCase{"10x10", &ScreenLevels::Cat10, NonogramControlType::Touch, 4},
                                           ShotCase{"15x15", &ScreenLevels::House15, NonogramControlType::Cross, 6}),
                         [](const auto& info) { return std::string(info.param.Name) == "5x5" ? "Five" : std::string(info.param.Name) == "10x10" ? "Ten" : "Fifteen"; });

}  // namespace
