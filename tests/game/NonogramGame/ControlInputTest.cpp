// The two control schemes' rules: touch drags become strokes locked to the first lane
// axis and clipped at the board's edge; the cross key moves a wrapping cursor that
// repeats while held and strokes while a mode button is held.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "GameFeature.NonogramGame/CrossCursor.h"
#include "GameFeature.NonogramGame/StrokeTracker.h"

using namespace GameFeature::NonogramGame;
using GameBase::Nonogram::Coord;
using GameBase::Nonogram::FillState;
using D = LaneDirection;

namespace {

struct DragCase {
    const char* Name;
    Coord Down;
    std::vector<Coord> Moves;
    std::vector<std::optional<Stroke>> Strokes;  // the press first, then one per move
};

const std::vector<DragCase> kDragCases = {
    {"a diagonal drag locks the first axis: (2,1) goes horizontal over three cells",
     {1, 1}, {{3, 2}, {3, 0}}, {Stroke({1, 1}, D::Left, 1), Stroke({1, 1}, D::Right, 3), std::nullopt}},
    {"a tie goes vertical, and the sign follows each move",
     {2, 2}, {{3, 3}, {3, 0}}, {Stroke({2, 2}, D::Left, 1), Stroke({2, 2}, D::Up, 2), Stroke({2, 3}, D::Down, 4)}},
    {"a drag past the edge is clipped to the lane's last cell, then adds nothing",
     {2, 1}, {{7, 1}, {9, 1}, {3, 1}}, {Stroke({2, 1}, D::Left, 1), Stroke({2, 1}, D::Right, 3), std::nullopt,
                                        Stroke({4, 1}, D::Left, 2)}},
    {"a drag below the board on a locked row stays on the row",
     {0, 0}, {{2, 0}, {3, -4}}, {Stroke({0, 0}, D::Left, 1), Stroke({0, 0}, D::Right, 3), Stroke({2, 0}, D::Right, 2)}},
    {"a press outside the board starts nothing and its drags emit nothing",
     {-1, 2}, {{1, 2}, {3, 2}}, {std::nullopt, std::nullopt, std::nullopt}},
    {"moving within the same cell emits nothing",
     {4, 4}, {{4, 4}}, {Stroke({4, 4}, D::Left, 1), std::nullopt}},
};

TEST(StrokeTracker, DragTable) {
    for (const DragCase& c : kDragCases) {
        SCOPED_TRACE(c.Name);
        StrokeTracker t;
        std::vector<std::optional<Stroke>> got;
        got.push_back(t.PointerDown(c.Down, 5));
        for (Coord m : c.Moves) got.push_back(t.Drag(m, 5));
        ASSERT_EQ(got.size(), c.Strokes.size());
        for (std::size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i].has_value(), c.Strokes[i].has_value()) << "step " << i;
            if (got[i] && c.Strokes[i]) {
                EXPECT_EQ(got[i]->ToString(), c.Strokes[i]->ToString()) << "step " << i;
            }
            if (got[i]) {
                for (int k = 0; k < got[i]->Length; ++k) EXPECT_TRUE((*got[i])[k].IsInSize(5));
            }
        }
    }
}

TEST(StrokeTracker, OnePointerAtATimeAndClearingStartsAfresh) {
    StrokeTracker t;
    ASSERT_TRUE(t.PointerDown({1, 1}, 5));
    EXPECT_FALSE(t.PointerDown({3, 3}, 5));  // a second finger is ignored
    t.Clear();
    EXPECT_FALSE(t.Drag({2, 1}, 5));
    EXPECT_TRUE(t.PointerDown({3, 3}, 5));
    EXPECT_EQ(StrokeTracker::Translate(250.f, 99.9f), Coord(2, 0));
    EXPECT_EQ(StrokeTracker::Translate(-0.5f, 500.f), Coord(-1, 5));
}

struct CursorLog {
    std::vector<std::string> Strokes;
    int Feedback = 0;
    std::vector<Coord> Blank;
    void Hook(CrossCursor& c) {
        c.OnStroke = [this](FillState m, Stroke s) {
            Strokes.push_back((m == FillState::Positive ? "#" : m == FillState::Negative ? "x" : ".") + s.From.ToString());
        };
        c.OnFeedback = [this] { ++Feedback; };
        c.IsBlank = [this](Coord cell) { return std::find(Blank.begin(), Blank.end(), cell) != Blank.end(); };
    }
};

TEST(CrossCursor, AHeldArrowMovesAtOnceAfterPointFourSecondsThenEveryTenthAndWraps) {
    CrossCursor c;
    CursorLog log;
    log.Hook(c);
    c.Reset(5);
    EXPECT_EQ(c.GetCoord(), Coord(2, 2));
    c.HandlePressed({1, 0});
    EXPECT_EQ(c.GetCoord(), Coord(3, 2));
    // Ticks of 0.02 s; xs[k] is the column after k + 1 ticks.
    std::vector<int> xs;
    for (int frame = 0; frame < 31; ++frame) {
        c.Tick(0.02f);
        xs.push_back(c.GetCoord().X);
    }
    EXPECT_EQ(xs[18], 3);  // 0.38 s
    EXPECT_EQ(xs[20], 4);  // 0.42 s: the first repeat
    EXPECT_EQ(xs[23], 4);  // 0.48 s
    EXPECT_EQ(xs[25], 0);  // 0.52 s: wrapped from the last column
    EXPECT_EQ(xs[28], 0);  // 0.58 s
    EXPECT_EQ(xs[30], 1);  // 0.62 s
    EXPECT_EQ(log.Feedback, 4);
    EXPECT_TRUE(log.Strokes.empty());
    c.HandleReleased();
    c.Tick(1.0f);
    EXPECT_EQ(c.GetCoord(), Coord(1, 2));
    c.HandlePressed({0, -1});
    c.HandlePressed({0, -1});
    c.HandlePressed({0, -1});
    EXPECT_EQ(c.GetCoord(), Coord(1, 4));  // down from row 0 wraps to the top
}

TEST(CrossCursor, AHeldModeStrokesEveryCellReachedAndBlankCellsGiveNoTick) {
    CrossCursor c;
    CursorLog log;
    log.Hook(c);
    c.Reset(10);
    log.Blank = {{6, 5}};
    c.HandleModePressed(true);
    EXPECT_EQ(log.Feedback, 1);
    c.HandlePressed({1, 0});  // onto a blank cell while filling: no tick
    EXPECT_EQ(log.Feedback, 1);
    c.HandlePressed({1, 0});  // onto a marked cell: a tick
    EXPECT_EQ(log.Feedback, 2);
    EXPECT_EQ(log.Strokes, (std::vector<std::string>{"#(5,5)", "#(6,5)", "#(7,5)"}));
    c.HandleModeReleased();
    c.HandleModePressed(false);
    EXPECT_EQ(log.Strokes.back(), "x(7,5)");
    // A wrong guess cancels: nothing more until the button is pressed again.
    c.HandlePressed({0, 1});
    c.Cancel();
    EXPECT_EQ(c.Mode(), FillState::Blank);
    EXPECT_FALSE(c.HeldDelta().has_value());
    c.HandlePressed({0, 1});
    c.Tick(2.0f);
    EXPECT_EQ(log.Strokes.size(), 5u);
}

}  // namespace
