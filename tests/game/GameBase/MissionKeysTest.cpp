/*
 * Checks the numbering schemes that missions, tower levels and quests share. A mission is a cat
 * plus a sub index, and it also has one canonical number that counts through the cats in order.
 * Tower levels follow from the mission index by fixed offsets, and quest keys wrap a mission or a
 * cat together with a quest type. Most tests convert in both directions, so the two formulas of a
 * pair have to change together.
 */
#include <gtest/gtest.h>

#include <set>
#include <unordered_set>

#include "GameBase/MissionKey.h"
#include "GameBase/MissionProgressSummary.h"
#include "GameBase/QuestKey.h"

using namespace GameBase;

namespace {
MissionCanonicalKey K(int k) { return static_cast<MissionCanonicalKey>(k); }
MissionSubIndex S(int s) { return static_cast<MissionSubIndex>(s); }
}  // namespace

// Normal has five missions, numbered 0 to 4, and each later cat has four. For a later cat the
// number is 5 + (cat - 1) * 4 + sub, so Scientist (14) with sub 3 gives 5 + 52 + 3 = 60. The
// relationship granted is the sub index for Normal but sub + 1 for the others, because Normal's
// extra first mission grants Zero.
TEST(MissionKeyTest, CanonicalKeysOfTheGivenExamples) {
    struct Row {
        CatType cat;
        int sub;
        int canonical;
        Relationship granted;
        const char* text;
    };
    const Row rows[] = {
        {CatType::Normal, 0, 0, Relationship::Zero, "Normal:0"},
        {CatType::Normal, 4, 4, Relationship::Fourth, "Normal:4"},
        {CatType::Rock, 0, 5, Relationship::First, "Rock:0"},
        {CatType::Rock, 3, 8, Relationship::Fourth, "Rock:3"},
        {CatType::Nerd, 0, 9, Relationship::First, "Nerd:0"},
        {CatType::Nerd, 1, 10, Relationship::Second, "Nerd:1"},
        {CatType::Scientist, 0, 57, Relationship::First, "Scientist:0"},
        {CatType::Scientist, 3, 60, Relationship::Fourth, "Scientist:3"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        const MissionKey key(row.cat, S(row.sub));
        EXPECT_EQ(static_cast<int>(key.ToCanonicalKey()), row.canonical);
        EXPECT_EQ(MissionKeyUtils::ToMissionKey(K(row.canonical)), key);
        EXPECT_EQ(key.GetRelationshipAfterMissionComplete(), row.granted);
        EXPECT_EQ(key.ToString(), row.text);
        EXPECT_EQ(key.GetHashCode(), row.canonical);
    }
}

// The total is 5 + 14 * 4 = 61. The count and the set size must agree, which proves that no two
// missions share a number. With the smallest at 0 and the largest at 60, there are no gaps either.
TEST(MissionKeyTest, AllSixtyOneCanonicalKeysRoundTrip) {
    std::set<int> seen;
    int count = 0;
    for (CatType cat : CatTypeUtils::All) {
        for (int s = 0; s < MissionSubIndexUtils::GetMissionCount(cat); ++s) {
            const MissionKey key(cat, S(s));
            const int k = static_cast<int>(key.ToCanonicalKey());
            EXPECT_EQ(MissionKeyUtils::ToMissionKey(K(k)), key);
            seen.insert(k);
            ++count;
        }
    }
    EXPECT_EQ(count, 61);
    EXPECT_EQ(seen.size(), 61u);
    EXPECT_EQ(*seen.begin(), 0);
    EXPECT_EQ(*seen.rbegin(), 60);
    // Runs the trip from the other end, starting at the number, so each value from 0 to 60 must
    // map to a mission that maps back to it.
    for (int k = 0; k <= 60; ++k) EXPECT_EQ(static_cast<int>(MissionKeyUtils::ToMissionKey(K(k)).ToCanonicalKey()), k);
}

TEST(MissionKeyTest, NamedKeysAndPerCatCounts) {
    EXPECT_TRUE(MissionKey::First.IsFirst());
    EXPECT_FALSE(MissionKey::First.IsSecond());
    EXPECT_TRUE(MissionKey::Second.IsSecond());
    // Being first is about the whole key, not the sub index: Rock's opening mission has sub 0 but
    // canonical number 5.
    EXPECT_FALSE(MissionKey(CatType::Rock, S(0)).IsFirst());
    EXPECT_EQ(MissionSubIndexUtils::GetMissionCount(CatType::Normal), 5);
    EXPECT_EQ(MissionSubIndexUtils::GetMissionCount(CatType::Wizard), 4);
    // The last sub index is the cat's mission count less one: 4 for Normal and 3 for a cat with
    // four missions.
    EXPECT_EQ(MissionKey::Last(CatType::Normal), MissionKey(CatType::Normal, S(4)));
    EXPECT_EQ(MissionKey::Last(CatType::Camper), MissionKey(CatType::Camper, S(3)));
    EXPECT_EQ(MissionSubIndexUtils::ToStringFast(S(3)), "3");
    EXPECT_EQ(MissionKeyUtils::ToStringFast(K(42)), "42");
    auto [cat, sub] = MissionKey(CatType::Farmer, S(2)).Deconstruct();
    EXPECT_EQ(cat, CatType::Farmer);
    EXPECT_EQ(sub, S(2));
    std::unordered_set<MissionKey> set = {MissionKey::First, MissionKey(CatType::Normal, S(0))};
    EXPECT_EQ(set.size(), 1u);
}

TEST(MissionKeyTest, TheNoneValueGivesAKeyThatNamesNoMission) {
    // Callers test for -1 first; converting it anyway keeps the unchecked result.
    const MissionKey none = MissionKeyUtils::ToMissionKey(K(-1));
    // The value stays in Normal's range, and -1 cut to a byte gives the sub index 255, far above
    // Normal's highest sub index of 4.
    EXPECT_EQ(none.Requester, CatType::Normal);
    EXPECT_EQ(static_cast<int>(none.SubIndex), 255);
}

// Mission indices start at 0 and tower levels at 1. Mission i is played at level i + 1 and leads
// to level i + 2, so level n means n - 1 missions are done and mission n - 2 was the last one
// completed.
TEST(TowerLevelTest, NormalPlayArithmetic) {
    const MissionIndex first = MissionIndex::First;
    EXPECT_EQ(static_cast<int>(MissionIndexUtils::GetTowerLevelBeforeCompleteMissionOnNormalPlay(first)), 1);
    EXPECT_EQ(static_cast<int>(MissionIndexUtils::GetTowerLevelAfterCompleteMissionOnNormalPlay(first)), 2);
    const TowerLevel one = TowerLevelUtils::FromIndex(0);
    EXPECT_EQ(static_cast<int>(one), 1);
    EXPECT_EQ(MissionIndexUtils::GetCompletedMissionCountAtTowerLevelOnNormalPlay(one), 0);
    const TowerLevel two = TowerLevelUtils::Next(one);
    EXPECT_EQ(MissionIndexUtils::GetMissionIndexToCompleteToReachTowerLevelOnNormalPlay(two), MissionIndex::First);
    EXPECT_EQ(TowerLevelUtils::ToIndex(two), 1);
    EXPECT_EQ(TowerLevelUtils::Prev(two), one);
    EXPECT_EQ(TowerLevelUtils::ToStringFast(static_cast<TowerLevel>(62)), "62");
    EXPECT_EQ(MissionIndexUtils::FromArrayIndex(7), static_cast<MissionIndex>(7));
    // The text is the raw zero-based index, so the second mission prints as 1.
    EXPECT_EQ(MissionIndexUtils::ToStringFast(MissionIndex::Second), "1");
    // Going up to the level after a mission and back must return the same mission. The last one,
    // index 60, leads to tower level 62.
    for (int i = 0; i < 61; ++i) {
        const MissionIndex m = MissionIndexUtils::FromArrayIndex(i);
        EXPECT_EQ(MissionIndexUtils::GetMissionIndexToCompleteToReachTowerLevelOnNormalPlay(
                      MissionIndexUtils::GetTowerLevelAfterCompleteMissionOnNormalPlay(m)),
                  m);
    }
}

// A mission counts as fulfilled once current reaches the target. Progress is a floating-point
// quotient and is not capped: 6 of 5 gives 1.2, so a caller drawing a bar has to limit it.
TEST(MissionProgressSummaryTest, FulfilmentProgressAndText) {
    struct Row {
        int current, target;
        bool fulfilled;
        float progress;
        const char* text;
    };
    const Row rows[] = {
        {3, 5, false, 0.6f, "3 / 5"},
        {5, 5, true, 1.0f, "5 / 5"},
        {6, 5, true, 1.2f, "6 / 5"},
        {0, 4, false, 0.0f, "0 / 4"},
    };
    for (const Row& row : rows) {
        const MissionProgressSummary s(row.current, row.target);
        EXPECT_EQ(s.IsFulfilled(), row.fulfilled);
        EXPECT_FLOAT_EQ(s.GetProgress(), row.progress);
        EXPECT_EQ(s.GetDisplayString(), row.text);
    }
}

// The text is the quest type followed by its two integer arguments. A mission quest stores the cat
// and the sub index, so Nerd with sub 1 reads 2:1, while a new-cat quest stores the cat and 0.
TEST(QuestKeyTest, FactoriesTextsAndEquality) {
    const MissionKey nerd1(CatType::Nerd, S(1));
    const QuestKey accept = QuestKey::CreateMissionAccept(nerd1);
    const QuestKey mission = QuestKey::CreateMission(nerd1);
    const QuestKey newCat = QuestKey::CreateNewCat(CatType::Dino);
    EXPECT_EQ(accept.ToString(), "MissionAccept:2:1");
    EXPECT_EQ(mission.ToString(), "Mission:2:1");
    EXPECT_EQ(newCat.ToString(), "NewCat:5:0");
    EXPECT_EQ(accept.GetMissionKey(), nerd1);
    EXPECT_EQ(mission.GetMissionKey(), nerd1);
    // Both keys hold the same mission, so only the quest type separates them. Accepting a mission
    // and playing it are tracked as two quests.
    EXPECT_NE(accept, mission);
    EXPECT_EQ(mission, QuestKey(QuestType::Mission, 2, 1));
    EXPECT_EQ(mission.GetHashCode(), QuestKey(QuestType::Mission, 2, 1).GetHashCode());
    // The mission key comes from the low bytes of the arguments.
    EXPECT_EQ(QuestKey(QuestType::Mission, 256 + 3, 512 + 2).GetMissionKey(), MissionKey(CatType::Unicorn, S(2)));
}
