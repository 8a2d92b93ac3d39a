#pragma once
// Which command type can change each condition's value, and the slot (0 to 7) each
// watched command type has in the fulfilment watch.
#include <utility>

#include "Framework/Command.h"
#include "GameData/AchievementTable.h"

namespace GameFeature::Achievement {

class AchievementConditionTypeToCommandMap {
public:
    static constexpr int SlotCount = 8;
    // A condition type of 11 or more throws ArgumentOutOfRange ("type").
    static std::pair<Framework::CommandType, int> GetCorrespondingCommandTypeForCondition(GameData::AchievementConditionType type);
    // A command type not watched throws ArgumentOutOfRange ("type").
    static int GetCorrespondingCommandIndexForCommandType(Framework::CommandType type);
    // An index outside 0..7 throws ArgumentOutOfRange ("index").
    static Framework::CommandType GetCorrespondingCommandTypeForCommandIndex(int index);
};

}  // namespace GameFeature::Achievement
