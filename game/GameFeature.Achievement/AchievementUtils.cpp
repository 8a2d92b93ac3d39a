/*
 * Composes the title and condition lines for achievements from localized texts and the table row.
 * Each line has a normal form, which depends on the stage, and a locked form, which hides the
 * details. Conditions about a cat's box interior need different arguments from the rest, so both
 * condition methods branch on that type.
 */
#include "GameFeature.Achievement/AchievementUtils.h"

#include "Core/Exceptions.h"
#include "GameBase/CatType.h"
#include "GameData/Texts.h"
#include "Localization/Formatter.h"

namespace GameFeature::Achievement {

using GameBase::AchievementStage;
using GameData::AchievementConditionType;
using GameData::Texts;

// Stages count from zero but are shown from one, so Stage2 gives "(3)". A value outside the enum
// throws.
std::string AchievementUtils::FormatTitleText(GameBase::AchievementKey key, AchievementStage stage) {
    std::string title = Texts::GetAchievementTitle(key) + " ";
    switch (stage) {
        case AchievementStage::Stage0: return title + "(1)";
        case AchievementStage::Stage1: return title + "(2)";
        case AchievementStage::Stage2: return title + "(3)";
        case AchievementStage::Stage3: return title + "(4)";
        case AchievementStage::Stage4: return title + "(5)";
        case AchievementStage::AllCompleted: return title + Texts::Get(Localization::AchievementPopup::AllCompleted);
    }
    throw Core::ArgumentOutOfRangeException("stage", static_cast<int>(stage));
}

std::string AchievementUtils::FormatTitleTextAsLocked(GameBase::AchievementKey key) {
    return Texts::GetAchievementTitle(key) + " " + Texts::Get(Localization::AchievementPopup::Locked);
}

std::string AchievementUtils::FormatConditionText(const GameData::AchievementInfo& row, AchievementStage stage) {
    // AllCompleted is mapped to the last stage before the goal is looked up, so a finished
    // achievement keeps showing its final condition.
    if (stage == AchievementStage::AllCompleted) stage = row.GetLastStage();
    const int goal = row.GetGoalForStage(stage);
    // The last stage uses text variant 1, which takes just the cat's name. Earlier stages use
    // variant 0 with the goal first and the cat second.
    if (row.ConditionType == AchievementConditionType::BoxInteriorCount) {
        const std::string cat = Texts::GetCatName(static_cast<GameBase::CatType>(row.ConditionArgument));
        if (stage == row.GetLastStage()) {
            return Localization::Formatter::Format(Texts::GetAchievementConditionDesc(row.ConditionType, 1), cat);
        }
        return Localization::Formatter::Format(Texts::GetAchievementConditionDesc(row.ConditionType, 0), std::to_string(goal), cat);
    }
    return Localization::Formatter::Format(Texts::GetAchievementConditionDesc(row.ConditionType), std::to_string(goal));
}

// Fills variant 0 in the same argument order as above, with question marks for the count and the
// cat.
std::string AchievementUtils::FormatConditionTextAsLocked(const GameData::AchievementInfo& row) {
    if (row.ConditionType == AchievementConditionType::BoxInteriorCount) {
        return Localization::Formatter::Format(Texts::GetAchievementConditionDesc(row.ConditionType, 0), std::string("?"),
                                               std::string("???"));
    }
    return Localization::Formatter::Format(Texts::GetAchievementConditionDesc(row.ConditionType), std::string("?"));
}

}  // namespace GameFeature::Achievement
