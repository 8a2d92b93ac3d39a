/*
 * Pins values and types of the game configuration, so that changing one of them shows up as a
 * failed build or a failed test. The static_asserts check at compile time that typed members carry
 * their currency or time type and agree with the plain constants, and the tests compare values at
 * run time. A deliberate change to a pinned value therefore has to be made here as well.
 */
#include <gtest/gtest.h>

#include <type_traits>

#include "GameBase/Config.h"

using namespace GameBase;

// The plain numbers stay compile-time constants readable without the typed Config.
static_assert(ConfigConstants::Nonogram_LevelPerTheme_Normal == 12);
static_assert(Config::FloorHeight == ConfigConstants::FloorHeight);
// decltype on a member name gives the declared type with its const, so comparing with plain Pencil
// would fail.
static_assert(std::is_same_v<decltype(Config::Pencil_Max), const Pencil>);
static_assert(std::is_same_v<decltype(Config::NonogramThemeComplete_Reward), const Gold>);
static_assert(std::is_same_v<decltype(Config::GiftGacha_Price), const GachaToken>);
static_assert(std::is_same_v<decltype(Config::Pencil_RefillTime), const Core::Second>);

TEST(ConfigTest, NewPlayerStartsAboveThePencilRefillMaximum) {
    // The explicit Pencil gives both sides the same type, since the currency does not convert from
    // int implicitly.
    EXPECT_GT(Pencil(Config::Newbie_Pencil), Config::Pencil_Max);
    EXPECT_EQ(Config::Pencil_Max, Pencil(8));
    EXPECT_EQ(Config::Pencil_RefillTime, Core::Second(900));
    EXPECT_EQ(Config::Newbie_Gold, 0);
    EXPECT_EQ(Config::Newbie_HintItem, 10);
}

TEST(ConfigTest, FullLevelRewardsAreBasePlusThreeStars) {
    // The sums keep base and stars apart: 2 + 3 = 5 for normal and 9 + 3 = 12 for hard.
    EXPECT_EQ(Config::Nonogram_Reward_Normal, 2 + 3);
    EXPECT_EQ(Config::Nonogram_Reward_Hard, 9 + 3);
}

TEST(ConfigTest, TypedValues) {
    struct PencilRow {
        Pencil value;
        int expected;
    };
    // Each entry names PencilRow because a range-for over a braced list needs elements of one
    // known type, which bare inner braces would not supply.
    for (const PencilRow& row : {PencilRow{Config::Mission_Reward_Pencil, 1}, PencilRow{Config::NewCat_Reward_Pencil, 2},
                                 PencilRow{Config::Chore_ShowBubble_PencilUpperBound, 15},
                                 PencilRow{Config::Chore_Reward_Pencil, 1},
                                 PencilRow{Config::Achievement_RewardPencilAmount, 1},
                                 PencilRow{Config::AdReward_Pencil_Normal, 6}, PencilRow{Config::AdReward_Pencil_Daily, 8},
                                 PencilRow{Config::VisitCommunityReward, 3},
                                 PencilRow{Config::DevelopersLetter_PencilReward, 3}})
        EXPECT_EQ(row.value.GetValue(), row.expected);
    struct GoldRow {
        Gold value;
        int expected;
    };
    for (const GoldRow& row : {GoldRow{Config::NonogramThemeComplete_Reward, 3}, GoldRow{Config::Chore_Reward_Gold, 3},
                               GoldRow{Config::Achievement_RewardGoldAmount, 3},
                               GoldRow{Config::DevelopersLetter_GoldReward, 5}, GoldRow{Config::TotemMission_GoldReward, 5}})
        EXPECT_EQ(row.value.GetValue(), row.expected);
    EXPECT_EQ(Config::GiftGacha_Price, GachaToken(15));
    EXPECT_EQ(Config::OtherlandEntrance_Huddle_MissionKeyToComplete, MissionKey(CatType::Nerd, MissionSubIndex::Second));
    EXPECT_EQ(static_cast<int>(Config::Nonogram_NormalLevelToCompleteToUnlockHardMode), 11);
    EXPECT_FLOAT_EQ(Config::TowerBaseY, 8.92f);
    EXPECT_FLOAT_EQ(Config::Chore_DustPosZ, 0.51f);
    EXPECT_EQ(Config::Chore_RegenTime, 1800);
}
