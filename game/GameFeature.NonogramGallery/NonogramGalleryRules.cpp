/*
 * Works out the gallery's decisions from user data and plain numbers, holding no state of its own.
 * ActionFor goes through ToLevelKey to reach the results and progress of a level, while the
 * theme's star text and badge go by the theme's index. The reward transaction uses the same badge
 * id and is the one place here that changes user data, through commands given to the transactor.
 */
#include "GameFeature.NonogramGallery/NonogramGalleryRules.h"

#include <algorithm>
#include <cmath>

#include "Framework/ITransactor.h"
#include "GameBase/Config.h"
#include "GameBase/Nonogram/NonogramThemeCollection.h"
#include "GameModels/UserData.h"
#include "GameServices/Commands.h"

namespace GameFeature::NonogramGallery {

using namespace GameBase::Nonogram;

NonogramLevelKey NonogramGalleryRules::ToLevelKey(NonogramThemeKey theme, int level) {
    const NonogramDifficulty difficulty = NonogramThemeKeyUtils::Difficulty(theme);
    const NonogramThemeIndex index = NonogramThemeCollection::ToIndex(theme);
    // Callers count levels from 1 and the index counts from 0, so level 1 of a theme becomes theme
    // level index 0.
    return {difficulty, NonogramLevelIndexUtils::Create(index, NonogramThemeLevelUtils::FromIndex(level - 1), difficulty)};
}

LevelActionType NonogramGalleryRules::ActionFor(const GameModels::UserData& userData, NonogramThemeKey theme, int level,
                                                bool hasSnapshot) {
    // The order decides: a snapshot wins even over a cleared level, and a cleared level replays
    // whatever the progress says.
    if (hasSnapshot) return LevelActionType::Continue;
    const NonogramLevelKey key = ToLevelKey(theme, level);
    if (userData.NonogramResult().IsCompleted(key)) return LevelActionType::Replay;
    const int progress = static_cast<int>((*userData.NonogramProgress)[key.Difficulty]);
    const int index = static_cast<int>(key.LevelIndex);
    const bool hardFirst = key.Difficulty == NonogramDifficulty::Hard && index == 0;
    // Progress is compared with the level's index inside its own difficulty: progress 5 opens
    // indices 0 to 5 and locks 6. Hard index 0 stays locked at any progress, and only the two
    // earlier returns can open it.
    if (progress >= index && !hardFirst) return LevelActionType::Play;
    return LevelActionType::Locked;
}

int NonogramGalleryRules::SnapIndex(float contentX, float pitch, int levelCount) {
    // nearbyint rounds in the default mode: to nearest, halves to the even neighbour.
    const int nearest = static_cast<int>(std::nearbyint(-contentX / pitch));
    // With a pitch of 676, x = -1000 gives 1.48 and so 1, x = -1100 gives 1.63 and so 2, and a
    // positive x from pulling past the start is held at 0. The inner max keeps the upper bound at
    // 0 for an empty theme, as clamp needs bounds in order.
    return std::clamp(nearest, 0, std::max(0, levelCount - 1));
}

std::string NonogramGalleryRules::LobbyProgressText(const GameModels::UserData& userData) {
    return std::to_string(userData.NonogramResult().CountTotalStars()) + " / " +
           std::to_string(NonogramThemeCollection::TotalStarCount);
}

std::string NonogramGalleryRules::ThemeProgressText(const GameModels::UserData& userData, NonogramThemeKey theme) {
    const NonogramDifficulty difficulty = NonogramThemeKeyUtils::Difficulty(theme);
    const int stars = userData.GetNonogramResultRepo(difficulty).CountThemeStars(NonogramThemeCollection::ToIndex(theme));
    return std::to_string(stars) + " / " + (NonogramDifficultyUtils::IsNormal(difficulty) ? "36" : "24");
}

GotoButtonMode NonogramGalleryRules::GotoMode(bool contentTweening, float contentY, int snapItemIndex) {
    if (contentTweening) return GotoButtonMode::Inactive;
    // The position is tested before the item, so Top wins once the list is past the threshold. At
    // exactly 1690 the item decides: 5 gives Inactive, 6 gives Bottom.
    if (contentY > GotoTopThreshold) return GotoButtonMode::Top;
    return snapItemIndex < GotoBottomMinThemePosition ? GotoButtonMode::Inactive : GotoButtonMode::Bottom;
}

GameModels::NotiBadgeId NonogramGalleryRules::ThemeDoneBadge(NonogramThemeKey theme) {
    return GameModels::NotiBadgeIdFactory::CreateNonogramThemeDone(NonogramThemeKeyUtils::Difficulty(theme),
                                                                    NonogramThemeCollection::ToIndex(theme));
}

bool NonogramThemeRewardTransaction::Execute(Framework::ITransactor& transactor, const GameModels::UserData& userData,
                                             NonogramThemeKey theme) {
    const GameModels::NotiBadgeId badge = NonogramGalleryRules::ThemeDoneBadge(theme);
    // Tested before Begin, so a theme with nothing to pay opens no transaction.
    if (!userData.NotiBadgeRegistry->IsMarked(badge)) return false;
    if (!transactor.Begin(Framework::TransactionType::NonogramThemeReward)) return false;
    transactor.AddCommand(GameServices::GoldPlusCommand(GameBase::Config::NonogramThemeComplete_Reward));
    transactor.AddCommand(GameServices::NotiBadgeUnmarkCommand(badge));
    transactor.End();
    return true;
}

}  // namespace GameFeature::NonogramGallery
