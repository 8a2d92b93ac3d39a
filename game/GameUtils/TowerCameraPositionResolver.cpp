/*
 * Picks one world Y through a chain of early returns, so the order of the tests is the order of
 * priority. Missions come from the quest provider, the entrance mark from an optional function and
 * the cats from the user data; none of it is cached, so an answer reflects the state at the time
 * of the call. Floors are indexes from 0, which TowerLayoutCalculator turns into a world Y.
 */
#include "GameUtils/TowerCameraPositionResolver.h"

#include <algorithm>
#include <utility>

#include "GameBase/TowerLayoutCalculator.h"
#include "GameData/MissionTable.h"
#include "GameModels/CatRepo.h"
#include "GameModels/CatRepoUtils.h"
#include "GameModels/TotemState.h"
#include "GameModels/UserData.h"
#include "GameServices/QuestProvider.h"
#include "engine/DI/DiContainer.h"

namespace GameUtils {

using GameBase::TowerLayoutCalculator;

TowerCameraPositionResolver::TowerCameraPositionResolver(std::shared_ptr<GameModels::UserData> userData,
                                                         std::shared_ptr<GameServices::QuestProvider> questProvider,
                                                         std::function<bool()> isOtherlandNewMarkOn)
    : _userData(std::move(userData)),
      _questProvider(std::move(questProvider)),
      _isOtherlandNewMarkOn(std::move(isOtherlandNewMarkOn)) {}

TowerCameraPositionResolver::TowerCameraPositionResolver(Engine::InjectContext& context)
    : _userData(context.Resolve<GameModels::UserData>()), _questProvider(context.Resolve<GameServices::QuestProvider>()) {
    // The function is copied out, so the query object itself need not be kept.
    if (auto query = context.TryResolve<OtherlandEntranceNewMarkQuery>()) _isOtherlandNewMarkOn = query->IsOn;
}

float TowerCameraPositionResolver::ResolveY() {
    const GameData::MissionInfo* mission = nullptr;
    bool isPending = false;
    const bool hasMission = _questProvider->TryGetCurrentMissionInfo(mission, isPending) && mission;
    // The fulfilled test is asked only when a mission exists and is not pending. An unfulfilled
    // mission falls through, which lets the entrance mark go before it.
    if (hasMission && (isPending || _questProvider->IsFulfilledInProgressMission())) return GetTowerY(mission->Requester);
    if (_isOtherlandNewMarkOn && _isOtherlandNewMarkOn()) return OtherlandEntranceY;
    if (hasMission) return GetTowerY(mission->Requester);
    const int cats = _userData->CatRepo->Count();
    GameBase::CatType next{};
    // With 3 cats the floors taken are 0 to 2, so index 3 is the free one above them.
    if (_questProvider->TryGetNextCatToUnlock(next)) return TowerLayoutCalculator::CalculateBoxWorldY(cats);
    if (_userData->TotemState->CatInProgress.HasValue()) return GetTowerY(_userData->TotemState->CatInProgress.Value());
    return TopFloorY();
}

float TowerCameraPositionResolver::GetTowerY(GameBase::CatType cat) const {
    const int floor = GameModels::CatRepoUtils::GetFloor(*_userData->CatRepo, cat);
    // A negative floor means that the cat was not found.
    if (floor < 0) {
        Logger.Error("타워에 없는 고양이입니다: " + GameBase::CatTypeUtils::ToStringFast(cat));
        return TopFloorY();
    }
    return TowerLayoutCalculator::CalculateBoxWorldY(floor);
}

float TowerCameraPositionResolver::TopFloorY() const {
    // 5 cats give floor 4; an empty tower gives floor 0 instead of -1.
    return TowerLayoutCalculator::CalculateBoxWorldY(std::max(0, _userData->CatRepo->Count() - 1));
}

}  // namespace GameUtils
