// The catalogue-wide level checks and the difficulty measure, on small made-up
// catalogues.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Catalogue.h"
#include "LevelSource.h"

using namespace Tools::Levels;

namespace {

// One theme from a palette line and level blocks written as in the sources.
ThemeSource Theme(const std::string& file, const std::string& levels) {
    // Gives each theme the same palette: d is dark, w white and l a pale cream. The level blocks
    // follow its "end" line. A parse error is reported here and yields an empty theme, so the
    // caller can go on.
    auto parsed = ParseThemeSource(file, "palette\n d 4a3b47\n w ffffff\n l f6efe0\nend\n" + levels);
    EXPECT_TRUE(parsed.Theme) << parsed.Error;
    return parsed.Theme ? *parsed.Theme : ThemeSource{};
}

// Writes one level block in the source format. The "easy" section is left out when no easy rows
// are given, which is how a level without an easy picture looks.
std::string Level(int number, const std::string& name, const std::vector<std::string>& rows,
                  const std::vector<std::string>& easy = {}) {
    std::string s = "level " + std::to_string(number) + " \"" + name + "\"\n";
    for (const auto& r : rows) s += "  " + r + "\n";
    if (!easy.empty()) {
        s += "easy\n";
        for (const auto& r : easy) s += "  " + r + "\n";
    }
    return s + "end\n";
}

// Sends the rows through the real parser, so the pictures in these tests are built as those from
// the sources are. If the rows do not parse, at(0) throws on the empty theme.
Picture Pic(const std::vector<std::string>& rows) { return Theme("001_Nature.txt", Level(1, "P", rows)).Levels.at(0).Normal; }

// Counts the problems that contain a fragment.
int Count(const std::vector<std::string>& problems, const std::string& fragment) {
    // Counts messages, not matches: a message that holds the fragment twice still adds 1.
    int n = 0;
    for (const auto& p : problems) n += p.find(fragment) != std::string::npos;
    return n;
}

std::string Join(const std::vector<std::string>& v) {
    std::string s;
    for (const auto& x : v) s += x + "\n";
    return s;
}

// Keeps just the texts, so that Count and Join work on missed targets as they do on problems.
std::vector<std::string> Messages(const std::vector<MissedTarget>& v) {
    std::vector<std::string> out;
    for (const auto& m : v) out.push_back(m.Message);
    return out;
}

// A 10x10 picture of a border, a 6x6 ring inside it and a 2x2 block in the middle. It looks the
// same when turned or mirrored.
const std::vector<std::string> kTen = {
    "dddddddddd", "d........d", "d.dddddd.d", "d.d....d.d", "d.d.dd.d.d",
    "d.d.dd.d.d", "d.d....d.d", "d.dddddd.d", "d........d", "dddddddddd"};

PlayOrder Order(std::vector<int> normal, std::vector<int> hard) { return PlayOrder{std::move(normal), std::move(hard)}; }

}  // namespace

// A round count of 0 stands for a picture that line logic cannot finish. Two cells on a diagonal
// are such a case: the opposite diagonal has the same clues, so no single line can decide between
// them.
TEST(Difficulty, CountsRoundsOfWholeLineLogicAndWhatRoundOneShows) {
    struct Case {
        const char* Name;
        std::vector<std::string> Rows;
        int Rounds;
        // The share of all cells, filled or empty, settled in round one. For the plus, the full
        // row and column give 5 + 5 - 1 = 9 of 25. For the block, the empty border gives 16 and
        // the overlaps give a cross of 5 inside it, so 21 of 25.
        double KnownAfterFirst;
        bool Full, Empty, Overlap;
    };
    const Case cases[] = {
        // Every line is full: one round settles all.
        {"full", {"ddddd", "ddddd", "ddddd", "ddddd", "ddddd"}, 1, 1.0, true, false, false},
        // The full row and column come first, the 1-clues need them: two rounds.
        {"plus", {"..d..", "..d..", "ddddd", "..d..", "..d.."}, 2, 9.0 / 25, true, false, false},
        // Runs of 3 in 5 settle their middle cell by overlap; empty rows and columns settle.
        {"block", {".....", ".ddd.", ".ddd.", ".ddd.", "....."}, 2, 21.0 / 25, false, true, true},
    };
    for (const auto& c : cases) {
        const auto d = MeasureDifficulty(Pic(c.Rows));
        EXPECT_EQ(d.Rounds, c.Rounds) << c.Name;
        EXPECT_NEAR(d.KnownAfterFirst, c.KnownAfterFirst, 1e-9) << c.Name;
        EXPECT_EQ(d.FullLine, c.Full) << c.Name;
        EXPECT_EQ(d.EmptyLine, c.Empty) << c.Name;
        EXPECT_EQ(d.Overlap, c.Overlap) << c.Name;
    }
    // A round works on the state it began with: in the plus above, the 1-clue rows do
    // not see the full column of the same round, or it would take one round.
    // Pre-crossed cells are known from the start.
    auto hinted = Pic({"x.d..", "..d..", "ddddd", "..d..", "..d.."});
    // The 9 cells the plus settles in round one and the crossed corner make 10. The cross settles
    // nothing further in its row.
    EXPECT_NEAR(MeasureDifficulty(hinted).KnownAfterFirst, 10.0 / 25, 1e-9);
    // A picture line logic cannot finish has no round count.
    EXPECT_EQ(MeasureDifficulty(Pic({"d....", ".d...", ".....", ".....", "....."})).Rounds, 0);
}

TEST(Contrast, PaleColoursNeedADarkerOutline) {
    // The contrast ratio is (lighter + 0.05) / (darker + 0.05) in relative luminance, so white on
    // black gives 1.05 / 0.05 = 21, the largest value possible.
    EXPECT_NEAR(ContrastRatio(Rgba{0, 0, 0, 255}, Rgba{255, 255, 255, 255}), 21.0, 1e-9);
    // White alone falls short on the reveal background, while the dark colour of the test palette
    // clears the limit. The cases below build on these two facts.
    EXPECT_LT(ContrastRatio(Rgba{255, 255, 255, 255}, kRevealBackground), kMinContrast);
    EXPECT_GT(ContrastRatio(Rgba{0x4a, 0x3b, 0x47, 255}, kRevealBackground), kMinContrast);
    struct Case {
        const char* Name;
        std::vector<std::string> Rows;
        const char* Fragment;  // empty: reads
    };
    // Pale cells are fine as long as dark ones enclose them. Opening one cell next to the white
    // fails the picture, and the edge of the board counts like an empty cell. The complaint names
    // the colour in hex.
    const Case cases[] = {
        {"dark only", {".ddd.", ".ddd.", ".ddd.", ".....", "....."}, ""},
        {"white inside a dark outline", {"ddddd", "dwwwd", "dwlwd", "dwwwd", "ddddd"}, ""},
        {"white beside an empty cell", {"ddddd", "dw.wd", "dwwwd", "dwwwd", "ddddd"}, "ffffff"},
        {"pale at the board's edge", {"lllll", "ddddd", "ddddd", "ddddd", "ddddd"}, "f6efe0"},
    };
    for (const auto& c : cases) {
        const auto why = CheckContrast(Pic(c.Rows));
        // The empty fragment needs its own branch: find would match it in every string, so a
        // complaint would pass unnoticed.
        if (*c.Fragment == 0) EXPECT_EQ(why, "") << c.Name;
        else EXPECT_NE(why.find(c.Fragment), std::string::npos) << c.Name << ": " << why;
    }
}

// The distance is the number of cells that still differ once one picture has been turned, mirrored
// and shifted to fit the other as well as it can.
TEST(NearCopies, DistanceIgnoresTurnsMirrorsAndSmallShifts) {
    const auto a = Pic({"dd...", "d....", ".....", ".....", "....."});
    struct Case {
        const char* Name;
        std::vector<std::string> Rows;
        // For "other cells", the three-cell corner fits inside the five-cell plus after a half
        // turn and a shift, which leaves 5 - 3 = 2 cells over.
        int Distance;
    };
    const Case cases[] = {
        {"itself", {"dd...", "d....", ".....", ".....", "....."}, 0},
        {"mirrored", {"...dd", "....d", ".....", ".....", "....."}, 0},
        {"turned and shifted", {".....", ".....", ".....", "..d..", "..dd."}, 0},
        {"one cell more", {"ddd..", "d....", ".....", ".....", "....."}, 1},
        {"other cells", {".....", ".....", "..d..", ".ddd.", "..d.."}, 2},
    };
    for (const auto& c : cases) EXPECT_EQ(CopyDistance(a, Pic(c.Rows)), c.Distance) << c.Name;
    // Shifts go up to two cells, not three.
    const auto left = Pic({"d....", ".....", ".....", ".....", "....."});
    // From (0, 0) to row 4, column 3 is too far for a shift. A half turn first moves the cell to
    // (4, 4), and one step to the left finishes it.
    const auto far = Pic({".....", ".....", ".....", ".....", "...d."});
    EXPECT_EQ(CopyDistance(left, far), 0);  // a half turn brings it within reach
    // A shift cannot make a row out of a column, so a distance of 0 here depends on the quarter
    // turn.
    const auto line = Pic({"d....", "d....", "d....", "d....", "d...."});
    EXPECT_EQ(CopyDistance(line, Pic({".....", ".....", ".....", ".....", "ddddd"})), 0);
}

TEST(CatalogueChecks, NameTheLevelsTheyRefuse) {
    // Themes 1 and 2 are Normal and 52 is Hard. Theme 3 is left out on purpose for the last case.
    const auto order = Order({1, 2}, {52});
    struct Case {
        const char* Name;
        std::vector<ThemeSource> Themes;
        std::vector<std::string> Fragments;  // each must appear; none means fit
        // 0 switches the demand for easy pictures off, so the cases about other faults need not
        // supply them.
        int EasyLevels = 0;                  // leading Normal levels larger than 5x5 that need an easy picture
    };
    const auto ten = kTen;
    auto turned = kTen;  // the rings without their two middle cells, mirrored (a near-copy)
    // Clearing these two leaves the other diagonal of the middle block. Reversing the rows below
    // then mirrors the picture, so it differs from kTen in two cells.
    turned[4][4] = '.';
    turned[5][5] = '.';
    for (auto& r : turned) r = std::string(r.rbegin(), r.rend());
    const Case cases[] = {
        {"fit",
         {Theme("001_Nature.txt", Level(1, "Rings", ten, {"ddddd", "d...d", "d.d.d", "d...d", "ddddd"}))},
         {}},
        {"a name used twice",
         {Theme("001_Nature.txt", Level(1, "Rings", ten)),
          Theme("002_Animals.txt", Level(1, "Rings", {"ddddd", "d...d", "d.d.d", "d...d", "ddddd"}))},
         {"Animals_01 \"Rings\": the name is used by Nature_01 \"Rings\""}},
        {"near-copies across themes",
         {Theme("001_Nature.txt", Level(1, "Rings", ten)), Theme("002_Animals.txt", Level(1, "Target", turned))},
         {"Nature_01 \"Rings\"", "Animals_01 \"Target\"", "near-copies"}},
        {"an easy picture of a Hard level",
         {Theme("052_BoardGames_Hard.txt", Level(1, "Board", ten, {"ddddd", "d...d", "d.d.d", "d...d", "ddddd"}))},
         {"BoardGames_Hard_01 \"Board\" (easy): a Hard level has no easy picture"}},
        {"an easy picture of another size",
         {Theme("001_Nature.txt", Level(1, "Rings", ten, ten))},
         {"Nature_01 \"Rings\" (easy): an easy picture is 5x5, not 10"}},
        {"an easy picture of a 5x5 level",
         {Theme("001_Nature.txt",
                Level(1, "Box", {"ddddd", "d...d", "d.d.d", "d...d", "ddddd"}, {"ddddd", "d...d", "d...d", "d...d", "ddddd"}))},
         {"(easy): only a level larger than 5x5 has an easy picture"}},
        {"a pale picture",
         {Theme("001_Nature.txt", Level(1, "Snow", {"wwwww", "wwwww", "wwwww", "wwwww", "wwwww"}))},
         {"Nature_01 \"Snow\": does not read when revealed", "ffffff"}},
        {"the leading larger levels carry easy pictures; 5x5 levels and later ones need none",
         {Theme("001_Nature.txt", Level(1, "Box", {"ddddd", "d...d", "d.d.d", "d...d", "ddddd"}) +
                                      Level(2, "Rings", ten, {"ddddd", "d...d", "d.d.d", "d...d", "ddddd"})),
          Theme("002_Animals.txt", Level(1, "Target", turned))},
         {"Animals_01 \"Target\": is among the first 2 Normal levels larger than 5x5 and has no easy picture"},
         2},
        {"only the leading larger levels need one",
         {Theme("001_Nature.txt", Level(2, "Rings", ten, {"ddddd", "d...d", "d.d.d", "d...d", "ddddd"})),
          Theme("002_Animals.txt", Level(1, "Stripes", {"dddddddddd", "..........", "dddddddddd", "..........", "dddddddddd",
                                                       "..........", "dddddddddd", "..........", "dddddddddd", ".........."}))},
         {},
         1},
        {"a theme outside the play order",
         {Theme("003_Farm.txt", Level(1, "Barn", ten))},
         {"theme 3 Farm is in neither play order"}},
    };
    for (const auto& c : cases) {
        // Both checks feed one list, so the "fit" case has to pass the two of them, and a
        // near-copy can be looked for like the other problems.
        auto problems = CheckCatalogue(c.Themes, order, c.EasyLevels);
        const auto copies = CheckNearCopies(c.Themes);
        problems.insert(problems.end(), copies.begin(), copies.end());
        if (c.Fragments.empty()) { EXPECT_TRUE(problems.empty()) << c.Name << ":\n" << Join(problems); }
        // Exactly one message must hold the fragment, so a fault reported twice fails as well.
        // Further problems are allowed: the case with "Target" and the 2 leading levels also
        // contains a pair of near-copies.
        for (const auto& f : c.Fragments) EXPECT_EQ(Count(problems, f), 1) << c.Name << " wants '" << f << "':\n" << Join(problems);
    }
    // Theme 1 is repeated inside the Normal list and appears again in the Hard list, which makes
    // two problems. No themes are needed for this check.
    EXPECT_EQ(Count(CheckCatalogue({}, Order({1, 1}, {1})), "listed twice"), 2);
}

TEST(PlayOrderFile, ParsesBothListsAndRefusesOthers) {
    auto ok = ParsePlayOrder("play-order.tsv", "# order\nnormal\t1 4 3\nhard\t55 52\n");
    ASSERT_TRUE(ok.Order) << ok.Error;
    EXPECT_EQ(ok.Order->Normal, (std::vector<int>{1, 4, 3}));
    // The index is the place within the theme's own list: 52 comes second after 55 in the Hard
    // list, so it is 1. A theme in neither list gives -1.
    EXPECT_EQ(ok.Order->IndexOf(52), 1);
    EXPECT_TRUE(ok.Order->IsHard(55));
    EXPECT_FALSE(ok.Order->IsHard(4));
    EXPECT_EQ(ok.Order->IndexOf(7), -1);
    // In turn: no Hard list, a second Normal list, a letter among the numbers, and a list name
    // that is not known. The error must also name the file it was given.
    for (const char* bad : {"normal 1\n", "normal 1\nhard 2\nnormal 3\n", "normal 1 b\nhard 2\n", "easy 1\n"}) {
        auto r = ParsePlayOrder("play-order.tsv", bad);
        EXPECT_FALSE(r.Order) << bad;
        EXPECT_NE(r.Error.find("play-order.tsv"), std::string::npos) << r.Error;
    }
}

TEST(DifficultyTargets, NameEachTargetThatIsMissed) {
    // A ladder that meets every target: tutorials of 2 and 3 rounds that show a full
    // line, an empty line and an overlap; Normal 10x10 at 4 rounds, Hard at 6 to 8.
    auto level = [](bool hard, int index, int size, int rounds, double known) {
        // Play indices start at 0 and level numbers at 1, so index 0 is "L0" with number 1. The
        // expected messages depend on this, as in Hardy_01 "L0".
        LevelFigures f;
        f.Hard = hard;
        f.PlayIndex = index;
        f.Size = size;
        f.ThemeName = hard ? "Hardy" : "Easy";
        f.Number = index + 1;
        f.Name = "L" + std::to_string(index);
        f.Normal.Rounds = rounds;
        f.Normal.KnownAfterFirst = known;
        return f;
    };
    std::vector<LevelFigures> good;
    good.push_back(level(false, 0, 5, 2, 0.8));
    // The full and the empty line are shown by the first tutorial alone and the overlap by the
    // second alone, so clearing one flag is enough to miss the target.
    good.back().Normal.FullLine = good.back().Normal.EmptyLine = true;
    good.push_back(level(false, 1, 5, 3, 0.6));
    good.back().Normal.Overlap = true;
    for (int i = 2; i < 10; ++i) good.push_back(level(false, i, 10, 4, 0.6));
    // The Hard levels take places 10 to 17 of the list, while their play index starts again at 0.
    // 6 + i / 4 gives 6 rounds for the first four and 7 for the last four, so the ladder rises.
    for (int i = 0; i < 8; ++i) good.push_back(level(true, i, 10, 6 + i / 4, 0.4));
    EXPECT_TRUE(CheckDifficultyTargets(good).empty()) << Join(Messages(CheckDifficultyTargets(good)));
    EXPECT_NE(DifficultyReport(good).find("all met"), std::string::npos);

    struct Case {
        const char* Name;
        // Damages a copy of the good ladder. A plain function pointer is enough because the
        // lambdas capture nothing.
        void (*Spoil)(std::vector<LevelFigures>&);
        const char* Fragment;
        Target Which;
    };
    // The positions used here follow from the list above: 0 and 1 are the tutorials, 10 to 17 the
    // Hard levels. With the median Normal at 4 rounds, Hard needs 1.5 x 4 = 6, so 5 is too few. In
    // the ladder case, the first two Hard levels need 9 rounds and the next two 6, so quarter 2
    // falls below quarter 1.
    const Case cases[] = {
        {"Hard not deeper", [](std::vector<LevelFigures>& v) { for (auto& l : v) if (l.Hard) l.Normal.Rounds = 5; }, "below 1.5 x the median Normal", Target::HardDepth},
        {"a shallow Hard level", [](std::vector<LevelFigures>& v) { v[10].Normal.Rounds = 3; }, "Hardy_01 \"L0\" needs 3 round(s), fewer than 4", Target::HardMinimum},
        {"Hard shows as much", [](std::vector<LevelFigures>& v) { for (auto& l : v) if (l.Hard) l.Normal.KnownAfterFirst = 0.55; }, "not clearly less", Target::HardKnownShare},
        {"a quarter easier than the one before", [](std::vector<LevelFigures>& v) { for (int i = 14; i < 18; ++i) v[i].Normal.Rounds = 6; v[10].Normal.Rounds = 9; v[11].Normal.Rounds = 9; },
         "Hard play order: quarter 2", Target::Ladder},
        {"a deep tutorial", [](std::vector<LevelFigures>& v) { v[1].Normal.Rounds = 4; }, "tutorial level 1 \"L1\" needs 4 rounds", Target::Tutorials},
        {"no overlap in the tutorials", [](std::vector<LevelFigures>& v) { v[1].Normal.Overlap = false; }, "no overlap", Target::Tutorials},
        {"no empty line in the tutorials", [](std::vector<LevelFigures>& v) { v[0].Normal.EmptyLine = false; }, "no empty line", Target::Tutorials},
    };
    for (const auto& c : cases) {
        auto v = good;
        c.Spoil(v);
        const auto missed = CheckDifficultyTargets(v);
        // At least one, since spoiling one figure may miss more than one target. Only the messages
        // with the fragment are then checked for their kind.
        EXPECT_GE(Count(Messages(missed), c.Fragment), 1) << c.Name << ":\n" << Join(Messages(missed));
        for (const auto& m : missed)
            if (m.Message.find(c.Fragment) != std::string::npos) { EXPECT_EQ(m.Which, c.Which) << c.Name; }
        // The report must carry the same message, so that someone who reads only the report sees
        // what was missed.
        EXPECT_NE(DifficultyReport(v).find(c.Fragment), std::string::npos) << c.Name;
    }
}
