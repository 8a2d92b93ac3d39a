/*
 * Reads the player's progress for an achievement and compares it with the goal of the stage the
 * player is on. The condition comes from the achievement table, the stage from the player record,
 * and AchievementValueEvaluator turns the condition into a number. Nothing is cached or changed,
 * so the answer reflects the record at the moment of the call, and a command has to be applied
 * before it is tested here.
 */
#include "GameFeature.Achievement/AchievementChecker.h"

#include "Core/Exceptions.h"
#include "GameModels/UserData.h"
#include "GameServices/Commands.h"

namespace GameFeature::Achievement {

using GameData::AchievementConditionType;

// Only BoxInteriorCount uses the argument, as the number of the cat whose interiors are counted;
// the other conditions ignore it.
int AchievementValueEvaluator::GetCurrentValueForCondition(AchievementConditionType conditionType, std::uint8_t argument,
                                                           const GameModels::UserData& userData) {
    switch (conditionType) {
        case AchievementConditionType::CatCount: return userData.CatRepo->Count();
        case AchievementConditionType::InteriorCount: return userData.CatRepo->CalculateAllInteriorCount();
        case AchievementConditionType::MissionCompleteCount: return userData.MissionResult->TotalCompletedMissionCount();
        case AchievementConditionType::NonogramNormalLevelCompleteCount:
            return userData.NonogramNormalModeResultRepo->CountCompletedLevel();
        case AchievementConditionType::NonogramThemeCompleteCount: return userData.NonogramResult().CountCompletedTheme();
        case AchievementConditionType::BoxInteriorCount: {
            const GameModels::CatModel* cat = nullptr;
            // A cat missing from the repository counts as 0 interiors, not as an error, and the
            // pointer is read only after a successful lookup.
            if (!userData.CatRepo->TryGet(static_cast<GameBase::CatType>(argument), cat)) return 0;
            return cat->InteriorInven.Count();
        }
        case AchievementConditionType::GoldEarn: return static_cast<int>(userData.Statistics->GoldEarn.Raw());
        case AchievementConditionType::ConsecutivePlayDays: return userData.Statistics->ConsecutivePlayDays;
        case AchievementConditionType::NonogramHardLevelCompleteCount:
            return userData.NonogramHardModeResultRepo->CountCompletedLevel();
        case AchievementConditionType::NonogramSkinCount: return userData.NonogramSkinInven->Count();
        case AchievementConditionType::TowerSkinCount: return userData.TowerSkinInven->Count();
    }
    // The switch has no default, so a value without a case arrives here.
    throw Core::ArgumentOutOfRangeException("conditionType", static_cast<int>(conditionType));
}

bool AchievementChecker::IsFulfilled(GameBase::AchievementKey key) const {
    const GameData::AchievementInfo& info = (*_achievementTable)[key];
    const GameBase::AchievementStage stage = _userData->AchievementRepo->GetStage(key);
    // Has to come before the goal lookup: once all stages are completed, no stage is left to
    // reach.
    if (GameBase::AchievementKeyUtils::IsAllCompleted(stage)) return false;
    // Progress may pass the goal in one step, so a value of 12 against a goal of 10 also counts.
    return GetCurrentValueForCondition(info) >= info.GetGoalForStage(stage);
}

bool AchievementChecker::IsFulfilledByCommand(GameBase::AchievementKey key, const Framework::Command& command) const {
    const GameData::AchievementInfo& info = (*_achievementTable)[key];
    if (info.ConditionType == AchievementConditionType::BoxInteriorCount) {
        // Reads the command as an interior add, so for this condition the caller has to pass a
        // command of that kind.
        const GameServices::InteriorAddCommand add(command);
        // ConditionArgument holds the cat number: an achievement for cat 5 ignores an interior
        // added for cat 3 even if its own goal is already reached.
        if (static_cast<std::uint8_t>(add.InteriorKey.CatType()) != info.ConditionArgument) return false;
    }
    return IsFulfilled(key);
}

int AchievementChecker::GetCurrentValueForCondition(const GameData::AchievementInfo& info) const {
    return GetCurrentValueForCondition(info.ConditionType, info.ConditionArgument);
}

int AchievementChecker::GetCurrentValueForCondition(AchievementConditionType type, std::uint8_t argument) const {
    return AchievementValueEvaluator::GetCurrentValueForCondition(type, argument, *_userData);
}

}  // namespace GameFeature::Achievement
