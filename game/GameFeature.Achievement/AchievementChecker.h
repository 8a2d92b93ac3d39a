#pragma once
// The current value of an achievement's condition in the player record, and whether the
// goal of the achievement's current stage is reached.
#include <cstdint>
#include <memory>

#include "Framework/Command.h"
#include "GameBase/AchievementKey.h"
#include "GameData/AchievementTable.h"

namespace GameModels {
class UserData;
}

namespace GameFeature::Achievement {

class AchievementValueEvaluator {
public:
    // A condition type outside the table throws ArgumentOutOfRange ("conditionType").
    static int GetCurrentValueForCondition(GameData::AchievementConditionType conditionType, std::uint8_t argument,
                                           const GameModels::UserData& userData);
};

class AchievementChecker {
public:
    AchievementChecker(const GameData::AchievementTable& achievementTable, std::shared_ptr<GameModels::UserData> userData)
        : _achievementTable(&achievementTable), _userData(std::move(userData)) {}

    bool IsFulfilled(GameBase::AchievementKey key) const;
    // The same test for a command that just changed the record: an interior added to
    // another cat's room never fulfils a cat's own room achievement.
    bool IsFulfilledByCommand(GameBase::AchievementKey key, const Framework::Command& command) const;
    int GetCurrentValueForCondition(const GameData::AchievementInfo& info) const;
    int GetCurrentValueForCondition(GameData::AchievementConditionType type, std::uint8_t argument) const;

    const GameData::AchievementTable& Table() const { return *_achievementTable; }

private:
    const GameData::AchievementTable* _achievementTable;
    std::shared_ptr<GameModels::UserData> _userData;
};

}  // namespace GameFeature::Achievement
