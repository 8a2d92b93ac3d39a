#pragma once
// The game's balance and pacing numbers. The plain ones live in ConfigConstants (which
// depends on nothing); Config adds the ones typed with the game's own value types.
// Everything here is fixed at compile time; player choices live in the preference store.
#include "Core/Second.h"
#include "GameBase/ConfigConstants.h"
#include "GameBase/GachaToken.h"
#include "GameBase/Gold.h"
#include "GameBase/MissionKey.h"
#include "GameBase/Nonogram/NonogramThemeKey.h"
#include "GameBase/Pencil.h"

namespace GameBase {

struct Config : ConfigConstants {
    // Pencils.
    static constexpr Core::Second Pencil_RefillTime{900};  // seconds to refill one pencil
    static constexpr Pencil Pencil_Max{8};                     // the refill stops here

    // Nonogram levels.
    static constexpr Gold NonogramThemeComplete_Reward{3};
    // Completing this Normal level (the 7th) shows the play button's difficulty switch.
    static constexpr Nonogram::NonogramLevelIndex Nonogram_NormalLevelToCompleteToShowDifficultyButton{6};
    // Completing this Normal level (the 12th, the end of the first theme) unlocks Hard.
    static constexpr Nonogram::NonogramLevelIndex Nonogram_NormalLevelToCompleteToUnlockHardMode{11};

    // Missions and cats.
    static constexpr Pencil Mission_Reward_Pencil{1};
    static constexpr Pencil NewCat_Reward_Pencil{2};

    // Chores.
    // No chore bubble is offered while the pencils are at least Pencil_Max and below this.
    static constexpr Pencil Chore_ShowBubble_PencilUpperBound{15};
    static constexpr Pencil Chore_Reward_Pencil{1};
    static constexpr Gold Chore_Reward_Gold{3};

    // Achievements, rewarded adverts, gifts, settings and letter, Otherland.
    static constexpr Gold Achievement_RewardGoldAmount{3};
    static constexpr Pencil Achievement_RewardPencilAmount{1};
    static constexpr Pencil AdReward_Pencil_Normal{6};  // the not-enough-pencil popup's advert
    static constexpr Pencil AdReward_Pencil_Daily{8};   // the pencil store's daily advert
    static constexpr GachaToken GiftGacha_Price{15};
    static constexpr Pencil VisitCommunityReward{3};
    static constexpr Gold DevelopersLetter_GoldReward{5};
    static constexpr Pencil DevelopersLetter_PencilReward{3};
    // Completing this mission moves the Otherland entrance from hiding to obstructing.
    static constexpr MissionKey OtherlandEntrance_Huddle_MissionKeyToComplete{CatType::Nerd, MissionSubIndex::Second};
    static constexpr Gold TotemMission_GoldReward{5};
};

}  // namespace GameBase
