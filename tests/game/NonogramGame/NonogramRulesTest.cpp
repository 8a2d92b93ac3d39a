// The rules of play against a recording substitute for the level screen: tables of
// stroke sequences with the boards, counts and events they must leave.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameFeature.NonogramGame/NonogramRules.h"
#include "NonogramTestLevels.h"
#include "engine/Core/Log.h"

using namespace GameFeature::NonogramGame;
using GameBase::Nonogram::Coord;
using GameBase::Nonogram::FillState;
using GameBase::Nonogram::Lane;
using GameBase::Nonogram::LaneAxis;
using NonogramTest::Draw;
using NonogramTest::Level;

namespace {

// Drives the rules with strokes on small boards and compares what comes out on three sides: the
// board and counts in the model, the events on the bus, and the calls to the screen, which are
// recorded as text. A fixture wires these together and collects the events. Strokes only change
// cells and leave a completion check pending; the win itself starts in a separate check, which the
// tests call by hand where the game would call it each frame. Lanes are written as text such as
// "row4", so that order can be compared directly.
std::string Name(Lane l) { return (l.IsHorizontal() ? "row" : "col") + std::to_string(l.Index); }

// Every call the rules make on the screen, as text.
struct RecordingOutput final : INonogramRulesOutput {
    std::vector<std::string> Calls;
    NonogramRules* Rules = nullptr;
    void Fill(Coord c, FillState s) override { Calls.push_back("fill" + c.ToString() + (s == FillState::Positive ? "#" : "x")); }
    // to_string gives six decimals, so 0.15 becomes "0.150000" and the first four characters keep
    // "0.15".
    void PlayFadeIn(Coord c, float seconds) override { Calls.push_back("fade" + c.ToString() + std::to_string(seconds).substr(0, 4)); }
    void PlayClueCompleted(Lane l, int ordinal) override { Calls.push_back("clue " + Name(l) + "." + std::to_string(ordinal)); }
    void CompleteLane(Lane l) override { Calls.push_back("lane " + Name(l)); }
    void PlayLaneCompleteEffect(Lane l, Coord c) override { Calls.push_back("effect " + Name(l) + c.ToString()); }
    void PopWrongGuess(Coord c, FillState s) override { Calls.push_back("wrong" + c.ToString() + (s == FillState::Positive ? "#" : "x")); }
    void CancelControl() override { Calls.push_back("cancel"); }
    void RenewHintFocusTimer() override { Calls.push_back("hint"); }
    void StartCompletion() override { Calls.push_back("complete"); }
};

// The level of most cases, top row first; its row 1 is empty and starts crossed.
const std::vector<std::string> kPicture = {
    "#####",
    "#...#",
    "#.#.#",
    ".....",
    "##.##",
};

// A complete game without a screen. The handlers capture this fixture's address, so it must stay
// where it was built while the bus can still raise events.
struct Fixture {
    explicit Fixture(const std::vector<std::string>& picture, std::vector<Coord> hints = {})
        : Model({GameBase::Nonogram::NonogramDifficulty::Normal, GameBase::Nonogram::NonogramLevelIndex{5}},
                Level(picture, std::move(hints))),
          Rules(Model, Whitelist, Block, Bus, &Output) {
        Output.Rules = &Rules;
        Bus.AfterFillCell.Add([this](Coord c) { FilledEvents.push_back(c); });
        Bus.AfterFillCellWithStroke.Add([this](Stroke) { ++StrokeEvents; });
        // Lanes finished by one fill are joined in the order received, as in "col4,row0", so the
        // expected text checks their order too.
        Bus.AfterCompleteLanes.Add([this](const std::vector<Lane>& lanes, Coord) {
            std::string s;
            for (Lane l : lanes) s += (s.empty() ? "" : ",") + Name(l);
            CompletedLanes.push_back(s);
        });
    }
    // Members are built in the order declared here, so everything handed to the rules' constructor
    // must stay above Rules.
    GameModel Model;
    FillWhitelist Whitelist;
    GameCompleteBlockFlag Block;
    NonogramEventBus Bus;
    RecordingOutput Output;
    NonogramRules Rules;
    std::vector<Coord> FilledEvents;
    int StrokeEvents = 0;
    std::vector<std::string> CompletedLanes;
};

constexpr FillState F = FillState::Positive;
constexpr FillState X = FillState::Negative;
using D = LaneDirection;

// One stroke together with the mode it is made in: F fills and X crosses.
struct Move {
    FillState Mode;
    Stroke S;
};

// One row of the table: strokes played in order on a fresh board, then the state they must leave.
// Board is written top row first, so its first string is row 4. StrokeEvents counts strokes that
// changed something and met no wrong cell. FillEvents counts correctly filled cells, without
// crosses, whether made by the player or by a finished lane.
struct StrokeCase {
    const char* Name;
    std::vector<Move> Moves;
    std::vector<std::string> Board;
    int WrongGuesses;
    int StrokeEvents;
    int FillEvents;
    std::vector<std::string> CompletedLanes;
};

// In the column-and-row case, the first two strokes fill (0,0), (1,0) and the top three cells of
// column 4. The third fills (3,0), then (4,0), the last open cell of both column 4 and row 0, so
// one fill reports two lanes. The fill events are 2 + 3 + 2 = 7, and the cross that row 0 gains at
// (2,0) adds none.
const std::vector<StrokeCase> kStrokeCases = {
    {"length 0 and negative lengths change nothing",
     {{F, Stroke({0, 4}, D::Right, 0)}, {F, Stroke({0, 4}, D::Right, -3)}},
     {".....", ".....", ".....", "xxxxx", "....."}, 0, 0, 0, {}},
    {"a stroke over marked cells changes nothing and counts nothing",
     {{F, Stroke({0, 1}, D::Right, 5)}, {X, Stroke({4, 1}, D::Left, 5)}},
     {".....", ".....", ".....", "xxxxx", "....."}, 0, 0, 0, {}},
    {"a filling stroke stops at its first wrong cell, which stays blank",
     {{F, Stroke({0, 2}, D::Right, 5)}},
     {".....", ".....", "#....", "xxxxx", "....."}, 1, 0, 1, {}},
    {"crossing a cell to fill is wrong; crossing an empty cell is a stroke without fill events",
     {{X, Stroke({0, 3}, D::Right, 1)}, {X, Stroke({1, 3}, D::Right, 3)}},
     {".....", ".xxx.", ".....", "xxxxx", "....."}, 1, 1, 0, {}},
    {"filling the top row completes it; its run's clue and lane light",
     {{F, Stroke({0, 4}, D::Right, 5)}},
     {"#####", ".....", ".....", "xxxxx", "....."}, 0, 1, 5, {"row4"}},
    {"completing a row crosses its remaining blank cells",
     {{F, Stroke({0, 2}, D::Up, 1)}, {F, Stroke({2, 2}, D::Up, 1)}, {F, Stroke({4, 2}, D::Down, 1)}},
     {".....", ".....", "#x#x#", "xxxxx", "....."}, 0, 3, 3, {"row2"}},
    {"a fill that completes its column and its row lists the column first",
     {{F, Stroke({0, 0}, D::Right, 2)}, {F, Stroke({4, 4}, D::Down, 3)}, {F, Stroke({3, 0}, D::Right, 2)}},
     {"....#", "....#", "....#", "xxxxx", "##x##"}, 0, 3, 7, {"col4,row0"}},
    {"a vertical stroke that walks down a column and fails at the empty cell",
     {{F, Stroke({2, 4}, D::Down, 5)}},
     {"..#..", ".....", ".....", "xxxxx", "....."}, 1, 0, 1, {}},
};

class StrokeTable : public ::testing::TestWithParam<StrokeCase> {};

TEST_P(StrokeTable, LeavesTheExpectedBoardCountsAndEvents) {
    const StrokeCase& c = GetParam();
    Fixture f(kPicture);
    // The strokes share one fixture, so later ones meet the cells that earlier ones filled or
    // crossed.
    for (const Move& m : c.Moves) f.Rules.HandleStroke(m.Mode, m.S);
    EXPECT_EQ(Draw(f.Model.BoardModel), c.Board);
    EXPECT_EQ(f.Model.WrongGuessCount().Value(), c.WrongGuesses);
    EXPECT_EQ(f.StrokeEvents, c.StrokeEvents);
    EXPECT_EQ(static_cast<int>(f.FilledEvents.size()), c.FillEvents);
    EXPECT_EQ(f.CompletedLanes, c.CompletedLanes);
    // Strokes alone never set this; it changes only in CheckGameComplete, which this test does not
    // call.
    EXPECT_FALSE(f.Rules.IsCompleted());
}

INSTANTIATE_TEST_SUITE_P(Rules, StrokeTable, ::testing::ValuesIn(kStrokeCases),
                         [](const auto& info) { return "case" + std::to_string(info.index); });

TEST(NonogramRules, AWrongGuessPopsTheBubbleCancelsTheControlAndRaisesNoStrokeEvent) {
    Fixture f(kPicture);
    f.Rules.HandleStroke(F, Stroke({0, 2}, D::Right, 5));
    // The correct cell (0,2) is kept and lights row 2's first clue, a run of one. The wrong cell
    // (1,2) then ends the stroke: (2,2) is never reached although it should be filled, and the
    // closing "hint" call of a good stroke is absent.
    EXPECT_EQ(f.Output.Calls, (std::vector<std::string>{"fill(0,2)#", "clue row2.0", "wrong(1,2)#", "cancel"}));
}

TEST(NonogramRules, OneFillCausesClueLaneCrossingEffectThenEventsInOrder) {
    Fixture f(kPicture);
    f.Rules.HandleStroke(F, Stroke({0, 2}, D::Right, 1));
    f.Rules.HandleStroke(F, Stroke({2, 2}, D::Right, 1));
    // Drops the calls of the two preparing strokes, so that only the fill that finishes the row is
    // compared.
    f.Output.Calls.clear();
    std::vector<std::string> events;
    // Recording the number of calls made so far places the event among them: 8 means it comes
    // after the lane effect and before "hint", the ninth call.
    f.Bus.AfterFillCell.Add([&](Coord) { events.push_back("after fill, " + std::to_string(f.Output.Calls.size()) + " calls"); });
    f.Rules.HandleStroke(F, Stroke({4, 2}, D::Right, 1));
    EXPECT_EQ(f.Output.Calls, (std::vector<std::string>{
                                  "fill(4,2)#", "clue row2.2", "lane row2", "fill(1,2)x", "fade(1,2)0.15",
                                  "fill(3,2)x", "fade(3,2)0.15", "effect row2(4,2)", "hint"}));
    EXPECT_EQ(events, (std::vector<std::string>{"after fill, 8 calls"}));
    // A correct fill asks for a check even though the board is far from solved; the check itself
    // decides.
    EXPECT_TRUE(f.Rules.IsCompletionCheckPending());
    EXPECT_EQ(f.Rules.PrevStrokeLastCoord(), Coord(4, 2));
}

TEST(NonogramRules, FillingTheLastCellOfARunLightsItsClueBeforeTheLaneIsDone) {
    Fixture f(kPicture);
    f.Rules.HandleStroke(F, Stroke({4, 4}, D::Down, 3));  // column 4's upper run
    EXPECT_EQ(f.Output.Calls.back(), "hint");
    // Clue ordinals in a column count from the bottom: run 0 is the single cell (4,0) and run 1 is
    // rows 2 to 4.
    EXPECT_NE(std::find(f.Output.Calls.begin(), f.Output.Calls.end(), "clue col4.1"), f.Output.Calls.end());
    // rfind from position 0 matches only at the start, so this counts the "lane" calls. There are
    // none because (4,0) is still blank.
    EXPECT_EQ(std::count_if(f.Output.Calls.begin(), f.Output.Calls.end(),
                            [](const std::string& s) { return s.rfind("lane", 0) == 0; }),
              0);
}

TEST(NonogramRules, TheWhitelistLetsOnlyListedCellsChangeAndSkipsOthersWithoutGuesses) {
    Fixture f(kPicture);
    f.Whitelist.SetEnabled(true);
    f.Whitelist.Add({2, 3});
    // The stroke also passes (0,3) and (4,3), which are cells to fill. Crossing them would be
    // wrong guesses, but unlisted cells are skipped before they are judged, so the stroke reaches
    // (2,3).
    f.Rules.HandleStroke(X, Stroke({0, 3}, D::Right, 5));
    EXPECT_EQ(Draw(f.Model.BoardModel)[1], "..x..");
    EXPECT_EQ(f.Model.WrongGuessCount().Value(), 0);
    // Clear empties the list but leaves it enabled, so no cell may change and even the correct
    // fill of (0,3) is refused.
    f.Whitelist.Clear();
    f.Rules.HandleStroke(F, Stroke({0, 3}, D::Right, 1));
    EXPECT_EQ(Draw(f.Model.BoardModel)[1], "..x..");
    f.Whitelist.SetEnabled(false);
    // Once disabled, the list no longer matters and an unlisted cell passes.
    EXPECT_TRUE(f.Whitelist.Check({0, 0}));
}

TEST(NonogramRules, AFreshBoardCrossesHintsAndEmptyLanes) {
    Fixture f({"#....", "#....", "#....", ".....", "#...."}, {{2, 4}, {3, 0}});
    // Columns 1 to 4 are empty, row 1 too; the hints are crossed as well.
    EXPECT_EQ(Draw(f.Model.BoardModel), (std::vector<std::string>{".xxxx", ".xxxx", ".xxxx", "xxxxx", ".xxxx"}));
}

// Fills the 14 cells of kPicture, each once and without a wrong guess, so it suits only fixtures
// made with that picture. It leaves the win pending and does not run the check.
void Solve(Fixture& f) {
    f.Rules.HandleStroke(F, Stroke({0, 4}, D::Right, 5));
    f.Rules.HandleStroke(F, Stroke({0, 3}, D::Down, 2));
    f.Rules.HandleStroke(F, Stroke({4, 3}, D::Down, 2));
    f.Rules.HandleStroke(F, Stroke({2, 2}, D::Down, 1));
    f.Rules.HandleStroke(F, Stroke({0, 0}, D::Right, 2));
    f.Rules.HandleStroke(F, Stroke({4, 0}, D::Left, 2));
}

TEST(NonogramRules, TheWinStartsOnceOnTheNextCheckAndLaterStrokesAreIgnored) {
    Fixture f(kPicture);
    Solve(f);
    EXPECT_TRUE(f.Model.IsCompleted());
    EXPECT_FALSE(f.Rules.IsCompleted());  // the check runs each frame, not inside the stroke
    EXPECT_TRUE(f.Rules.CheckGameComplete());
    EXPECT_TRUE(f.Rules.IsCompleted());
    EXPECT_EQ(f.Output.Calls.back(), "complete");
    // The count is kept because Solve has already raised stroke events; the later stroke must add
    // none.
    const int strokes = f.StrokeEvents;
    f.Output.Calls.clear();
    f.Rules.HandleStroke(X, Stroke({1, 3}, D::Right, 3));
    EXPECT_TRUE(f.Output.Calls.empty());
    EXPECT_EQ(f.StrokeEvents, strokes);
    // A request after the win is only logged.
    Engine::LogCapture capture;
    f.Rules.RequestCompletionCheck();
    // The request leaves nothing to start, so the check returns false and the win is not announced
    // twice.
    EXPECT_FALSE(f.Rules.CheckGameComplete());
    EXPECT_EQ(std::count(f.Output.Calls.begin(), f.Output.Calls.end(), "complete"), 0);
}

TEST(NonogramRules, TheBlockFlagHoldsTheWinUntilItIsReleased) {
    Fixture f(kPicture);
    // Only the address is used, to identify the holder of the block.
    int tutorial = 0;
    {
        // The hold lasts as long as this object, so the closing brace releases it.
        auto hold = f.Block.Scope(&tutorial);
        Solve(f);
        // A blocked check returns false but keeps the request, however often it runs.
        EXPECT_FALSE(f.Rules.CheckGameComplete());
        EXPECT_FALSE(f.Rules.CheckGameComplete());
        EXPECT_TRUE(f.Rules.IsCompletionCheckPending());
    }
    EXPECT_FALSE(f.Block.IsBlocked());
    // The kept request is enough here; no new stroke or request is needed after the release.
    EXPECT_TRUE(f.Rules.CheckGameComplete());
}

TEST(NonogramRules, CrossesNeverCompleteALevelAndABoardAlreadyCompleteFinishesOnTheFirstCheck) {
    Fixture f(kPicture);
    f.Rules.HandleStroke(X, Stroke({1, 3}, D::Right, 3));
    // Only fills can finish a picture, so a stroke of crosses leaves no check pending.
    EXPECT_FALSE(f.Rules.IsCompletionCheckPending());
    Solve(f);
    // A restored model of the solved board: the level object asks for a check when made.
    GameModel restored(f.Model.LevelKey, f.Model.LevelData, f.Model.CreateSnapshot());
    FillWhitelist w;
    GameCompleteBlockFlag b;
    NonogramEventBus bus;
    RecordingOutput out;
    NonogramRules rules(restored, w, b, bus, &out);
    // These rules have handled no stroke, so nothing else would have asked for the check that
    // finds the restored board complete.
    rules.RequestCompletionCheck();
    EXPECT_TRUE(rules.CheckGameComplete());
    // The last stroke cell belongs to the rules object and not to the snapshot, so it is empty
    // after a restore.
    EXPECT_FALSE(rules.PrevStrokeLastCoord().has_value());
}

TEST(NonogramRules, StrokeCellsOffTheBoardAreSkipped) {
    Fixture f(kPicture);
    // The stroke covers columns -2 to 6. Columns -2, -1, 5 and 6 are passed over without ending it
    // or counting as wrong guesses, and columns 0 to 4 are filled.
    f.Rules.HandleStroke(F, Stroke({-2, 4}, D::Right, 9));
    EXPECT_EQ(Draw(f.Model.BoardModel)[0], "#####");
    EXPECT_EQ(f.Model.WrongGuessCount().Value(), 0);
}

TEST(NonogramRules, WrongGuessesCountWithoutLimitAndSubscribersSeeEachValue) {
    Fixture f(kPicture);
    std::vector<int> seen;
    auto sub = f.Model.WrongGuessCount().Subscribe([&](const int& v) { seen.push_back(v); });
    // Cell (1,3) is empty in the picture and stays blank after a wrong guess, so the same stroke
    // can fail 300 times.
    for (int i = 0; i < 300; ++i) f.Rules.HandleStroke(F, Stroke({1, 3}, D::Right, 1));
    EXPECT_EQ(f.Model.WrongGuessCount().Value(), 300);
    // Subscribing reports the current value 0 at once, and each of the 300 guesses adds one more.
    EXPECT_EQ(seen.size(), 301u);
    EXPECT_EQ(seen.front(), 0);
    // The snapshot holds the count at 255 rather than wrapping it to a small number.
    EXPECT_EQ(f.Model.CreateSnapshot().WrongGuessCount(), 255);
}

TEST(Stroke, CellsFollowTheDirectionAndAnUnknownDirectionThrows) {
    // Cell k lies k steps from the start, so index 2 of a stroke to the left from column 3 is
    // column 1. Up raises the row number, since row 0 is at the bottom.
    EXPECT_EQ(Stroke({3, 3}, D::Left, 3)[2], Coord(1, 3));
    EXPECT_EQ(Stroke({3, 3}, D::Down, 3)[2], Coord(3, 1));
    EXPECT_EQ(Stroke({3, 3}, D::Right, 3)[2], Coord(5, 3));
    EXPECT_EQ(Stroke({3, 3}, D::Up, 3)[2], Coord(3, 5));
    // A stroke made from a single cell takes Left and length 1, and equality compares those
    // fields, so other code must build single cells the same way to match.
    EXPECT_EQ(Stroke(Coord(2, 1)), Stroke({2, 1}, D::Left, 1));
    // The cast forces a value that names no direction; asking for a cell must throw rather than
    // return a wrong one.
    EXPECT_ANY_THROW((void)Stroke({0, 0}, static_cast<LaneDirection>(7), 1)[0]);
    EXPECT_TRUE(LaneDirectionUtils::IsHorizontal(D::Left));
    EXPECT_TRUE(LaneDirectionUtils::IsHorizontal(D::Right));
    EXPECT_FALSE(LaneDirectionUtils::IsHorizontal(D::Up));
}

}  // namespace
