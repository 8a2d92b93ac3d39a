/*
 * Checks the nonogram tools from a single line up to a whole theme: deducing cells from a clue,
 * deriving clues from a picture, judging whether those clues have one solution, and reading and
 * encoding levels. Pictures are drawn here with the top row first, while the code under test
 * stores y = 0 at the bottom. Theme text passes two stages: ParseThemeSource refuses malformed
 * text with an error and no theme, then ValidateTheme lists what is unfit in a parsed one.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LevelSource.h"
#include "NonogramSolver.h"

using namespace Tools::Levels;

namespace {

// Rows top to bottom as drawn; '#' filled.
std::vector<bool> Grid(const std::vector<std::string>& rows) {
    // The side comes from the row count, so each row must hold at least that many characters.
    // Drawn row r lands at y = n - 1 - r: with five rows the top-left cell goes to index 20 and
    // the bottom-left to index 0.
    const int n = static_cast<int>(rows.size());
    std::vector<bool> out(static_cast<std::size_t>(n) * n);
    for (int r = 0; r < n; ++r)
        for (int x = 0; x < n; ++x) out[static_cast<std::size_t>(n - 1 - r) * n + x] = rows[r][x] == '#';
    return out;
}

std::string Str(const std::vector<Cell>& line) {
    std::string s;
    for (Cell c : line) s += c == Cell::Filled ? '#' : c == Cell::Empty ? '.' : '?';
    return s;
}

std::vector<Cell> Line(const std::string& s) {
    std::vector<Cell> out;
    for (char c : s) out.push_back(c == '#' ? Cell::Filled : c == '.' ? Cell::Empty : Cell::Unknown);
    return out;
}

TEST(NonogramSolver, LineLogicTable) {
    struct Case {
        std::vector<int> Clue;
        std::string Before, After;
        bool Consistent;
    };
    // A cell is decided when all placements of the clue agree on it. For {2, 1} in five cells
    // these are ##.#., ##..# and .##.#, which share only the second cell. For {4, 3} in nine cells
    // there is one cell of slack, which leaves cells 1 to 3 and 6 to 7, counted from 0, certain.
    const Case cases[] = {
        {{5}, "?????", "#####", true},
        {{3}, "?????", "??#??", true},
        {{}, "?????", ".....", true},
        {{1, 1}, "???", "#.#", true},
        {{2, 1}, "?????", "?#???", true},
        {{1}, "?#???", ".#...", true},
        {{2}, "?.???", "..?#?", true},        // a run of 2 cannot fit before the gap
        {{3}, "#.???", "#.???", false},       // a run of 1 cannot be a 3
        {{1, 1}, "##???", "##???", false},
        {{4, 3}, "?????????", "?###??##?", true},
    };
    for (const auto& c : cases) {
        auto line = Line(c.Before);
        bool ok = SolveLine(c.Clue, line);
        EXPECT_EQ(ok, c.Consistent) << c.Before;
        // SolveLine changes the line in place. After a contradiction the contents are not
        // compared, so After has no effect in those rows.
        if (ok) {
            EXPECT_EQ(Str(line), c.After) << c.Before;
        }
    }
}

TEST(NonogramSolver, CluesRunLeftToRightAndBottomToTop) {
    // An asymmetric picture: the bottom row is full, the top-left cell filled.
    auto pic = Grid({"#....", ".....", ".....", ".....", "#####"});
    auto c = CluesOf(pic, 5);
    EXPECT_EQ(c.Rows[0], (std::vector<int>{5}));     // y = 0: the bottom row
    EXPECT_EQ(c.Rows[4], (std::vector<int>{1}));
    EXPECT_EQ(c.Columns[0], (std::vector<int>{1, 1}));
    EXPECT_EQ(c.Columns[1], (std::vector<int>{1}));
}

TEST(NonogramSolver, JudgesUniquenessAndLineLogic) {
    struct Case {
        const char* Name;
        std::vector<std::string> Rows;
        const char* Verdict;  // empty: fit
    };
    const Case cases[] = {
        {"plus", {"..#..", "..#..", "#####", "..#..", "..#.."}, ""},
        {"two diagonals", {"#....", ".#...", ".....", ".....", "....."}, "the clues have more than one solution"},
        {"empty", {".....", ".....", ".....", ".....", "....."}, "the picture has no filled cell"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CheckPicture(Grid(c.Rows), 5), c.Verdict) << c.Name;
    }
    // Two mirrored corner shapes share every clue: the search must find both.
    auto r = Solve(CluesOf(Grid({"##...", "#....", ".....", "...##", "....#"}), 5));
    // The top row's pair sits either at x = 0 and 1 or at x = 3 and 4, and either choice fixes all
    // the other cells, so the count is exactly 2.
    EXPECT_EQ(r.Solutions, 2);
}

TEST(LevelSource, ParsesFlipsRowsAndValidates) {
    const std::string text =
        "# a small theme\n"
        "palette\n  g 4caf50\n  b 000000\nend\n"
        "level 1 \"Plus\"\n  x.g..\n  ..g..\n  ggggg\n  ..g..\n  ..g..\neasy\n  x.g.x\n  ..g..\n  ggggg\n  ..g..\n  ..g..\nend\n"
        "level 2 \"Bad\"\n  g....\n  .g...\n  .....\n  .....\n  .....\nend\n";
    auto parsed = ParseThemeSource("levels/001_Nature.txt", text);
    ASSERT_TRUE(parsed.Theme) << parsed.Error;
    const auto& t = *parsed.Theme;
    EXPECT_EQ(t.ThemeKey, 1);
    EXPECT_EQ(t.ThemeName, "Nature");
    ASSERT_EQ(t.Levels.size(), 2u);
    const auto& lv = t.Levels[0];
    EXPECT_EQ(lv.Name, "Plus");
    // The first row written is the top (y = 4); its hint at x = 0.
    ASSERT_EQ(lv.Normal.Hints.size(), 1u);
    EXPECT_EQ(lv.Normal.Hints[0], (std::pair<int, int>{0, 4}));
    // The left cell of the middle row (y = 2), drawn in g. The hint cell checked next must stay
    // transparent.
    EXPECT_EQ(lv.Normal.Pixels[2 * 5 + 0], (Rgba{0x4c, 0xaf, 0x50, 255}));
    EXPECT_EQ(lv.Normal.Pixels[4 * 5 + 0].A, 0);
    ASSERT_TRUE(lv.Easy);
    EXPECT_EQ(lv.Easy->Hints.size(), 2u);
    // Hints are encoded as x, y byte pairs: (0, 4), then (4, 4).
    EXPECT_EQ(EncodeHints(*lv.Easy), (std::vector<std::uint8_t>{0, 4, 4, 4}));

    auto problems = ValidateTheme(t);
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].find("Nature_02 \"Bad\""), std::string::npos) << problems[0];
    EXPECT_NE(problems[0].find("more than one solution"), std::string::npos) << problems[0];
}

TEST(LevelSource, RefusesMalformedSources) {
    struct Case {
        const char* Text;
        const char* Fragment;
    };
    const Case cases[] = {
        {"palette\n g 000000\nend\nlevel 1 \"A\"\n  gg\n  g\nend\n", "not square"},
        {"level 1 \"A\"\nend\n", "empty picture"},
        {"level 1 \"A\"\n  .....\n", "ends inside"},
        {"level 1 \"A\"\n  q\nend\n", "not in the palette"},
        {"level A\n", "level <number>"},
        {"palette\n g 000000\nend\nlevel 1 \"A\"\neasy\n  ggggg\n  ggggg\n  ggggg\n  ggggg\n  ggggg\nend\n",
         "easy picture but no normal picture"},
    };
    for (const auto& c : cases) {
        auto r = ParseThemeSource("001_Nature.txt", c.Text);
        EXPECT_FALSE(r.Theme) << c.Text;
        EXPECT_NE(r.Error.find(c.Fragment), std::string::npos) << r.Error;
    }
    // With empty text, none of these file names yields a theme: no number, a single digit, and two
    // in the three-digit form. The message is not checked.
    EXPECT_FALSE(ParseThemeSource("Nature.txt", "").Theme);
    EXPECT_FALSE(ParseThemeSource("1_Nature.txt", "").Theme);
    EXPECT_FALSE(ParseThemeSource("020_Nothing.txt", "").Theme);
    EXPECT_FALSE(ParseThemeSource("133_Beyond.txt", "").Theme);
}

TEST(LevelSource, RefusesUnfitLevels) {
    struct Case {
        const char* Level;
        const char* Fragment;
    };
    const Case cases[] = {
        {"level 1 \"Blank\"\n  .....\n  .....\n  .....\n  .....\n  ..x..\nend\n", "no cell is filled"},
        {"level 1 \"Small\"\n  g.g\n  .g.\n  g.g\nend\n", "size 3"},
        {"level 1 \"Back\\slash\"\n  ggggg\n  ggggg\n  ggggg\n  ggggg\n  ggggg\nend\n", "no tab or backslash"},
    };
    for (const auto& c : cases) {
        auto parsed = ParseThemeSource("001_Nature.txt", std::string("palette\n g 000000\nend\n") + c.Level);
        ASSERT_TRUE(parsed.Theme) << parsed.Error;
        auto problems = ValidateTheme(*parsed.Theme);
        // Exactly one problem is expected, so each level has a single fault. The 3 x 3 cross, for
        // instance, has only one solution and is refused for its size alone.
        ASSERT_EQ(problems.size(), 1u) << c.Level;
        EXPECT_NE(problems[0].find(c.Fragment), std::string::npos) << problems[0];
    }
}

TEST(LevelSource, PngIsDeterministicAndCarriesAlpha) {
    Picture p;
    p.Size = 5;
    p.Pixels.assign(25, Rgba{});
    p.Pixels[0] = Rgba{1, 2, 3, 255};
    auto a = EncodePng(p), b = EncodePng(p);
    EXPECT_EQ(a, b);
    // The PNG signature takes 8 bytes and the IHDR chunk 25, which makes 33. Within it the width
    // starts at 16, the height at 20, the bit depth is at 24 and the colour type at 25.
    ASSERT_GT(a.size(), 33u);
    EXPECT_EQ(a[25], 6);  // colour type RGBA
}

}  // namespace
