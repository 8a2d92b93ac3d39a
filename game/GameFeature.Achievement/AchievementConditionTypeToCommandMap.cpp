/*
 * Links each achievement condition to the command type that can change its value, through numbered
 * slots. A condition yields both the command and its slot, and the other two functions convert
 * between command type and slot number. All three rely on the order of SlotCommands, so moving an
 * entry there means renumbering the switch too.
 */
#include "GameFeature.Achievement/AchievementConditionTypeToCommandMap.h"

#include <array>

#include "Core/Exceptions.h"

namespace GameFeature::Achievement {

using Framework::CommandType;
using GameData::AchievementConditionType;

namespace {

// The position is the slot number. Each command appears once, so the search by command type has a
// single answer.
constexpr std::array<CommandType, AchievementConditionTypeToCommandMap::SlotCount> SlotCommands{
    CommandType::CatAdd,        CommandType::InteriorAdd, CommandType::MissionComplete,
    CommandType::NonogramLevelComplete, CommandType::GoldPlus, CommandType::ConsecutivePlayDaysIncrease,
    CommandType::NonogramSkinAdd, CommandType::TowerSkinAdd,
};

}  // namespace

// Conditions moved by the same command share a slot: normal levels, hard levels and completed
// themes all give NonogramLevelComplete with slot 3.
std::pair<CommandType, int> AchievementConditionTypeToCommandMap::GetCorrespondingCommandTypeForCondition(
    AchievementConditionType type) {
    int slot = -1;
    switch (type) {
        case AchievementConditionType::CatCount: slot = 0; break;
        case AchievementConditionType::InteriorCount:
        case AchievementConditionType::BoxInteriorCount: slot = 1; break;
        case AchievementConditionType::MissionCompleteCount: slot = 2; break;
        case AchievementConditionType::NonogramNormalLevelCompleteCount:
        case AchievementConditionType::NonogramThemeCompleteCount:
        case AchievementConditionType::NonogramHardLevelCompleteCount: slot = 3; break;
        case AchievementConditionType::GoldEarn: slot = 4; break;
        case AchievementConditionType::ConsecutivePlayDays: slot = 5; break;
        case AchievementConditionType::NonogramSkinCount: slot = 6; break;
        case AchievementConditionType::TowerSkinCount: slot = 7; break;
    }
    // The slot is still -1 when no case matched, and has to be caught before it is used as an
    // index.
    if (slot < 0) throw Core::ArgumentOutOfRangeException("type", static_cast<int>(type));
    return {SlotCommands[static_cast<size_t>(slot)], slot};
}

// A command type that drives no condition throws, so callers have to pass only types from the
// array.
int AchievementConditionTypeToCommandMap::GetCorrespondingCommandIndexForCommandType(CommandType type) {
    for (int i = 0; i < SlotCount; ++i) {
        if (SlotCommands[static_cast<size_t>(i)] == type) return i;
    }
    throw Core::ArgumentOutOfRangeException("type", static_cast<int>(type));
}

// Reverses the search above: GoldPlus gives 4, and 4 gives GoldPlus.
CommandType AchievementConditionTypeToCommandMap::GetCorrespondingCommandTypeForCommandIndex(int index) {
    if (index < 0 || index >= SlotCount) throw Core::ArgumentOutOfRangeException("index", index);
    return SlotCommands[static_cast<size_t>(index)];
}

}  // namespace GameFeature::Achievement
