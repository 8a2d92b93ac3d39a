#pragma once
// The plain tuning numbers of the game: integers, bytes and floats only. This header
// includes nothing of the game, so that the keys and the nonogram catalogue can read
// these numbers while Config itself (Config.h) holds typed values built from those keys.
#include <cstdint>

namespace GameBase {

struct ConfigConstants {
    // Tower layout.
    static constexpr float TowerBaseY = 8.92f;   // world height where floor 0 starts
    static constexpr float FloorHeight = 8.96f;  // height of one floor

    // New player record.
    static constexpr std::uint8_t Newbie_Gold = 0;
    static constexpr std::uint8_t Newbie_Pencil = 15;  // above the refill maximum
    static constexpr int Newbie_HintItem = 10;

    // Nonogram levels.
    static constexpr int Nonogram_LevelPerTheme_Normal = 12;
    static constexpr int Nonogram_LevelPerTheme_Hard = 8;
    static constexpr int Nonogram_HintItemRefillCount = 10;
    static constexpr int Nonogram_HintRevealCount_5X5 = 3;
    static constexpr int Nonogram_HintRevealCount_10X10 = 5;  // every board above 5 x 5
    static constexpr int Nonogram_HintAttentionDelay = 18;    // seconds
    static constexpr int Nonogram_Reward_Normal = 5;          // 2 + stars
    static constexpr int Nonogram_Reward_Hard = 12;           // 9 + stars
    static constexpr int Nonogram_EasySwitchOffThreshold = 3;
    static constexpr int Nonogram_SkinButton_UnlockCatCount = 3;

    // Missions.
    static constexpr int Mission_PerCatCountForNormal = 5;
    static constexpr int Mission_PerCatCountExceptNormal = 4;

    // Chores.
    static constexpr int Chore_RegenTime = 1800;  // seconds
    static constexpr int Chore_UnlockCatCount = 3;
    static constexpr float Chore_DustPosZ = 0.51f;

    // Gifts, tower life, letter, skins, Otherland.
    static constexpr int PouchRewardCount_GradeS = 4;
    static constexpr int PouchRewardCount_GradeA = 2;
    static constexpr int PouchRewardCount_GradeB = 2;
    static constexpr float RandomThought_Delay = 10.0f;
    static constexpr float RandomThought_DelaySpread = 30.0f;
    static constexpr int DevelopersLetter_ShowMissionCompleteCount = 4;
    static constexpr int TowerSkinWidget_ShowCatCount = 6;
    static constexpr int OtherlandEntrance_Huddle_CatCount = 6;
};

}  // namespace GameBase
