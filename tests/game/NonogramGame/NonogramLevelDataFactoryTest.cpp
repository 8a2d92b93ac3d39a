// The level data factory: the generator pinned to values computed from the algorithm
// as written, the extra-cell counts of each case and the cells they pick.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>

#include "GameBase/Nonogram/NonogramLevelConverter.h"
#include "GameData/NonogramLevelLoader.h"
#include "GameFeature.NonogramGame/NonogramLevelDataFactory.h"
#include "GameFeature.NonogramGame/SubtractiveRandom.h"
#include "NonogramTestLevels.h"
#include "engine/Core/Paths.h"

using namespace GameFeature::NonogramGame;
using namespace GameBase::Nonogram;

namespace {

// Checks the seeded number generator against fixed values, then the level building that depends on
// it. The checks follow the data: the generator's stream, the number of extra crossed cells a
// level asks for, the cap and draw that turn that number into cells, and the joining of those
// cells to the level's own hints. The draw test replays the generator beside the factory, so a
// change in the generator fails here first and there next. The last test needs the built assets
// and is skipped when no easy picture exists.
TEST(SubtractiveRandom, SeedZeroGivesThePinnedRawValuesAcrossTheTableWrap) {
    SubtractiveRandom r(0);
    const std::vector<std::int32_t> first = {1559595546, 1755192844, 1649316166, 1198642031,
                                             442452829,  1200195957, 1945678308, 949569752};
    for (std::int32_t v : first) EXPECT_EQ(r.NextRaw(), v);
    // Eight values are already read, so these 46 draws discard the 9th to the 54th and leave the
    // 55th next.
    for (int i = 8; i < 54; ++i) r.NextRaw();
    // Values 55 to 58: the first position wraps from the table's end back to 1.
    EXPECT_EQ(r.NextRaw(), 418573418);
    EXPECT_EQ(r.NextRaw(), 1885901857);
    EXPECT_EQ(r.NextRaw(), 1772582790);
    EXPECT_EQ(r.NextRaw(), 1579254086);
}

TEST(SubtractiveRandom, SeedZeroGivesThePinnedNextValuesAndSeedsAreSigned) {
    SubtractiveRandom r(0);
    std::vector<int> got;
    for (int i = 0; i < 10; ++i) got.push_back(r.Next(0, 100));
    EXPECT_EQ(got, (std::vector<int>{72, 81, 76, 55, 20, 55, 90, 44, 97, 27}));
    SubtractiveRandom a(7), b(-7), c(INT32_MIN), d(INT32_MAX);
    // The sign of the seed is dropped, so 7 and -7 give one stream. INT32_MIN has no positive
    // counterpart in 32 bits and must share the stream of INT32_MAX.
    EXPECT_EQ(a.NextRaw(), b.NextRaw());
    EXPECT_EQ(c.NextRaw(), d.NextRaw());
    SubtractiveRandom e(0);
    // Equal bounds are a valid empty range that returns the lower bound, while reversed bounds
    // throw.
    EXPECT_EQ(e.Next(5, 5), 5);
    EXPECT_ANY_THROW(e.Next(3, 2));
}

// A 10 x 10 level whose first `filled` cells (in index order) are to fill.
LevelData TenByTen(int filled, std::vector<Coord> hints = {}) {
    std::vector<Engine::Color32> colors(100, Engine::Color32(0, 0, 0, 0));
    // Index i is column i % 10 of row i / 10, so 40 filled cells are the whole of rows 0 to 3. The
    // others keep alpha 0, which makes them empty.
    for (int i = 0; i < filled; ++i) colors[static_cast<std::size_t>(i)] = Engine::Color32(10, 20, 30, 255);
    return LevelData(std::move(colors), std::move(hints));
}

const NonogramLevelKey kNormal20{NonogramDifficulty::Normal, NonogramLevelIndex{20}};

struct CountCase {
    NonogramDifficulty Difficulty;
    int Index;
    std::optional<int> SwitchOff;
    int Expected;
};

TEST(NonogramLevelDataFactory, ExtraHintCountsFollowDifficultyIndexAndEasySwitch) {
    // Hard counts down from 10 by one per index and ignores the switch-off, so index 3 gives 7.
    // Normal gives 30 up to one level past the switch-off, then loses two per level: with a
    // switch-off at 20, index 22 gives 28 and index 35 gives 30 - 2 x 14 = 2. Neither goes below
    // 0.
    const std::vector<CountCase> cases = {
        {NonogramDifficulty::Hard, 0, std::nullopt, 10}, {NonogramDifficulty::Hard, 9, std::nullopt, 1},
        {NonogramDifficulty::Hard, 10, std::nullopt, 0}, {NonogramDifficulty::Hard, 3, 1, 7},
        {NonogramDifficulty::Normal, 400, std::nullopt, 30}, {NonogramDifficulty::Normal, 20, 20, 30},
        {NonogramDifficulty::Normal, 21, 20, 30}, {NonogramDifficulty::Normal, 22, 20, 28},
        {NonogramDifficulty::Normal, 35, 20, 2}, {NonogramDifficulty::Normal, 36, 20, 0},
        {NonogramDifficulty::Normal, 90, 20, 0},
    };
    for (const CountCase& c : cases) {
        std::optional<NonogramLevelIndex> off;
        if (c.SwitchOff) off = static_cast<NonogramLevelIndex>(*c.SwitchOff);
        EXPECT_EQ(NonogramLevelDataFactory::CalculateExtraHintCount(
                      {c.Difficulty, static_cast<NonogramLevelIndex>(c.Index)}, off),
                  c.Expected)
            << "difficulty " << static_cast<int>(c.Difficulty) << " index " << c.Index;
    }
}

TEST(NonogramLevelDataFactory, AtMostFortyPercentOfTheCandidatesAreCrossed) {
    // 60 empty candidates: 0.4 x 60 = 24 < 30; 100 candidates: 30.
    EXPECT_EQ(NonogramLevelDataFactory::CreateExtraHints(TenByTen(40), 30).size(), 24u);
    EXPECT_EQ(NonogramLevelDataFactory::CreateExtraHints(TenByTen(0), 30).size(), 30u);
    // Two candidates allow 0.4 x 2 = 0.8 cells, which truncates to none.
    EXPECT_EQ(NonogramLevelDataFactory::CreateExtraHints(TenByTen(98), 30).size(), 0u);
    // Hint cells are not candidates: 60 - 5 = 55, 0.4 x 55 = 22.
    std::vector<Coord> hints = {{0, 9}, {1, 9}, {2, 9}, {3, 9}, {4, 9}};
    EXPECT_EQ(NonogramLevelDataFactory::CreateExtraHints(TenByTen(40, hints), 30).size(), 22u);
}

TEST(NonogramLevelDataFactory, TheCellsAreDrawnFromSeedZeroInOrderOnEmptyCellsOnly) {
    const LevelData level = TenByTen(40, {{9, 9}});
    // Ten is below the cap of 23 for 59 candidates, so the full request is drawn.
    const auto cells = NonogramLevelDataFactory::CreateExtraHints(level, 10);
    // Candidates are the 59 empty cells (index 40..98) in index order; each draw
    // removes its pick: picks are Next(0, 59), Next(0, 58), ... of seed 0.
    std::vector<int> candidates;
    // Index 99 is left out because it is the hint at (9,9).
    for (int i = 40; i < 99; ++i) candidates.push_back(i);
    SubtractiveRandom r(0);
    std::vector<Coord> expected;
    for (int k = 0; k < 10; ++k) {
        const int i = r.Next(0, static_cast<int>(candidates.size()));
        expected.emplace_back(candidates[static_cast<std::size_t>(i)] % 10, candidates[static_cast<std::size_t>(i)] / 10);
        // Erasing keeps the rest in order and shrinks the next range. The second draw is
        // trunc(0.8173... x 58) = 47, which now holds cell 88, so (8,8).
        candidates.erase(candidates.begin() + i);
    }
    EXPECT_EQ(cells, expected);
    // The first pick: Next(0, 59) of seed 0 is trunc(0.7262... x 59) = 42, cell 82.
    EXPECT_EQ(cells.front(), Coord(2, 8));
    std::set<std::pair<int, int>> unique;
    for (Coord c : cells) {
        EXPECT_TRUE(CellTypeUtils::IsEmpty(level[c]));
        EXPECT_NE(c, Coord(9, 9));
        unique.insert(c.Untype());
    }
    EXPECT_EQ(unique.size(), cells.size());
    // A second call gives the same cells, so no generator state may carry over between calls.
    EXPECT_EQ(NonogramLevelDataFactory::CreateExtraHints(level, 10), cells);
}

TEST(NonogramLevelDataFactory, FiveByFiveBoardsGetNoExtraCellsAndOthersKeepTheirHintsFirst) {
    const LevelData small = NonogramTest::Level({".....", ".#...", ".....", ".....", "....."}, {{0, 0}});
    // The 23 free cells would allow 9 crosses under the cap, so it is the board size that keeps
    // the count at the one original hint.
    EXPECT_EQ(NonogramLevelDataFactory::AddExtraHints(small, kNormal20, std::nullopt).Hints->size(), 1u);
    const LevelData ten = TenByTen(40, {{9, 9}});
    const LevelData added = NonogramLevelDataFactory::AddExtraHints(ten, kNormal20, std::nullopt);
    ASSERT_EQ(added.Hints->size(), 1u + 23u);  // 59 candidates: 0.4 x 59 = 23.6
    EXPECT_EQ(added.Hints->front(), Coord(9, 9));
    const LevelData none =
        NonogramLevelDataFactory::AddExtraHints(ten, {NonogramDifficulty::Hard, NonogramLevelIndex{12}}, std::nullopt);
    // Hard index 12 is past the countdown from 10, so the hints stay as they were.
    EXPECT_EQ(none.Hints->size(), 1u);
}

// The built levels: while easy mode is on, a Normal level with an easy picture plays
// on its 5 x 5 board; Hard levels and levels past the switch-off use the normal one.
TEST(NonogramLevelDataFactory, CreateUsesTheEasyPictureWhileEasyModeIsOn) {
    // The folder must be set before the first texture lookup below.
    Engine::Paths::SetGeneratedAssetsFolder(std::string(ZEL_BINARY_DIR) + "/assets");
    std::optional<NonogramLevelKey> easyKey;
    for (int i = 0; i < 200 && !easyKey; ++i) {
        const NonogramLevelKey key{NonogramDifficulty::Normal, static_cast<NonogramLevelIndex>(i)};
        if (GameData::NonogramLevelLoader::GetEasyLevelTexture(NonogramLevelConverter::ToThemeLevelKey(key))) easyKey = key;
    }
    if (!easyKey) GTEST_SKIP() << "the level catalogue has no easy picture yet";
    const LevelData easy = NonogramLevelDataFactory::Create(*easyKey, std::nullopt);
    EXPECT_EQ(easy.Size, 5);
    const LevelData normal = NonogramLevelDataFactory::Create(*easyKey, NonogramLevelIndex{0});
    // At index 0 the level is not past a switch-off of 0, so a larger board can be expected only
    // for later indexes.
    if (easyKey->LevelIndex > NonogramLevelIndex{0}) {
        EXPECT_GT(normal.Size, 5);
    }
    EXPECT_EQ(NonogramLevelDataFactory::Create(*easyKey, std::nullopt).Hints->size(), easy.Hints->size());
}

}  // namespace
