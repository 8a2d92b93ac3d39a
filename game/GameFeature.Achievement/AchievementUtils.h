#pragma once
// The titles and condition lines of achievements, shared by the toasts and the cards.
#include <string>

#include "GameBase/AchievementKey.h"
#include "GameData/AchievementTable.h"

namespace GameFeature::Achievement {

class AchievementUtils {
public:
    // The title and the stage mark "(1)" to "(5)", or the all-completed text. Another
    // stage throws ArgumentOutOfRange ("stage").
    static std::string FormatTitleText(GameBase::AchievementKey key, GameBase::AchievementStage stage);
    static std::string FormatTitleTextAsLocked(GameBase::AchievementKey key);
    // The condition with the stage's goal (an all-completed row names its last goal).
    static std::string FormatConditionText(const GameData::AchievementInfo& row, GameBase::AchievementStage stage);
    static std::string FormatConditionTextAsLocked(const GameData::AchievementInfo& row);
};

}  // namespace GameFeature::Achievement
