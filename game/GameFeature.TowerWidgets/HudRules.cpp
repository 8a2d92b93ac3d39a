/*
 * Answers each HUD question from the user's record alone, keeping no state and changing nothing.
 * Most rules are an "or" over cats, interiors, missions and puzzle levels, so one sign of progress
 * is enough to open a widget. IsFirstStepsDone is the shared base of the tower level and interior
 * shop rules.
 */
#include "GameFeature.TowerWidgets/HudRules.h"

#include "GameModels/CatRepo.h"
#include "GameModels/MissionProgressModel.h"
#include "GameModels/MissionResultRepo.h"
#include "GameModels/NonogramProgressModel.h"
#include "GameModels/NonogramResultRepo.h"
#include "GameModels/UserData.h"
#include "GameModels/Wallet.h"

namespace GameFeature::TowerWidgets {

using GameBase::Nonogram::NonogramLevelIndex;

namespace {
// The first cat is the one of type Normal. TryGet has to come first in the test, since the pointer
// stays null when that cat is missing.
bool FirstCatOwnsInterior(const GameModels::UserData& u) {
    const GameModels::CatModel* first = nullptr;
    return u.CatRepo->TryGet(GameBase::CatType::Normal, first) && first->InteriorInven.Count() > 0;
}
}  // namespace

bool HudRules::IsFirstStepsDone(const GameModels::UserData& u) { return u.CatRepo->Count() > 1 || FirstCatOwnsInterior(u); }

bool HudRules::IsTowerLevelUnlocked(const GameModels::UserData& u) {
    return IsFirstStepsDone(u) || u.MissionResult->IsCompletedTutorialMission();
}

// Adds one way in to the tower level's rule: holding any gold.
bool HudRules::IsInteriorShopUnlocked(const GameModels::UserData& u) {
    return IsFirstStepsDone(u) || u.MissionResult->IsCompletedTutorialMission() || u.Wallet->Gold().Raw() > 0;
}

bool HudRules::IsAlbumUnlocked(const GameModels::UserData& u) {
    return u.CatRepo->Count() > 1 || u.MissionResult->IsCompletedTutorialMission();
}

bool HudRules::IsAlbumBadgeOn(const GameModels::UserData& u) {
    for (const GameModels::CatModel& cat : *u.CatRepo)
        if (cat.HasUndiscoveredThing()) return true;
    return false;
}

// A normal level of 12 passes at once, while at 11 the level itself must also have a completed
// result. Hard works the same way around 7.
bool HudRules::IsGalleryUnlocked(const GameModels::UserData& u) {
    const GameModels::NonogramProgressModel& p = *u.NonogramProgress;
    return static_cast<int>(p.NormalLevel) > 11 || static_cast<int>(p.HardLevel) > 7 ||
           u.NonogramNormalModeResultRepo->IsCompleted(static_cast<NonogramLevelIndex>(11)) ||
           u.NonogramHardModeResultRepo->IsCompleted(static_cast<NonogramLevelIndex>(7));
}

bool HudRules::IsNonogramUnlocked(const GameModels::UserData& u) {
    return u.MissionProgress->InProgress() || u.MissionResult->IsCompletedTutorialMission() ||
           static_cast<int>(u.NonogramProgress->NormalLevel) != 0;
}

// All three conditions must hold, so a second cat shows the widget whatever the missions say.
bool HudRules::IsQuestWidgetHidden(const GameModels::UserData& u) {
    return u.CatRepo->Count() <= 1 && !FirstCatOwnsInterior(u) && u.MissionResult->IsNotCompletedTutorialMission();
}

}  // namespace GameFeature::TowerWidgets
