// The level made from a picture: sizes, the alpha rule, blocks of a lane, the
// containing block, the order of empty lanes, appended hints and the refusals.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Core/Exceptions.h"
#include "GameBase/Nonogram/LevelData.h"

using namespace GameBase::Nonogram;
using Engine::Color32;

namespace {

// A picture of n x n pixels from rows written bottom row first ('#' filled).
std::vector<Color32> Pixels(const std::vector<std::string>& bottomRowFirst) {
    // The result is row by row with x running fastest, so pixel y * width + x is cell (x, y). Row
    // lengths are not checked, which lets the refusal tests build pictures that are not square.
    std::vector<Color32> out;
    for (const auto& row : bottomRowFirst)
        for (char c : row) out.push_back(c == '#' ? Color32(10, 20, 30, 255) : Color32(200, 200, 200, 0));
    return out;
}

// Gathers the blocks of a lane into a vector, in the order they are yielded, so that a whole lane
// can be compared in one expectation.
std::vector<LaneSpan> Blocks(const LevelData& level, Lane lane) {
    std::vector<LaneSpan> out;
    for (LaneSpan s : level.EachBlocksOfLane(lane)) out.push_back(s);
    return out;
}

}  // namespace

TEST(LevelDataTest, SizeFromPixelCount) {
    struct Case {
        int Length;
        int Size;
    };
    // The side is the exact square root of the pixel count, for sides 0 to 15. Zero is accepted by
    // this function even though a level refuses an empty picture.
    const Case cases[] = {{0, 0}, {1, 1}, {4, 2}, {9, 3}, {16, 4}, {25, 5}, {36, 6}, {49, 7}, {64, 8},
                          {81, 9}, {100, 10}, {121, 11}, {144, 12}, {169, 13}, {196, 14}, {225, 15}};
    for (const auto& c : cases) EXPECT_EQ(LevelData::CalculateSize(c.Length), c.Size) << c.Length;

    // 2, 24, 26 and 226 are not squares, and -1 is negative. 256 is a square, 16 x 16, but lies
    // above the largest accepted side of 15.
    for (int bad : {2, 24, 26, 226, 256, -1}) {
        try {
            LevelData::CalculateSize(bad);
            // Reached only when nothing was thrown. It records a failure without ending the test,
            // so the remaining values are still tried.
            ADD_FAILURE() << bad << " was accepted";
        } catch (const Core::ArgumentOutOfRangeException& e) {
            // The exception has to name the parameter and carry the refused number as text, not
            // only be of the right type.
            EXPECT_EQ(e.ParamName(), "length");
            EXPECT_EQ(e.ActualValue(), std::to_string(bad));
        }
    }
}

TEST(LevelDataTest, AlphaAboveTenFillsAndColoursPlayNoPart) {
    struct Case {
        Color32 Pixel;
        CellType Expected;
    };
    // The border lies between alpha 10, still empty, and 11, already filled. White and black
    // appear on both sides of it, which shows that the colour has no say.
    const Case cases[] = {
        {Color32(0, 0, 0, 0), CellType::Empty},      {Color32(255, 255, 255, 10), CellType::Empty},
        {Color32(0, 0, 0, 11), CellType::Fill},      {Color32(0, 0, 0, 255), CellType::Fill},
        {Color32(255, 255, 255, 128), CellType::Fill},
    };
    for (const auto& c : cases) {
        // One pixel makes a 1 x 1 level, so cell (0, 0) and index 0 of the colour matrix both
        // speak of the pixel under test.
        LevelData level(std::vector<Color32>{c.Pixel}, {});
        EXPECT_EQ(level.Size, 1);
        EXPECT_EQ(level(0, 0), c.Expected) << int(c.Pixel.a);
        // The colour matrix decides by itself whether a pixel is occupied, and it has to agree
        // with the solution.
        EXPECT_EQ(level.ColorMatrix.IsOccupied(0), c.Expected == CellType::Fill);
    }
}

TEST(LevelDataTest, SolutionAndPictureKeepThePixelOrder) {
    // Bottom row first: the only filled cell of the first row given is (0, 0).
    LevelData level(Pixels({"#..", "...", ".##"}), {Coord(1, 0)});
    EXPECT_EQ(level.Size, 3);
    EXPECT_EQ(level.Solution.Width, 3);
    EXPECT_EQ(level.Solution.Height, 3);
    EXPECT_EQ(level(0, 0), CellType::Fill);
    EXPECT_EQ(level(1, 0), CellType::Empty);
    // The last character of the last row given is index 2 * 3 + 2 = 8, the top right cell.
    EXPECT_EQ(level[Coord(2, 2)], CellType::Fill);
    EXPECT_EQ(level.ColorMatrix[Coord(2, 2)], Color32(10, 20, 30, 255));
    ASSERT_TRUE(level.Hints);
    EXPECT_EQ(*level.Hints, std::vector<Coord>{Coord(1, 0)});

    // The flat export keeps the pixel order, x fastest: the filled cells (0, 0), (1, 2) and (2, 2)
    // land at indexes 0, 7 and 8. Unfilled cells come out as Negative, not Blank.
    const auto filled = level.Solution.ToFilled_1D_XY();
    const std::vector<FillState> expected = {FillState::Positive, FillState::Negative, FillState::Negative,
                                             FillState::Negative, FillState::Negative, FillState::Negative,
                                             FillState::Negative, FillState::Positive, FillState::Positive};
    EXPECT_EQ(filled, expected);
    // The nested export is indexed x first. The picture tells the two orders apart: (1, 2) is
    // filled while (2, 1) is empty, so a swapped index would fail.
    const auto xy = level.Solution.ToBool_2D_XY();
    EXPECT_TRUE(xy[0][0]);
    EXPECT_TRUE(xy[1][2]);
    EXPECT_FALSE(xy[0][2]);

    // Each axis is checked on its own. In a flat index, x = 3 on row 0 would be 0 * 3 + 3, which
    // is the cell (0, 1).
    EXPECT_THROW(level(3, 0), Core::IndexOutOfRangeException);
    EXPECT_THROW(level(0, -1), Core::IndexOutOfRangeException);
}

TEST(LevelDataTest, EmptyOrNonSquarePicturesAreRefused) {
    // The size rule alone would make an empty picture a 0 x 0 level that is won at once.
    try {
        LevelData(std::vector<Color32>{}, {});
        ADD_FAILURE() << "an empty picture was accepted";
    } catch (const Core::ArgumentException& e) {
        EXPECT_EQ(e.ParamName(), "colors");
    }
    // 25 pixels 25 wide would otherwise become a 25-cell board from a 1-row picture.
    EXPECT_THROW(LevelData(ColorMatrix(Pixels({"#########################"}), 25), {}), Core::ArgumentException);
    EXPECT_THROW(LevelData(ColorMatrix(std::vector<Color32>{}, 0), {}), Core::ArgumentException);
    // Four rows of five and one of four make 24 pixels. That is no square, so the size rule
    // refuses it with its own exception type.
    EXPECT_THROW(LevelData(Pixels({"#####", "#####", "#####", "#####", "####"}), {}),
                 Core::ArgumentOutOfRangeException);

    // A matrix whose width matches the square root of its pixel count is accepted: 4 pixels, 2
    // wide, make a 2 x 2 level.
    LevelData fromMatrix(ColorMatrix(Pixels({"#.", ".."}), 2), {});
    EXPECT_EQ(fromMatrix.Size, 2);
    EXPECT_EQ(fromMatrix(0, 0), CellType::Fill);
}

TEST(LevelDataTest, BlocksOfALane) {
    struct Case {
        const char* Row;
        std::vector<LaneSpan> Blocks;
    };
    // Each span runs from the first filled cell to the one after the last: "#.##." gives 0 to 1
    // and 2 to 4. A block touching the edge has to be closed by the end of the lane, as in
    // "..#.#", whose last span is 4 to 5.
    const Case cases[] = {
        {"#####", {LaneSpan(0, 5)}},
        {"#.##.", {LaneSpan(0, 1), LaneSpan(2, 4)}},
        {".....", {}},
        {"..#.#", {LaneSpan(2, 3), LaneSpan(4, 5)}},
    };
    for (const auto& c : cases) {
        // The row as row 0 and, transposed, as column 0 of the same level.
        std::vector<std::string> rows(5, ".....");
        rows[0] = c.Row;
        LevelData asRow(Pixels(rows), {});
        EXPECT_EQ(Blocks(asRow, Lane::Horizontal(0)), c.Blocks) << c.Row;

        std::vector<std::string> cols(5, ".....");
        // Character y of the text becomes the first cell of row y, so column 0 reads the same from
        // bottom to top as row 0 did from left to right.
        for (int y = 0; y < 5; ++y) cols[y][0] = c.Row[y];
        LevelData asColumn(Pixels(cols), {});
        EXPECT_EQ(Blocks(asColumn, Lane::Vertical(0)), c.Blocks) << c.Row;
    }
    // A full column is a single block, so the lengths add up to the side of the board.
    LevelData full(Pixels({"#####", "#####", "#####", "#####", "#####"}), {});
    int total = 0;
    for (LaneSpan s : full.EachBlocksOfLane(Lane::Vertical(4))) total += s.Length();
    EXPECT_EQ(total, 5);
}

TEST(LevelDataTest, ContainingBlock) {
    // Row 0: filled, empty, filled, filled, empty.
    LevelData level(Pixels({"#.##.", ".....", ".....", ".....", "....."}), {});
    struct Case {
        int Index;
        LaneSpan Block;
        int Ordinal;
    };
    // An empty cell directly after a block still answers with that block: index 4 gives 2 to 4,
    // and index 1 gives 0 to 1. The ordinal counts the blocks of the lane from zero.
    const Case cases[] = {{0, LaneSpan(0, 1), 0}, {2, LaneSpan(2, 4), 1}, {3, LaneSpan(2, 4), 1},
                          {4, LaneSpan(2, 4), 1}, {1, LaneSpan(0, 1), 0}};
    for (const auto& c : cases) {
        auto [block, ordinal] = level.GetContainingBlock(Lane::Horizontal(0), c.Index);
        EXPECT_EQ(block, c.Block) << c.Index;
        EXPECT_EQ(ordinal, c.Ordinal) << c.Index;
    }
    // A block reaching the end of the lane.
    LevelData tail(Pixels({"..###", ".....", ".....", ".....", "....."}), {});
    EXPECT_EQ(tail.GetContainingBlock(Lane::Horizontal(0), 4), std::make_pair(LaneSpan(2, 5), 0));
    // No block at or just before the position.
    EXPECT_THROW(tail.GetContainingBlock(Lane::Horizontal(0), 1), Core::InvalidOperationException);
    // Row 1 has no filled cell at all, so there is no block to fall back on.
    EXPECT_THROW(tail.GetContainingBlock(Lane::Horizontal(1), 0), Core::InvalidOperationException);
}

TEST(LevelDataTest, EmptyLanesComeRowThenColumn) {
    // 2 x 2 whose only filled cell is (1, 1).
    LevelData level(Pixels({"..", ".#"}), {});
    std::vector<Lane> lanes;
    for (Lane l : level.EachEmptyLanes()) lanes.push_back(l);
    // The walk goes by index and takes row i before column i. Row 1 and column 1 both pass through
    // the filled cell and are left out.
    EXPECT_EQ(lanes, (std::vector<Lane>{Lane::Horizontal(0), Lane::Vertical(0)}));
    EXPECT_TRUE(level.IsEmptyLane(Lane::Horizontal(0)));
    EXPECT_FALSE(level.IsEmptyLane(Lane::Vertical(1)));

    LevelData sparse(Pixels({"...", "..#", "..."}), {});
    lanes.clear();
    for (Lane l : sparse.EachEmptyLanes()) lanes.push_back(l);
    // Only (2, 1) is filled. Index 0 gives both lanes, index 1 only the column, and index 2 only
    // the row, so the order is not all rows followed by all columns.
    EXPECT_EQ(lanes, (std::vector<Lane>{Lane::Horizontal(0), Lane::Vertical(0), Lane::Vertical(1), Lane::Horizontal(2)}));

    LevelData full(Pixels({"#"}), {});
    // With nothing to yield, begin has to equal end at once, before any step is taken.
    auto none = full.EachEmptyLanes();
    EXPECT_TRUE(none.begin() == none.end());
}

TEST(LevelDataTest, AppendHintsMakesANewArrayAndSharesTheRest) {
    LevelData level(Pixels({"#..", "...", "..."}), {Coord(1, 0)});
    LevelData same = level.AppendHints({});
    EXPECT_EQ(*same.Hints, *level.Hints);
    // The hint array is a new one even when nothing is appended, while the pixel array is the same
    // object in both levels.
    EXPECT_NE(same.Hints.get(), level.Hints.get());
    EXPECT_EQ(same.ColorMatrix.Colors.get(), level.ColorMatrix.Colors.get());
    EXPECT_EQ(same.Size, level.Size);

    // New hints go behind the old ones in the order given, and duplicates stay: (1, 0) appears
    // twice. The level it was called on keeps its single hint.
    LevelData more = level.AppendHints({Coord(2, 2), Coord(1, 0)});
    EXPECT_EQ(*more.Hints, (std::vector<Coord>{Coord(1, 0), Coord(2, 2), Coord(1, 0)}));
    EXPECT_EQ(*level.Hints, std::vector<Coord>{Coord(1, 0)});
}
