// Coordinates, lanes and spans: the cells a lane walks, texts and arithmetic.
#include <gtest/gtest.h>

#include <unordered_set>
#include <utility>
#include <vector>

#include "GameBase/Nonogram/CellType.h"
#include "GameBase/Nonogram/Lane.h"

using namespace GameBase::Nonogram;

// The conversions between Coord and a pair go both ways, but the two-number value and the Coord
// stay different types: Equals refuses a pair holding the same numbers.
TEST(CoordTest, ArithmeticTextsAndRange) {
    EXPECT_EQ(Coord(3, 12).ToString(), "(3,12)");
    EXPECT_EQ(Coord(-2, 150).ToString(), "(-2,150)");
    EXPECT_EQ(Coord(-2, 5).Abs(), Coord(2, 5));
    EXPECT_EQ(Coord(2, 3) * 3, Coord(6, 9));
    EXPECT_EQ(Coord(2, 3) + Coord(1, -1), Coord(3, 2));
    EXPECT_EQ(Coord(2, 3) - Coord(1, -1), Coord(1, 4));
    Coord fromPair = std::pair<int, int>{4, 7};
    EXPECT_EQ(fromPair, Coord(4, 7));
    EXPECT_EQ(fromPair.Untype(), std::make_pair(4, 7));
    EXPECT_TRUE(Coord(1, 1).Equals(Coord(1, 1)));
    EXPECT_FALSE(Coord(1, 1).Equals(std::make_pair(1, 1)));
    EXPECT_EQ(Coord(4, 7).ToVector2(), (Engine::Vector2Int{4, 7}));
    EXPECT_EQ(Coord(4, 7).ToVector2F(), Engine::Vector2(4.f, 7.f));

    struct Case {
        Coord C;
        bool In;
    };
    // The range is half open on both axes: with size 5 the last accepted cell is (4,4), and 5 or
    // -1 on either axis is enough to fail.
    const Case cases[] = {{{0, 0}, true}, {{4, 4}, true}, {{5, 0}, false}, {{0, 5}, false}, {{-1, 2}, false}};
    for (const auto& c : cases) EXPECT_EQ(c.C.IsInSize(5), c.In) << c.C.ToString();

    // Three values go in and one is a duplicate. (1,2) and (2,1) must stay apart, so two remain.
    std::unordered_set<Coord> set{Coord(1, 2), Coord(2, 1), Coord(1, 2)};
    EXPECT_EQ(set.size(), 2u);
}

TEST(LaneTest, LanesThroughACellAndTheirCells) {
    const Coord cell(4, 7);
    // A horizontal lane is named by its y and a vertical one by its x, so the cell (4,7) lies on
    // Horizontal(7) and Vertical(4).
    EXPECT_EQ(Lane(LaneAxis::Horizontal, cell), Lane::Horizontal(7));
    EXPECT_EQ(Lane(LaneAxis::Vertical, cell), Lane::Vertical(4));
    // GetCoord takes the position along the lane, which is y for a column and x for a row.
    // Swapping the two would give (7,4) here.
    EXPECT_EQ(Lane::Vertical(4).GetCoord(7), cell);
    EXPECT_EQ(Lane::Horizontal(7).GetCoord(4), cell);
    EXPECT_EQ(Lane::Vertical(4).FirstCoord(), Coord(4, 0));
    Lane fromPair = std::pair<LaneAxis, int>{LaneAxis::Vertical, 2};
    EXPECT_TRUE(fromPair.IsVertical());
    EXPECT_FALSE(fromPair.IsHorizontal());
    EXPECT_EQ(Lane::Horizontal(3).ToString(), "Horizontal:3");
    EXPECT_EQ(Lane::Vertical(0).ToString(), "Vertical:0");

    std::vector<Coord> row, column;
    for (Coord c : Lane::Horizontal(2).EachCoord(3)) row.push_back(c);
    for (Coord c : Lane::Vertical(2).EachCoord(3)) column.push_back(c);
    EXPECT_EQ(row, (std::vector<Coord>{{0, 2}, {1, 2}, {2, 2}}));
    EXPECT_EQ(column, (std::vector<Coord>{{2, 0}, {2, 1}, {2, 2}}));

    // The explicit enumerator starts before the first cell.
    auto e = Lane::Vertical(1).EachCoord(2).GetEnumerator();
    // MoveNext has to come before the first Current. For column 1 of size 2 it yields (1,0), then
    // (1,1), then false.
    EXPECT_EQ(e.Position, -1);
    ASSERT_TRUE(e.MoveNext());
    EXPECT_EQ(e.Current(), Coord(1, 0));
    ASSERT_TRUE(e.MoveNext());
    EXPECT_EQ(e.Current(), Coord(1, 1));
    EXPECT_FALSE(e.MoveNext());

    std::vector<Coord> block;
    // The end of a span is exclusive: 2 to 4 on row 1 walks x = 2 and x = 3, not x = 4.
    for (Coord c : Lane::Horizontal(1).EachCoord(LaneSpan(2, 4))) block.push_back(c);
    EXPECT_EQ(block, (std::vector<Coord>{{2, 1}, {3, 1}}));
    // The first MoveNext lands on the start of the span, not on cell 0 of the lane.
    auto be = Lane::Horizontal(1).EachCoord(LaneSpan(2, 4)).GetEnumerator();
    ASSERT_TRUE(be.MoveNext());
    EXPECT_EQ(be.Current(), Coord(2, 1));
    int none = 0;
    // Adding 1 makes even a cell at x = 0 show up in the sum, so zero proves that the loop body
    // did not run.
    for (Coord c : Lane::Horizontal(0).EachCoord(0)) none += c.X + 1;
    EXPECT_EQ(none, 0);
}

TEST(LaneSpanTest, LengthTextAndPairs) {
    LaneSpan s = std::pair<int, int>{2, 5};
    // The length is end minus begin, 5 - 2 = 3, which fits the exclusive end.
    EXPECT_EQ(s.Length(), 3);
    EXPECT_EQ(s.ToString(), "2:5");
    auto [b, e] = s.Deconstruct();
    EXPECT_EQ(b, 2);
    EXPECT_EQ(e, 5);
}

TEST(CellStateTest, ExpectedStatesAndPredicates) {
    EXPECT_EQ(CellTypeUtils::ExpectedFillState(CellType::Fill), FillState::Positive);
    EXPECT_EQ(CellTypeUtils::ExpectedFillState(CellType::Empty), FillState::Negative);
    // Filled here means decided, either way: a crossed cell counts and only a blank one does not.
    // Use IsPositive to ask for a cell coloured by the player.
    EXPECT_TRUE(FillStateUtils::IsFilled(FillState::Negative));
    EXPECT_FALSE(FillStateUtils::IsFilled(FillState::Blank));
    EXPECT_TRUE(FillStateUtils::IsPositive(FillState::Positive));
    EXPECT_FALSE(FillStateUtils::IsNegative(FillState::Positive));
    // These pin the number and the widths, so reordering the enumerators or changing an underlying
    // type fails here.
    EXPECT_EQ(static_cast<int>(FillState::Negative), 2);
    EXPECT_EQ(sizeof(FillState), 1u);
    EXPECT_EQ(sizeof(LaneAxis), 4u);
}
