/*
 * Turns command and transaction types into text by using the enum value as an index into a name
 * table. The ToStringFast lookups reject a value outside their table, whereas Command::ToString
 * falls back to the number, so even a malformed command can be printed.
 */
#include "Framework/Command.h"

#include <array>

namespace Framework {

namespace {

// Position is the enum value: TotemStateSetCatInProgress is 19 and stands at index 19. An entry
// inserted or moved here without the same change to the enum shifts the names after it. Too few
// entries still compile and leave empty names at the end.
const std::array<std::string, CommandTypeUtils::Count> CommandTypeNames = {
    "GoldPlus",
    "GoldMinus",
    "GachaTokenPlus",
    "GachaTokenMinus",
    "HintItemPlus",
    "HintItemUse",
    "PencilPlus",
    "PencilSpend",
    "NonogramLevelComplete",
    "NonogramLevelChange",
    "NonogramEasySwitchOff",
    "TowerSkinAdd",
    "NonogramSkinAdd",
    "CatAdd",
    "CatAdvanceRelationship",
    "InteriorAdd",
    "InteriorUnlock",
    "MissionStart",
    "MissionComplete",
    "TotemStateSetCatInProgress",
    "TotemStateChangeCatToHappy",
    "ChoreReschedule",
    "AchievementUpdateStage",
    "FlagSet",
    "NotiBadgeMark",
    "NotiBadgeUnmark",
    "LastPlayDateUpdate",
    "ConsecutivePlayDaysIncrease",
    "ConsecutivePlayDaysReset",
};

// Indexed separately from the command names: ChoreReschedule is 2 here but 21 there, so a name
// alone does not tell which enum it came from.
const std::array<std::string, TransactionTypeUtils::Count> TransactionTypeNames = {
    "AchievementComplete",
    "AdRewardPencil",
    "ChoreReschedule",
    "ChoreComplete",
    "DebugMoneyPlus",
    "DebugMoneyMinus",
    "DebugAddCat",
    "GiftGacha",
    "PouchReward",
    "ShardPuzzleComplete",
    "InteriorPurchase",
    "MissionStart",
    "MissionComplete",
    "NonogramUnlockLevel",
    "NonogramWin",
    "NonogramRefillHintItem",
    "NonogramUseHintItem",
    "StatisticsUpdateLastPlayDate",
    "StatisticsResetConsecutivePlayDays",
    "StatisticsIncreaseConsecutivePlayDays",
    "DevelopersLetterClaimReward",
    "OtherlandEntranceOpen",
    "TotemMissionStart",
    "TotemMissionComplete",
    "CatRelationshipToMax",
    "NonogramSkinPurchase",
    "CatPurchase",
    "VisitCommunityReward",
    "TowerSkinPurchase",
    "NonogramThemeReward",
};

}  // namespace

const std::string& CommandTypeUtils::ToStringFast(CommandType type) {
    const auto index = static_cast<std::size_t>(type);
    if (index >= CommandTypeNames.size()) throw Core::ArgumentOutOfRangeException("value", static_cast<int>(index));
    // Refers to the static table entry, so nothing is copied and the reference outlives the call.
    return CommandTypeNames[index];
}

const std::string& TransactionTypeUtils::ToStringFast(TransactionType type) {
    const auto index = static_cast<std::size_t>(type);
    // Values 0 to 29 have names; 30 is the first to throw.
    if (index >= TransactionTypeNames.size()) throw Core::ArgumentOutOfRangeException("value", static_cast<int>(index));
    return TransactionTypeNames[index];
}

std::string Command::ToString() const {
    const auto index = static_cast<std::size_t>(Type);
    // Does not call ToStringFast, which would throw here: type 40 with integers 3 and 0 and no
    // object gives "(40, 3, 0, null)".
    const std::string type = index < CommandTypeNames.size() ? CommandTypeNames[index] : std::to_string(index);
    return "(" + type + ", " + std::to_string(Int1) + ", " + std::to_string(Int2) + ", " +
           (Obj1.IsNull() ? std::string("null") : std::string("object")) + ")";
}

}  // namespace Framework
