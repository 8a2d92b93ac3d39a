/*
 * Checks the catalogue of nonogram themes and levels and the conversions between its ways of
 * naming a level. A level is either a difficulty with a running index, or a theme key with a
 * one-based level inside that theme. The play-order tables link the two: the index divided by the
 * levels per theme gives a position in the table, and the table gives the theme key. Full sweeps
 * prove that the conversions undo each other, and the example rows pin exact numbers, since a
 * consistent shift in both directions would pass a sweep.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "Core/Exceptions.h"
#include "GameBase/Config.h"
#include "GameBase/Nonogram/NonogramDifficulty.h"
#include "GameBase/Nonogram/NonogramGameExitMode.h"
#include "GameBase/Nonogram/NonogramLevelConverter.h"
#include "GameBase/Nonogram/NonogramLevelKey.h"
#include "GameBase/Nonogram/NonogramThemeCollection.h"
#include "GameBase/Nonogram/NonogramThemeLevelKey.h"

using namespace GameBase;
using namespace GameBase::Nonogram;

namespace {
constexpr NonogramDifficulty kNormal = NonogramDifficulty::Normal;
constexpr NonogramDifficulty kHard = NonogramDifficulty::Hard;
// The casts accept raw numbers outside the catalogue too, which the tests for unknown and missing
// themes rely on.
NonogramThemeKey Key(int k) { return static_cast<NonogramThemeKey>(k); }
NonogramLevelIndex L(int n) { return static_cast<NonogramLevelIndex>(n); }
NonogramThemeLevel TL(int l) { return static_cast<NonogramThemeLevel>(l); }
NonogramThemeIndex TI(int i) { return static_cast<NonogramThemeIndex>(i); }
// The length test must come first: size() is unsigned, so for an empty name size() - 5 would wrap
// to a huge position and compare would throw.
bool EndsWithHard(const std::string& s) { return s.size() >= 5 && s.compare(s.size() - 5, 5, "_Hard") == 0; }
}  // namespace

// The totals follow from the table sizes: 65 themes of 12 levels make 780, 66 themes of 8 make
// 528, together 1308 levels with three stars each. Adding a theme changes nearly all of these
// numbers at once.
TEST(NonogramCatalogueTest, SizesAgreeWithTheTables) {
    EXPECT_EQ(NonogramThemeCollection::NormalArr().size(), 65u);
    EXPECT_EQ(NonogramThemeCollection::HardArr().size(), 66u);
    EXPECT_EQ(NonogramThemeCollection::TotalThemeCount, 131);
    EXPECT_EQ(NonogramThemeCollection::NormalLevelCount, 65 * Config::Nonogram_LevelPerTheme_Normal);
    EXPECT_EQ(NonogramThemeCollection::HardLevelCount, 66 * Config::Nonogram_LevelPerTheme_Hard);
    EXPECT_EQ(NonogramThemeCollection::TotalLevelCount, 1308);
    EXPECT_EQ(NonogramThemeCollection::TotalStarCount, 3 * 1308);
    EXPECT_EQ(NonogramThemeCollection::LevelCount(kNormal), 780);
    EXPECT_EQ(NonogramThemeCollection::LevelCount(kHard), 528);
    // Indices start at 0, so the last one is the count less one.
    EXPECT_EQ(NonogramThemeCollection::LastLevelIndex(kNormal), L(779));
    EXPECT_EQ(NonogramThemeCollection::LastLevelIndex(kHard), L(527));
    EXPECT_EQ(NonogramThemeCollection::ThemeCount(kNormal), 65);
    EXPECT_EQ(NonogramThemeCollection::ThemeCount(kHard), 66);
    EXPECT_EQ(NonogramThemeCollection::LastThemeIndex(kNormal), TI(64));
    EXPECT_EQ(NonogramThemeCollection::LastThemeIndex(kHard), TI(65));
    // The last keys are the ones at the last positions of the play orders.
    EXPECT_EQ(NonogramThemeCollection::LastThemeKey(kNormal), NonogramThemeCollection::NormalArr().back());
    EXPECT_EQ(NonogramThemeCollection::LastThemeKey(kHard), NonogramThemeCollection::HardArr().back());
    // The literal keys pin which theme ends each order. The two checks above would still pass if
    // the tables were reordered.
    EXPECT_EQ(NonogramThemeCollection::LastThemeKey(kNormal), Key(131));
    EXPECT_EQ(NonogramThemeCollection::LastThemeKey(kHard), Key(132));
    // Equal data pointers show that GetList gives a view of the table itself, not a copy.
    EXPECT_EQ(NonogramThemeCollection::GetList(kNormal).data(), NonogramThemeCollection::NormalArr().data());
    EXPECT_EQ(NonogramThemeCollection::GetList(kHard).data(), NonogramThemeCollection::HardArr().data());
}

// Each theme belongs to exactly one play order. The sets drop repeats, so a set as large as its
// table means the table has none. The union has 131 keys, which equals 65 + 66, so no key appears
// in both orders.
TEST(NonogramCatalogueTest, PlayOrdersArePermutationsOfTheirDifficultysThemes) {
    std::set<int> normal, hard, all;
    for (NonogramThemeKey k : NonogramThemeCollection::NormalArr()) normal.insert(static_cast<int>(k));
    for (NonogramThemeKey k : NonogramThemeCollection::HardArr()) hard.insert(static_cast<int>(k));
    EXPECT_EQ(normal.size(), 65u);  // no repeats
    EXPECT_EQ(hard.size(), 66u);
    all.insert(normal.begin(), normal.end());
    all.insert(hard.begin(), hard.end());
    std::set<int> expected;
    for (int k = 1; k <= 132; ++k)
        if (k != 20) expected.insert(k);
    EXPECT_EQ(all, expected);  // together: every key 1..132 but 20, each once
    for (int k : normal) EXPECT_FALSE(NonogramThemeCollection::IsHard(Key(k))) << k;
    for (int k : hard) EXPECT_TRUE(NonogramThemeCollection::IsHard(Key(k))) << k;
}

// The difficulty of a theme shows in two places, its key and the suffix of its name, and these
// must agree.
TEST(NonogramCatalogueTest, ExactlyTheHardKeysCarryHardNames) {
    int hardCount = 0;
    // The range runs past both ends of the catalogue on purpose. Keys 0 and 20 have empty names
    // and keys from 133 up have placeholder names, so none of them may count as hard.
    for (int k = 0; k <= 140; ++k) {
        const NonogramThemeKey key = Key(k);
        const std::string name = NonogramThemeCollection::ToStringFast(key);
        SCOPED_TRACE(k);
        EXPECT_EQ(NonogramThemeCollection::IsHard(key), EndsWithHard(name));
        EXPECT_EQ(NonogramThemeKeyUtils::IsNormal(key), !NonogramThemeCollection::IsHard(key));
        if (NonogramThemeCollection::IsHard(key)) ++hardCount;
        // Difficulty and level count are checked only for keys that name a real theme.
        if (k >= 1 && k <= 132 && k != 20) {
            EXPECT_FALSE(name.empty());
            EXPECT_EQ(NonogramThemeKeyUtils::Difficulty(key), EndsWithHard(name) ? kHard : kNormal);
            EXPECT_EQ(NonogramThemeKeyUtils::LevelCount(key), EndsWithHard(name) ? 8 : 12);
        }
    }
    EXPECT_EQ(hardCount, 66);
    // Names are unique.
    std::set<std::string> names;
    for (int k = 1; k <= 132; ++k)
        if (k != 20) names.insert(NonogramThemeCollection::ToStringFast(Key(k)));
    EXPECT_EQ(names.size(), 131u);
}

// A key is a fixed number, while the index is the theme's place in the play order of its own
// difficulty. Insects has key 10 but stands at index 22, and key 107 stands at 46 while key 103
// stands at 37.
TEST(NonogramCatalogueTest, ThemeNamesAndIndicesOfTheGivenExamples) {
    struct Row {
        int key;
        const char* name;
        int index;
    };
    const Row rows[] = {
        {1, "Nature", 0},         {4, "Foods", 1},           {10, "Insects", 22},
        {55, "Furniture_Hard", 0}, {52, "BoardGames_Hard", 1}, {132, "Festival_Hard", 65},
        {131, "Vegetable", 64},    {37, "HauntedHouse", 35},   {121, "Dungeon", 59},
        {107, "Dungeon_Hard", 46}, {103, "Summer_Hard", 37},   {98, "Bakery_Hard", 38},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(NonogramThemeCollection::ToStringFast(Key(row.key)), row.name);
        EXPECT_EQ(NonogramThemeCollection::ToIndex(Key(row.key)), TI(row.index));
        // The index alone is ambiguous: 0 means key 1 in the Normal order and key 55 in the Hard
        // order. The way back therefore needs the difficulty as well.
        EXPECT_EQ(NonogramThemeCollection::ToKey(TI(row.index), NonogramThemeKeyUtils::Difficulty(Key(row.key))),
                  Key(row.key));
    }
}

// Two kinds of bad key behave differently. Keys 0 and 20 are holes inside the table and give the
// index 255 and an empty name. Keys from 133 up lie outside it, so ToIndex throws, while
// ToStringFast still returns a text with the number.
TEST(NonogramCatalogueTest, MissingAndUnknownThemes) {
    EXPECT_EQ(NonogramThemeCollection::ToIndex(Key(0)), TI(255));
    EXPECT_EQ(NonogramThemeCollection::ToIndex(Key(20)), TI(255));
    EXPECT_EQ(NonogramThemeCollection::ToIndex(Key(20)), NonogramThemeCollection::NoThemeIndex);
    EXPECT_EQ(NonogramThemeCollection::ToStringFast(Key(0)), "");
    EXPECT_EQ(NonogramThemeCollection::ToStringFast(Key(20)), "");
    EXPECT_EQ(NonogramThemeCollection::ToStringFast(Key(133)), "Unknown:133");
    EXPECT_EQ(NonogramThemeCollection::ToStringFast(Key(200)), "Unknown:200");
    EXPECT_THROW(NonogramThemeCollection::ToIndex(Key(133)), Core::IndexOutOfRangeException);
    // The upper bound depends on the difficulty: index 65 is past the end for Normal but is the
    // last theme for Hard.
    EXPECT_NO_THROW(NonogramThemeCollection::ToKey(TI(64), kNormal));
    EXPECT_THROW(NonogramThemeCollection::ToKey(TI(65), kNormal), Core::IndexOutOfRangeException);
    EXPECT_NO_THROW(NonogramThemeCollection::ToKey(TI(65), kHard));
    EXPECT_THROW(NonogramThemeCollection::ToKey(TI(66), kHard), Core::IndexOutOfRangeException);
    // 255 is what ToIndex returns for a hole, so passing that result straight back to ToKey
    // throws.
    EXPECT_THROW(NonogramThemeCollection::ToKey(TI(255), kHard), Core::IndexOutOfRangeException);
}

// Walks the tables themselves, so a position changed in one without the matching change in the
// key-to-index lookup fails here.
TEST(NonogramCatalogueTest, KeyToIndexInvertsBothPlayOrders) {
    for (NonogramDifficulty d : {kNormal, kHard}) {
        const auto list = NonogramThemeCollection::GetList(d);
        for (std::size_t i = 0; i < list.size(); ++i) {
            EXPECT_EQ(NonogramThemeCollection::ToIndex(list[i]), TI(static_cast<int>(i)));
            EXPECT_EQ(NonogramThemeCollection::ToKey(TI(static_cast<int>(i)), d), list[i]);
        }
    }
}

// Takes each of the 1308 levels through the theme form, the flat form and the separate index
// helpers, and expects the same level back from all of them.
TEST(NonogramCatalogueTest, EveryLevelRoundTripsThroughBothForms) {
    int levels = 0;
    std::set<std::pair<int, int>> themeLevels;
    for (NonogramDifficulty d : {kNormal, kHard}) {
        const int p = NonogramDifficultyUtils::LevelPerTheme(d);
        // The counter is declared outside both loops and advances with n, so it adds up over the
        // two difficulties: 780 + 528.
        for (int n = 0; n < NonogramThemeCollection::LevelCount(d); ++n, ++levels) {
            const NonogramLevelKey key(d, L(n));
            const NonogramThemeLevelKey tl = NonogramLevelConverter::ToThemeLevelKey(key);
            // ASSERT ends the test at the first broken level, since one wrong formula would
            // otherwise report hundreds of failures.
            ASSERT_EQ(NonogramLevelConverter::ToLevelKey(tl), key) << key.ToString();
            ASSERT_EQ(NonogramLevelKey::Unflat(key.Flat()), key) << key.ToString();
            ASSERT_EQ(key.GetHashCode(), key.Flat());
            ASSERT_EQ(NonogramThemeKeyUtils::Difficulty(tl.Theme), d);
            // The level inside a theme runs from 1 to the theme's level count, unlike the
            // zero-based level index.
            ASSERT_GE(static_cast<int>(tl.Level), 1);
            ASSERT_LE(static_cast<int>(tl.Level), p);
            ASSERT_EQ(key.GetThemeLevel(), tl.Level);
            // The theme can also be reached by way of its index in the play order, and this route
            // must give the same key as the converter.
            ASSERT_EQ(NonogramThemeCollection::ToKey(key.GetThemeIndex(), d), tl.Theme);
            ASSERT_EQ(NonogramLevelIndexUtils::Create(key.GetThemeIndex(), key.GetThemeLevel(), d), L(n));
            ASSERT_EQ(NonogramThemeLevelKey(L(n), tl.Theme), tl);
            // Collects theme and level as a pair. The final size shows that the mapping is one to
            // one over both difficulties.
            themeLevels.insert({static_cast<int>(tl.Theme), static_cast<int>(tl.Level)});
        }
    }
    EXPECT_EQ(levels, 1308);
    EXPECT_EQ(themeLevels.size(), 1308u);  // no two levels share a picture name
}

// Worked cases at the edges of themes. Normal index 266 is 22 * 12 + 2, so it is level 3 of the
// theme at index 22. Hard index 527 is 65 * 8 + 7, so it is level 8 of the last theme.
TEST(NonogramCatalogueTest, LevelExamples) {
    struct Row {
        NonogramDifficulty d;
        int index;
        const char* theme;
        int level;
    };
    const Row rows[] = {
        {kNormal, 0, "Nature", 1},          {kNormal, 12, "Foods", 1},           {kNormal, 779, "Vegetable", 12},
        {kNormal, 11, "Nature", 12},        {kNormal, 266, "Insects", 3},        {kHard, 0, "Furniture_Hard", 1},
        {kHard, 8, "BoardGames_Hard", 1},   {kHard, 527, "Festival_Hard", 8},    {kHard, 7, "Furniture_Hard", 8},
    };
    for (const Row& row : rows) {
        const NonogramThemeLevelKey tl = NonogramLevelConverter::ToThemeLevelKey({row.d, L(row.index)});
        EXPECT_EQ(NonogramThemeCollection::ToStringFast(tl.Theme), row.theme) << row.index;
        EXPECT_EQ(tl.Level, TL(row.level)) << row.index;
    }
    // The same example backwards: key 10 stands at index 22, and 22 * 12 + (3 - 1) = 266.
    EXPECT_EQ(NonogramLevelConverter::ToLevelKey({Key(10), TL(3)}), NonogramLevelKey(kNormal, L(266)));
}

// The flat form packs a level into one integer: the index in the low 15 bits and the difficulty in
// the next bit, worth 32768. Hard index 527 becomes 32768 + 527 = 33295, and Normal levels keep
// their plain index.
TEST(NonogramLevelKeyTest, FlatFormTextAndTutorials) {
    EXPECT_EQ(NonogramLevelKey::Normal(L(5)).Flat(), 5);
    EXPECT_EQ(NonogramLevelKey::Hard(L(5)).Flat(), 32773);
    EXPECT_EQ(NonogramLevelKey(kHard, L(527)).Flat(), 33295);
    EXPECT_EQ(NonogramLevelKey::Unflat(33295), NonogramLevelKey(kHard, L(527)));
    EXPECT_EQ(NonogramLevelKey::Hard(L(12)).ToString(), "Hard:12");
    EXPECT_EQ(NonogramLevelKey::Normal(L(0)).ToString(), "Normal:0");
    EXPECT_EQ(NonogramLevelKey::Normal_First, NonogramLevelKey(kNormal, L(0)));
    EXPECT_EQ(NonogramLevelKey::Hard_First, NonogramLevelKey(kHard, L(0)));
    EXPECT_NE(NonogramLevelKey::Normal_First, NonogramLevelKey::Hard_First);

    struct Row {
        NonogramLevelKey key;
        bool tutorial, lastTutorial;
    };
    // The tutorials are the Normal levels 0 and 1. The Hard rows repeat those indices to show that
    // the difficulty is tested too.
    const Row rows[] = {
        {NonogramLevelKey::Normal(L(0)), true, false},
        {NonogramLevelKey::Normal(L(1)), true, true},
        {NonogramLevelKey::Normal(L(2)), false, false},
        {NonogramLevelKey::Hard(L(0)), false, false},
        {NonogramLevelKey::Hard(L(1)), false, false},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(row.key.IsTutorial(), row.tutorial) << row.key.ToString();
        EXPECT_EQ(row.key.IsLastTutorial(), row.lastTutorial) << row.key.ToString();
    }
    // Next adds one without looking at LastLevelIndex, so 780 names no level, and a caller has to
    // check for the end first.
    EXPECT_EQ(NonogramLevelKey::Normal(L(779)).Next(), NonogramLevelKey::Normal(L(780)));  // unbounded
    auto [d, n] = NonogramLevelKey::Hard(L(9)).Deconstruct();
    EXPECT_EQ(d, kHard);
    EXPECT_EQ(n, L(9));
    // A braced pair converts to a key without naming the type, which the calls to the converter
    // above also use.
    const NonogramLevelKey pair = {kHard, L(3)};
    EXPECT_EQ(pair, NonogramLevelIndexUtils::WithDifficulty(L(3), kHard));
    // The hash of an out-of-set difficulty keeps only its low bit, like the flat form.
    EXPECT_EQ(NonogramLevelKey(static_cast<NonogramDifficulty>(3), L(4)).GetHashCode(), 32768 + 4);
}

// A level index is theme index * levels per theme + (level - 1). Theme 2 with level 5 is 2 * 12 +
// 4 = 28 in Normal and 2 * 8 + 4 = 20 in Hard.
TEST(NonogramLevelIndexTest, ConversionsAndTexts) {
    EXPECT_EQ(NonogramLevelIndexUtils::Create(TI(2), TL(5), kNormal), L(28));
    EXPECT_EQ(NonogramLevelIndexUtils::Create(TI(2), TL(5), kHard), L(20));
    EXPECT_EQ(NonogramLevelIndexUtils::GetThemeIndex(L(28), kNormal), TI(2));
    EXPECT_EQ(NonogramLevelIndexUtils::GetThemeLevel(L(28), kNormal), TL(5));
    // The same index falls elsewhere under the other difficulty: 28 / 8 is 3 with remainder 4, so
    // theme 3 and level 5. Mixing up the difficulty gives a valid but wrong answer.
    EXPECT_EQ(NonogramLevelIndexUtils::GetThemeIndex(L(28), kHard), TI(3));
    EXPECT_EQ(NonogramLevelIndexUtils::GetThemeLevel(L(28), kHard), TL(5));
    // Any non-zero difficulty counts eight levels per theme.
    EXPECT_EQ(NonogramLevelIndexUtils::GetThemeIndex(L(28), static_cast<NonogramDifficulty>(7)), TI(3));
    // 23 is 12 + 11, the last level before theme index 2 begins, so it must still read as level 12
    // and not roll over.
    const auto [t, l] = NonogramLevelIndexUtils::Deconstruct(L(23), kNormal);
    EXPECT_EQ(t, TI(1));
    EXPECT_EQ(l, TL(12));
    EXPECT_EQ(NonogramLevelIndexUtils::Next(L(4)), L(5));
    EXPECT_EQ(NonogramLevelIndexUtils::ToDisplayInteger(L(0)), 1);
    // The display text counts from 1 for the player, while ToStringFast gives the raw index: 41
    // shows as 42 in one and 41 in the other.
    EXPECT_EQ(NonogramLevelIndexUtils::ToDisplayString(L(41)), "42");
    EXPECT_EQ(NonogramLevelIndexUtils::ToStringFast(L(41)), "41");
}

TEST(NonogramThemeIndexAndLevelTest, Utilities) {
    EXPECT_TRUE(NonogramThemeIndexUtils::IsFirst(NonogramThemeIndex::First));
    EXPECT_FALSE(NonogramThemeIndexUtils::IsFirst(TI(1)));
    EXPECT_EQ(NonogramThemeIndexUtils::Next(TI(3)), TI(4));
    EXPECT_EQ(NonogramThemeIndexUtils::Prev(TI(3)), TI(2));
    EXPECT_EQ(NonogramThemeIndexUtils::FromIndex(9), TI(9));
    EXPECT_EQ(NonogramThemeIndexUtils::FromArrayIndex(9), TI(9));
    EXPECT_EQ(NonogramThemeIndexUtils::ToArrayIndex(TI(65)), 65);
    // The first level of a theme is its index times the levels per theme: 3 * 12 = 36 and 3 * 8 =
    // 24.
    EXPECT_EQ(NonogramThemeIndexUtils::FirstLevelIndex(TI(3), kNormal), L(36));
    EXPECT_EQ(NonogramThemeIndexUtils::FirstLevelIndex(TI(3), kHard), L(24));
    EXPECT_EQ(NonogramThemeIndexUtils::ToDisplayString(TI(0)), "1");

    // Theme levels start at 1, so converting from or to an array position shifts by one: position
    // 0 is level 1 and level 12 is position 11.
    EXPECT_EQ(NonogramThemeLevelUtils::FromIndex(0), TL(1));
    EXPECT_EQ(NonogramThemeLevelUtils::ToArrayIndex(TL(12)), 11);
    EXPECT_TRUE(NonogramThemeLevelUtils::IsFirst(TL(1)));
    EXPECT_TRUE(NonogramThemeLevelUtils::IsLast(TL(12), kNormal));
    // Level 8 ends a Hard theme but lies inside a Normal one, so the check for the last level
    // depends on the difficulty.
    EXPECT_FALSE(NonogramThemeLevelUtils::IsLast(TL(8), kNormal));
    EXPECT_TRUE(NonogramThemeLevelUtils::IsLast(TL(8), kHard));
    EXPECT_EQ(NonogramThemeLevelUtils::ToTwoDigits(TL(1)), "01");
    EXPECT_EQ(NonogramThemeLevelUtils::ToTwoDigits(TL(12)), "12");
    EXPECT_EQ(NonogramThemeLevelUtils::ToStringFast(TL(7)), "7");

    EXPECT_EQ(NonogramThemeKeyUtils::ToThreeDigits(Key(1)), "001");
    EXPECT_EQ(NonogramThemeKeyUtils::ToThreeDigits(Key(42)), "042");
    EXPECT_EQ(NonogramThemeKeyUtils::ToThreeDigits(Key(132)), "132");
    // This array position is the key less one and has nothing to do with the play order: key 132
    // is at position 131 here but has theme index 65. Key 20 has no theme, yet its slot remains.
    EXPECT_EQ(NonogramThemeKeyUtils::ToArrayIndex(Key(1)), 0);
    EXPECT_EQ(NonogramThemeKeyUtils::ToArrayIndex(Key(132)), 131);
    EXPECT_EQ(NonogramThemeKeyUtils::ToLevelKey(Key(5), TL(2)), NonogramThemeLevelKey(Key(5), TL(2)));
}

// Texture names are the theme name, an underscore and the level in two digits, with a suffix for
// the easy variant. These strings must match the picture names, so the zero padding matters. The
// word Hard comes from the theme's name and is not added separately.
TEST(NonogramThemeLevelKeyTest, TextureNamesAndText) {
    const NonogramThemeLevelKey first = NonogramThemeLevelKey::First(Key(1));
    EXPECT_EQ(first, NonogramThemeLevelKey(Key(1), TL(1)));
    EXPECT_EQ(first.GetNormalLevelTextureName(), "Nature_01");
    EXPECT_EQ(first.GetEasyLevelTextureName(), "Nature_01_Easy");
    EXPECT_EQ(first.ToString(), "Nature:01");
    const NonogramThemeLevelKey hard = {Key(132), TL(8)};
    EXPECT_EQ(hard.GetNormalLevelTextureName(), "Festival_Hard_08");
    // Built from a level index: the level within the theme, by the theme's own count.
    EXPECT_EQ(NonogramThemeLevelKey(L(25), Key(1)).Level, TL(2));
    // The index need not lie inside the theme that is passed in, since only its remainder counts.
    // 25 leaves 1 for both 12 and 8, so both themes give level 2.
    EXPECT_EQ(NonogramThemeLevelKey(L(25), Key(55)).Level, TL(2));
    // This index does tell the two counts apart: 23 % 12 = 11 gives level 12, and the Hard theme
    // below gives 23 % 8 = 7, so level 8.
    EXPECT_EQ(NonogramThemeLevelKey(L(23), Key(1)).Level, TL(12));
    EXPECT_EQ(NonogramThemeLevelKey(L(23), Key(55)).Level, TL(8));
    // The same two numbers swapped must stay different keys.
    EXPECT_NE(NonogramThemeLevelKey(Key(1), TL(2)), NonogramThemeLevelKey(Key(2), TL(1)));
}

TEST(NonogramDifficultyTest, Utilities) {
    EXPECT_EQ(NonogramDifficultyUtils::ToStringFast(kNormal), "Normal");
    EXPECT_EQ(NonogramDifficultyUtils::ToStringFast(kHard), "Hard");
    // Any value but 0 is read as Hard for the text, so a number outside the set yields a name, not
    // an error.
    EXPECT_EQ(NonogramDifficultyUtils::ToStringFast(static_cast<NonogramDifficulty>(2)), "Hard");
    EXPECT_TRUE(NonogramDifficultyUtils::IsNormal(kNormal));
    EXPECT_TRUE(NonogramDifficultyUtils::IsHard(kHard));
    EXPECT_FALSE(NonogramDifficultyUtils::IsHard(kNormal));
    EXPECT_EQ(NonogramDifficultyUtils::Other(kNormal), kHard);
    EXPECT_EQ(NonogramDifficultyUtils::Other(kHard), kNormal);
    // Other returns Hard only for Normal. A value outside the set counts as Hard here too, so its
    // opposite is Normal.
    EXPECT_EQ(NonogramDifficultyUtils::Other(static_cast<NonogramDifficulty>(5)), kNormal);
    EXPECT_EQ(NonogramDifficultyUtils::LevelPerTheme(kNormal), 12);
    EXPECT_EQ(NonogramDifficultyUtils::LevelPerTheme(kHard), 8);
    // Levels start at 1, so the last level equals the number of levels per theme.
    EXPECT_EQ(NonogramDifficultyUtils::LastThemeLevel(kHard), 8);
    EXPECT_EQ(NonogramDifficultyUtils::UnlockCost(kNormal), Pencil::One);
    EXPECT_EQ(NonogramDifficultyUtils::UnlockCost(kHard), Pencil::Two);
    // Pins the number of this exit mode, so inserting a mode before it shows up as a failure.
    EXPECT_EQ(static_cast<int>(NonogramGameExitMode::WaitForUpdates), 6);
}

// The configured threshold is a plain level index, and this ties it to the theme layout. The last
// level of theme 0 is index 0 * 12 + 11 = 11, so a change in the levels per theme has to move the
// threshold too.
TEST(NonogramCatalogueTest, UnlockThresholdsAreLevelsOfTheFirstNormalTheme) {
    // Hard opens on completing the last level of the first Normal theme.
    const NonogramLevelKey unlock(kNormal, Config::Nonogram_NormalLevelToCompleteToUnlockHardMode);
    EXPECT_EQ(unlock.GetThemeIndex(), NonogramThemeIndex::First);
    EXPECT_TRUE(NonogramThemeLevelUtils::IsLast(unlock.GetThemeLevel(), kNormal));
    // Read as a Normal level index, 6 is level 7 of the same first theme, so the difficulty button
    // appears before Hard can be unlocked.
    EXPECT_EQ(static_cast<int>(Config::Nonogram_NormalLevelToCompleteToShowDifficultyButton), 6);
}
