// The snapshot's bytes, its length table, validity against a level, the wrong-guess
// count and the star table.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "Core/Exceptions.h"
#include "GameBase/Nonogram/LevelData.h"
#include "GameModels/GameSnapshot.h"

using namespace GameBase::Nonogram;
using GameModels::GameSnapshot;
using GameModels::NonogramStarCalculator;

namespace {

// Stored in two bits as 0, 1 and 2 in this order; the byte values in the tests below follow from
// that.
constexpr FillState B = FillState::Blank;
constexpr FillState P = FillState::Positive;
constexpr FillState N = FillState::Negative;

// A level from rows written bottom row first ('#' filled).
LevelData Level(const std::vector<std::string>& bottomRowFirst, std::vector<Coord> hints = {}) {
    // Cells run along a row and then up, so (x, y) is at y * width + x. Filled and empty differ in
    // alpha alone: 255 or 0, both black.
    std::vector<Engine::Color32> pixels;
    for (const auto& row : bottomRowFirst)
        for (char c : row) pixels.push_back(c == '#' ? Engine::Color32(0, 0, 0, 255) : Engine::Color32(0, 0, 0, 0));
    return LevelData(std::move(pixels), std::move(hints));
}

// Unpacks cell by cell through the index operator, so comparing with the input checks packing and
// reading together.
std::vector<FillState> Cells(const GameSnapshot& s) {
    std::vector<FillState> cells;
    for (int i = 0; i < s.CellCount(); ++i) cells.push_back(s[i]);
    return cells;
}

}  // namespace

TEST(GameSnapshotTest, CellsArePackedFourToAByteFirstCellHighest) {
    // 5 x 5: 8 bytes, the 25th cell in the two highest bits of byte 7.
    std::vector<FillState> cells(25, B);
    // Cell 24 is in byte 1 + 24 / 4 = 7, as the first of its four. N is 10 in bits, so the byte is
    // 1000 0000, or 0x80.
    cells[24] = N;
    const GameSnapshot small(cells, 0);
    // One byte for the wrong guesses, then 25 cells at four to a byte, rounded up to 7.
    ASSERT_EQ(small.Bytes.size(), 8u);
    EXPECT_EQ(small.Bytes[7], 0x80);  // the six low bits hold no cell and stay 0

    // 10 x 10 with two wrong guesses and a first row starting P, N, B, P.
    std::vector<FillState> board(100, B);
    board[0] = P;
    board[1] = N;
    board[3] = P;
    const GameSnapshot big(board, 2);
    ASSERT_EQ(big.Bytes.size(), 26u);
    EXPECT_EQ(big.Bytes[0], 2);
    // P, N, B, P are 01 10 00 01, which is 0x61. Byte 0 holds the wrong guesses, so the cells
    // start at byte 1.
    EXPECT_EQ(big.Bytes[1], 0x61);
    EXPECT_EQ(big.WrongGuessCount(), 2);
    EXPECT_EQ(Cells(big), board);
}

TEST(GameSnapshotTest, TheCommittedFixtureReadsAsWritten) {
    std::ifstream file(std::string(ZEL_FIXTURES_DIR) + "/snapshots/N0012.snap", std::ios::binary);
    // The extra parentheses around the first argument keep this from being read as a function
    // declaration.
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    const GameSnapshot snapshot(bytes);
    // The file does not store the size; it follows from the length, here 8 bytes for 5 x 5.
    EXPECT_EQ(snapshot.CalculateBoardSize(), 5);
    EXPECT_EQ(snapshot.WrongGuessCount(), 7);
    const std::vector<FillState> expected = {P, N, B, P, N, N, N, N, N, N, B, B, B, B, B,
                                             B, B, B, B, B, B, B, B, B, P};
    EXPECT_EQ(Cells(snapshot), expected);
    // And packing those cells gives the file back byte for byte.
    EXPECT_EQ(GameSnapshot(expected, 7).Bytes, bytes);
}

TEST(GameSnapshotTest, LengthTable) {
    struct Case {
        int Size;
        int Length;
    };
    // The length is 1 plus a quarter of the cells, rounded up. For 7 x 7 that is 49 / 4, rounded
    // up to 13, plus 1 = 14; for 15 x 15 it is 57 + 1 = 58.
    const Case cases[] = {{5, 8}, {6, 10}, {7, 14}, {8, 17}, {9, 22}, {10, 26}, {15, 58}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Size);
        EXPECT_EQ(GameSnapshot::CalculateLength(c.Size), c.Length);
        const GameSnapshot fromCells(std::vector<FillState>(c.Size * c.Size, B), 0);
        EXPECT_EQ(static_cast<int>(fromCells.Bytes.size()), c.Length);
        // From bytes the size has to be found back from the length, which works because no two
        // sizes in the table share one.
        const GameSnapshot fromFile(std::vector<std::uint8_t>(c.Length, 0));
        EXPECT_EQ(fromFile.CalculateBoardSize(), c.Size);
    }
    // Besides 0 and 1, these lie next to valid lengths, such as 57 and 59 around 58. 32 is what an
    // 11 x 11 board would take: 1 + 31.
    for (const int bad : {0, 1, 9, 11, 32, 57, 59}) {
        SCOPED_TRACE(bad);
        try {
            GameSnapshot snapshot{std::vector<std::uint8_t>(bad, 0)};
            ADD_FAILURE() << "accepted";
        } catch (const Core::ArgumentOutOfRangeException& e) {
            EXPECT_EQ(e.ParamName(), "length");
        }
    }
    // An 11 x 11 board packs, but its length names no size.
    const GameSnapshot eleven(std::vector<FillState>(121, B), 0);
    try {
        eleven.CalculateBoardSize();
        ADD_FAILURE() << "accepted";
    } catch (const Core::ArgumentOutOfRangeException& e) {
        // The name differs in its first letter from the one the constructor reports, so the two
        // failures can be told apart.
        EXPECT_EQ(e.ParamName(), "Length");
    }
}

TEST(GameSnapshotTest, TheWrongGuessCountSaturatesAt255) {
    // Keeping the low 8 bits would store 256 mistakes as none, worth three stars.
    struct Case {
        int Given;
        int Stored;
    };
    // Both ends are held to the range of a byte: 255 is kept, 256 and above become 255, and -1
    // becomes 0 instead of wrapping to 255.
    const Case cases[] = {{0, 0}, {3, 3}, {254, 254}, {255, 255}, {256, 255}, {260, 255}, {100000, 255}, {-1, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Given);
        const GameSnapshot snapshot(std::vector<FillState>(25, B), c.Given);
        EXPECT_EQ(snapshot.WrongGuessCount(), c.Stored);
    }
    const GameSnapshot many(std::vector<FillState>(25, B), 256);
    // The stored 255 still gives the lowest rating, as the 256 passed in would.
    EXPECT_EQ(NonogramStarCalculator::Calculate(many.WrongGuessCount(), NonogramDifficulty::Normal), 1);
}

TEST(GameSnapshotTest, AFreshSnapshotCrossesHintsAndEmptyLanes) {
    // Bottom row (row 0) and column 4 are empty; (1, 2) is a hint.
    const LevelData level = Level({".....", "####.", "#.##.", "##.#.", "####."}, {Coord(1, 2)});
    const GameSnapshot fresh(level);
    ASSERT_EQ(fresh.CalculateBoardSize(), 5);
    EXPECT_EQ(fresh.WrongGuessCount(), 0);
    for (int y = 0; y < 5; ++y) {
        for (int x = 0; x < 5; ++x) {
            SCOPED_TRACE(testing::Message() << "(" << x << ", " << y << ")");
            // Row 0 and column 4 share a corner, so they cross 9 cells and the hint makes 10. All
            // others start blank.
            const bool crossed = y == 0 || x == 4 || (x == 1 && y == 2);
            EXPECT_EQ(fresh[y * 5 + x], crossed ? N : B);
        }
    }
    // Every crossed cell is empty in the level, the hint included, so the new snapshot agrees with
    // it.
    EXPECT_TRUE(fresh.IsValid(level));
}

TEST(GameSnapshotTest, Validity) {
    // Row 0 is "#...." : only (0, 0) must be filled.
    const LevelData level = Level({"#....", ".....", ".....", ".....", "....."});
    struct Case {
        const char* Name;
        int Cell;
        int State;  // a raw 2-bit value, 3 included
        bool Valid;
    };
    // A filled cell may be blank or P, and an empty cell may be anything but P. Value 3 is
    // therefore treated like a cross, and a blank is never wrong, only not yet played.
    const Case cases[] = {
        {"blank board", 0, 0, true},
        {"filled on a filled cell", 0, 1, true},
        {"crossed on a filled cell", 0, 2, false},
        {"filled on an empty cell", 1, 1, false},
        {"crossed on an empty cell", 1, 2, true},
        {"value 3 on an empty cell", 1, 3, true},
        {"value 3 on a filled cell", 0, 3, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        std::vector<std::uint8_t> bytes(8, 0);
        // Byte 0 is the wrong-guess count, hence the 1. Cell 0 is shifted by 6 and cell 1 by 4, so
        // state 1 on cell 1 gives 0x10.
        bytes[1 + c.Cell / 4] = static_cast<std::uint8_t>(c.State << (6 - 2 * (c.Cell % 4)));
        EXPECT_EQ(GameSnapshot(bytes).IsValid(level), c.Valid);
        EXPECT_EQ(GameSnapshot(bytes).IsInvalid(level), !c.Valid);
    }
    // Another board size is invalid, not an error.
    EXPECT_FALSE(GameSnapshot(std::vector<std::uint8_t>(26, 0)).IsValid(level));
}

TEST(NonogramStarCalculatorTest, StarsByWrongGuesses) {
    struct Case {
        int Wrong;
        int Normal;
        int Hard;
    };
    // Normal loses a star at 4 and at 8 wrong guesses, Hard at 6 and at 12. The rows lie on both
    // sides of these limits, and one star is left however many mistakes were made.
    const Case cases[] = {{0, 3, 3}, {3, 3, 3}, {4, 2, 3}, {5, 2, 3},  {6, 2, 2},  {7, 2, 2},
                          {8, 1, 2}, {11, 1, 2}, {12, 1, 1}, {255, 1, 1}, {1000, 1, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Wrong);
        EXPECT_EQ(NonogramStarCalculator::Calculate(c.Wrong, NonogramDifficulty::Normal), c.Normal);
        EXPECT_EQ(NonogramStarCalculator::Calculate(c.Wrong, NonogramDifficulty::Hard), c.Hard);
    }
}
