/*
 * Checks puzzle results from a single theme up to the rewards paid for stars. NonogramThemeResult
 * packs the stars of one theme into a 32-bit word, and NonogramResultRepo keeps one such word per
 * theme, with cached counts that must follow every change. NonogramResultAccessor joins the Normal
 * and Hard repos, and NonogramProgressModel stores the current levels and the easy switch with
 * range checks on reading. Level indexes in a repo count from zero across all themes, while levels
 * inside a theme count from one.
 */
#include <gtest/gtest.h>

#include <vector>

#include "Core/Exceptions.h"
#include "GameModels/NonogramProgressModel.h"
#include "GameModels/NonogramResultRepo.h"
#include "GameModels/NonogramRewardAnalyzer.h"
#include "GameModels/UserDataFormatException.h"
#include "engine/Core/Log.h"

using namespace GameModels;
using GameBase::Gold;
using GameBase::Nonogram::NonogramDifficulty;
using GameBase::Nonogram::NonogramLevelIndex;
using GameBase::Nonogram::NonogramLevelKey;
using GameBase::Nonogram::NonogramThemeIndex;
using GameBase::Nonogram::NonogramThemeLevel;

namespace {
// These three helpers cast without checking, because several tests pass indexes past the end on
// purpose.
NonogramLevelIndex L(int i) { return static_cast<NonogramLevelIndex>(i); }
NonogramThemeIndex T(int i) { return static_cast<NonogramThemeIndex>(i); }
NonogramThemeLevel TL(int i) { return static_cast<NonogramThemeLevel>(i); }
}  // namespace

TEST(NonogramThemeResult, FieldsCountsAndText) {
    NonogramThemeResult normal(NonogramDifficulty::Normal);
    EXPECT_FALSE(normal.HasPlayed());
    // With nothing played, the answer falls back to level 1.
    EXPECT_EQ(normal.GetLastCompletedLevelOrFirstLevel(), 1);
    normal.SetStarCount(2, 2);
    normal.SetStarCount(12, 3);
    // Each level has two bits, starting at 2 * (level - 1): level 2 is shifted by 2 and level 12
    // by 22.
    EXPECT_EQ(normal.GetValue(), (2u << 2) | (3u << 22));
    // The text puts level 1 first, the reverse of how the bits read in a binary number.
    EXPECT_EQ(normal.ToString(), "020000000003");
    int levels = 0;
    // The return value is the star total, 2 + 3, and the out parameter receives the number of
    // levels with stars.
    EXPECT_EQ(normal.CountStars(levels), 5);
    EXPECT_EQ(levels, 2);
    // The highest level with stars counts, even with gaps below it.
    EXPECT_EQ(normal.GetLastCompletedLevelOrFirstLevel(), 12);
    int missing = 0;
    EXPECT_TRUE(normal.TryGetLastNotCompletedLevel(missing));
    // Levels 1 and 3 to 11 are still open, and the lowest of them is reported.
    EXPECT_EQ(missing, 1);
    normal.SetStarCount(2, 1);  // replaced, not raised
    EXPECT_EQ(normal.GetStarCount(2), 1);

    const NonogramThemeResult perfectNormal(NonogramThemeResult::PerfectNormal, NonogramDifficulty::Normal);
    EXPECT_TRUE(perfectNormal.IsPerfect());
    // Twelve Normal levels with 3 stars make 36; the eight Hard levels below make 24.
    EXPECT_EQ(perfectNormal.CountStars(levels), 36);
    EXPECT_EQ(levels, 12);
    EXPECT_FALSE(perfectNormal.TryGetLastNotCompletedLevel(missing));
    // With no open level left the call returns false and sets the out parameter to 0.
    EXPECT_EQ(missing, 0);
    const NonogramThemeResult perfectHard(NonogramThemeResult::PerfectHard, NonogramDifficulty::Hard);
    EXPECT_EQ(perfectHard.CountStars(levels), 24);
    EXPECT_EQ(levels, 8);
    EXPECT_TRUE(perfectHard.IsCompletedAll());
    EXPECT_EQ(perfectHard.ToString(), "33333333");

    // Levels outside the theme and star counts outside 0 to 3 are refused, not shifted.
    EXPECT_THROW((void)perfectHard.GetStarCount(0), Core::ArgumentOutOfRangeException);
    // Hard themes end at level 8, so 9 is refused here although a Normal theme has it.
    EXPECT_THROW((void)perfectHard.GetStarCount(9), Core::ArgumentOutOfRangeException);
    EXPECT_THROW(normal.SetStarCount(1, 4), Core::ArgumentOutOfRangeException);
}

TEST(NonogramResultRepo, LevelsThemesAndBounds) {
    NonogramResultRepo repo(NonogramDifficulty::Normal);
    EXPECT_EQ(repo.ThemeWordCount(), 65);
    repo.SetCompleted(L(13), 2);
    // Index 13 in themes of 12 is theme 1, level 2, because 13 / 12 = 1 and 13 % 12 = 1. Two stars
    // there give 2 << 2.
    EXPECT_EQ(repo[T(1)].GetValue(), 2u << 2);
    EXPECT_TRUE(repo.IsCompleted(L(13)));
    EXPECT_TRUE(repo.IsCompleted(T(1), TL(2)));
    // 65 themes of 12 levels end at index 779. Completion queries answer false past the end, while
    // operator[] throws.
    EXPECT_FALSE(repo.IsCompleted(L(780)));  // past the last level
    EXPECT_FALSE(repo.IsCompleted(T(70), TL(1)));
    EXPECT_TRUE(repo.HasPlayed(T(1)));
    EXPECT_FALSE(repo.HasPlayed(T(200)));
    EXPECT_EQ(repo.GetStarCount(L(13)), 2);
    EXPECT_THROW((void)repo[T(65)], Core::ArgumentOutOfRangeException);

    // Follows the completed level 13 and ignores the open levels before it.
    EXPECT_EQ(repo.CalculateLevelToPlay(), L(14));
    NonogramResultRepo last(NonogramDifficulty::Normal);
    last.SetCompleted(L(779), 1);
    // After the last level the result is 780, one past the end, so a caller must not use it as a
    // level without a check.
    EXPECT_EQ(last.CalculateLevelToPlay(), L(780));
    EXPECT_EQ(NonogramResultRepo(NonogramDifficulty::Hard).CalculateLevelToPlay(), L(0));

    // Stored words are lengthened to the theme count; only up to the last non-zero
    // word is written back.
    const NonogramResultRepo read({0, 5, 0}, NonogramDifficulty::Hard);
    EXPECT_EQ(read.ThemeWordCount(), 66);
    EXPECT_EQ(read.Flat(), (std::vector<std::uint32_t>{0, 5}));
    EXPECT_TRUE(NonogramResultRepo(NonogramDifficulty::Normal).Flat().empty());
    // A stored list longer than the theme count is kept whole and not cut to 65.
    EXPECT_EQ(NonogramResultRepo(std::vector<std::uint32_t>(70, 1), NonogramDifficulty::Normal).ThemeWordCount(), 70);
}

// The caches follow every change: a theme counts once all its levels have stars,
// whatever order they were won in, and a replay changes nothing.
TEST(NonogramResultRepo, CachesFollowWinsInAnyOrder) {
    // level is the zero-based position inside the theme under test, not an index into the whole
    // repo.
    struct Win {
        int level, stars;
    };
    const std::vector<std::vector<Win>> orders = {
        {{0, 1}, {1, 1}, {2, 1}, {3, 1}, {4, 1}, {5, 1}, {6, 1}, {7, 3}},
        {{7, 3}, {0, 1}, {1, 1}, {2, 1}, {3, 1}, {4, 1}, {5, 1}, {6, 1}},  // last level first
        {{3, 1}, {7, 3}, {0, 1}, {6, 1}, {1, 1}, {5, 1}, {2, 1}, {4, 1}, {7, 3}, {4, 2}},
    };
    for (std::size_t o = 0; o < orders.size(); ++o) {
        SCOPED_TRACE(o);
        NonogramResultRepo repo(NonogramDifficulty::Hard);
        EXPECT_EQ(repo.CountCompletedTheme(), 0);  // fill the caches before the wins
        EXPECT_EQ(repo.CountCompletedLevel(), 0);
        EXPECT_EQ(repo.CountTotalStars(), 0);
        for (const Win& w : orders[o]) {
            // Adding 8 skips theme 0, so every win falls in theme 1, at indexes 8 to 15.
            repo.SetCompleted(L(8 + w.level), w.stars);
            // This repo is built from the raw words and has seen no wins, so its counts come from
            // the data. A difference from repo means a cache went stale. Two words are enough
            // because no later theme is touched.
            NonogramResultRepo fresh({repo[T(0)].GetValue(), repo[T(1)].GetValue()}, NonogramDifficulty::Hard);
            EXPECT_EQ(repo.CountCompletedTheme(), fresh.CountCompletedTheme());
            EXPECT_EQ(repo.CountCompletedLevel(), fresh.CountCompletedLevel());
            EXPECT_EQ(repo.CountTotalStars(), fresh.CountTotalStars());
        }
        // The theme counts once in each order, including the one that wins the last level twice.
        // The third order also replays level 4 with 2 stars, so star totals are left to the
        // comparison above.
        EXPECT_EQ(repo.CountCompletedTheme(), 1);
        EXPECT_EQ(repo.CountCompletedLevel(), 8);
    }
}

TEST(NonogramResultRepo, DeveloperOperationsResetTheCaches) {
    NonogramResultRepo repo(NonogramDifficulty::Normal);
    // Reads a total first, so that the later checks would notice a cache that was not reset.
    EXPECT_EQ(repo.CountTotalStars(), 0);
    repo.DebugSetAsPerfect(T(3));
    EXPECT_EQ(repo.CountTotalStars(), 36);
    EXPECT_EQ(repo.CountCompletedTheme(), 1);
    // Index 36 is the first level of theme 3, since 36 / 12 = 3. It leaves 11 of the 12 levels and
    // the theme is no longer complete.
    repo.DebugSetAsUnsolved(L(36));
    EXPECT_EQ(repo.CountCompletedTheme(), 0);
    EXPECT_EQ(repo.CountCompletedLevel(), 11);
    repo.DebugSetAllAsSolved(2);
    EXPECT_EQ(repo.CountCompletedLevel(), 780);
    // 780 levels with 2 stars each make 1560. A theme needs stars on every level to be complete,
    // not 3 on each.
    EXPECT_EQ(repo.CountTotalStars(), 1560);
    EXPECT_EQ(repo.CountCompletedTheme(), 65);
    repo.DebugSetAllAsUnsolved();
    EXPECT_EQ(repo.CountCompletedTheme(), 0);
    EXPECT_TRUE(repo.Flat().empty());
}

TEST(NonogramResultAccessor, PicksTheDifficulty) {
    NonogramResultRepo normal(NonogramDifficulty::Normal), hard(NonogramDifficulty::Hard);
    normal.SetCompleted(L(0), 3);
    hard.SetCompleted(L(0), 1);
    hard.SetCompleted(L(1), 2);
    const NonogramResultAccessor both(normal, hard);
    // Compares addresses: the accessor refers to the repos it was given and makes no copies, so
    // they must outlive it.
    EXPECT_EQ(&both[NonogramDifficulty::Hard], &hard);
    // An unknown difficulty such as 7 selects the Hard repo and does not throw.
    EXPECT_EQ(&both[static_cast<NonogramDifficulty>(7)], &hard);
    // Level 1 is done only in Hard, so the two keys must reach different repos.
    EXPECT_TRUE(both.IsCompleted(NonogramLevelKey::Hard(L(1))));
    EXPECT_FALSE(both.IsCompleted(NonogramLevelKey::Normal(L(1))));
    EXPECT_EQ(both.CountCompletedLevel(), 3);
    // 3 stars from Normal plus 1 + 2 from Hard.
    EXPECT_EQ(both.CountTotalStars(), 6);
}

TEST(NonogramProgressModel, LevelsAndEasySwitch) {
    NonogramProgressModel progress = NonogramProgressModel::CreateInitialState();
    EXPECT_TRUE(progress.IsEasySwitchOn());
    EXPECT_FALSE(progress.EasySwitchOffLevel());
    EXPECT_TRUE(progress.IsEasySwitchOnAt(L(500)));
    // 528 is 66 themes of 8 levels, one past the last Hard level, just as 780 is for Normal. Both
    // are valid and mean that no level is left.
    progress[NonogramDifficulty::Hard] = L(530 - 2);
    progress[NonogramDifficulty::Normal] = L(780);
    EXPECT_EQ(progress.GetThemeIndex(NonogramDifficulty::Normal), T(65));
    // 780 / 12 = 65 lies past the last theme, so this variant holds it at 64. For Hard, 528 / 8 =
    // 66 becomes 65.
    EXPECT_EQ(progress.GetThemeIndexOrLast(NonogramDifficulty::Normal), T(64));
    EXPECT_EQ(progress.GetThemeIndexOrLast(NonogramDifficulty::Hard), T(65));

    Engine::LogCapture capture;
    progress.TurnOffEasySwitch(L(40));
    EXPECT_TRUE(capture.Lines().empty());
    // The level given is the last one with the switch on; it is off from 41.
    EXPECT_TRUE(progress.IsEasySwitchOnAt(L(40)));
    EXPECT_FALSE(progress.IsEasySwitchOnAt(L(41)));
    // A second call logs a line but still replaces 40 with 50.
    progress.TurnOffEasySwitch(L(50));
    ASSERT_EQ(capture.Lines().size(), 1u);
    EXPECT_EQ(capture.Lines()[0].Text, "[NonogramProgressModel] 이미 EasySwitch 가 꺼져있는 상태입니다.");
    EXPECT_EQ(progress.EasySwitchOffLevel(), L(50));

    const FlatBufGen::NonogramProgressModelV6 flat = progress.Flat();
    EXPECT_EQ(flat.NormalLevel(), 780);
    EXPECT_EQ(flat.HardLevel(), 528);
    EXPECT_EQ(flat.EasySwitchOffLevel(), 50);
    EXPECT_EQ(NonogramProgressModel(flat), progress);
    // A default model has no switch-off level either, and the empty value is written as 65535.
    EXPECT_EQ(NonogramProgressModel().Flat().EasySwitchOffLevel(), 65535);
}

TEST(NonogramProgressModel, StoredFormsAndTheirRanges) {
    // The first form held one level only, so Hard starts at 0 and the switch stays on.
    const NonogramProgressModel v1 = NonogramProgressModel::MigrateFrom(FlatBufGen::NonogramProgressModelV1(17));
    EXPECT_EQ(v1, NonogramProgressModel(L(17), L(0), std::optional<NonogramLevelIndex>()));
    // The second number here is the switch-off level, not the Hard level.
    const NonogramProgressModel v4 = NonogramProgressModel::MigrateFrom(FlatBufGen::NonogramProgressModelV4(17, 9));
    EXPECT_EQ(v4.EasySwitchOffLevel(), L(9));
    EXPECT_EQ(v4.HardLevel, L(0));
    struct Case {
        std::uint16_t normal, hard, off;
        bool valid;
    };
    // A current level may be one past the last, so 780 and 528 pass while 781 and 529 fail. The
    // switch-off level must be a real Normal level, up to 779, or the mark 65535.
    const std::vector<Case> cases = {
        {780, 528, 65535, true}, {0, 0, 779, true}, {781, 0, 65535, false}, {0, 529, 65535, false}, {0, 0, 780, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.normal << " " << c.hard << " " << c.off);
        const FlatBufGen::NonogramProgressModelV6 stored(c.normal, c.hard, c.off);
        if (c.valid)
            EXPECT_NO_THROW(NonogramProgressModel{stored});
        else
            EXPECT_THROW(NonogramProgressModel{stored}, UserDataFormatException);
    }
    // Migration applies the same range check, and 60000 is far above 780.
    EXPECT_THROW(NonogramProgressModel::MigrateFrom(FlatBufGen::NonogramProgressModelV1(60000)), UserDataFormatException);
}

TEST(NonogramRewardAnalyzer, FirstClearsAndReplays) {
    struct Case {
        NonogramDifficulty d;
        int oldStars, newStars, additional, full, old;
    };
    // full is the three-star reward of the difficulty, whatever was won now, and old is what the
    // earlier stars were worth. Normal from 1 to 3 stars pays 5 - 3 = 2. The first Hard clear with
    // 1 star pays 10 of 12. A Hard replay that drops from 3 to 2 stars gives -1, so additional can
    // be negative.
    const std::vector<Case> cases = {
        {NonogramDifficulty::Normal, 0, 3, 5, 5, 0}, {NonogramDifficulty::Normal, 1, 3, 2, 5, 3},
        {NonogramDifficulty::Hard, 3, 2, -1, 12, 12}, {NonogramDifficulty::Hard, 0, 1, 10, 12, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.d) << " " << c.oldStars << "->" << c.newStars);
        const NonogramWinResult r = NonogramRewardAnalyzer::AnalyzeRewardForStarCount(c.d, c.oldStars, c.newStars);
        EXPECT_EQ(r.AdditionalReward, Gold(c.additional));
        EXPECT_EQ(r.FullReward, Gold(c.full));
        EXPECT_EQ(r.OldReward, Gold(c.old));
    }
}
