/*
 * Answers quest questions from a snapshot that Refresh derives from the record and the tables. The
 * public queries that use the snapshot call Refresh first, so it is rebuilt on demand and no
 * change notification is needed. At most one of the pending and in-progress rows is set at a time;
 * both point into the mission table and are not owned here. Room contents and wallet stay outside
 * the snapshot, because a purchase changes neither count nor the in-progress state that trigger a
 * rebuild.
 */
#include "GameServices/QuestProvider.h"

#include "Core/Exceptions.h"
#include "GameModels/CatRepoUtils.h"

namespace GameServices {

// The models are taken from _userData, not from the moved-out parameter. This works because
// _userData is declared before them in the class, and members are initialised in declaration
// order.
QuestProvider::QuestProvider(const GameData::TableContainer& tables, std::shared_ptr<GameModels::UserData> userData)
    : _missionTable(&tables.Mission),
      _missionOrderTable(&tables.MissionOrder),
      _missionRequirementTable(&tables.MissionRequirement),
      _towerFloorTable(&tables.TowerFloor),
      _interiorTable(&tables.Interior),
      _userData(std::move(userData)),
      _missionProgressModel(_userData->MissionProgress),
      _missionResult(_userData->MissionResult),
      _catRepo(_userData->CatRepo),
      _wallet(_userData->Wallet) {}

// Compares three cheap values with those of the last rebuild and returns early when all match. The
// counts start at -1, which no real count equals, so the first call rebuilds.
void QuestProvider::Refresh() {
    const int completed = _missionResult->TotalCompletedMissionCount();
    const bool inProgress = _missionProgressModel->InProgress();
    const int catCount = _catRepo->Count();
    if (completed == _lastTotalCompletedMissionCount && inProgress == _lastInProgress && catCount == _lastCatCount) return;

    ++_refreshCount;
    _lastTotalCompletedMissionCount = completed;
    _lastInProgress = inProgress;
    _lastCatCount = catCount;
    // Everything derived is cleared before the branches below, since each of them fills only part
    // of it. Without this, a mission that has just ended would still be reported as in progress.
    _pendingMissionInfo = nullptr;
    _inProgressMissionInfo = nullptr;
    _inProgressMissionRequirement = GameBase::InteriorBitField();
    _nextCatTypeToUnlock.reset();

    if (inProgress) {
        const GameData::MissionInfo& row = (*_missionTable)[_missionProgressModel->ForceGetMissionKey()];
        _inProgressMissionInfo = &row;
        _inProgressMissionRequirement = (*_missionRequirementTable)[row.RequiredInteriorBatch()];
    } else {
        // The requester test runs only after the lookup has filled next. If that cat has not moved
        // in, both mission pointers stay null and TryResolveQuestKey falls through to the next
        // cat.
        GameBase::MissionKey next;
        if (_missionResult->TryGetNextMissionToStart(*_missionOrderTable, next) && _catRepo->Has(next.Requester))
            _pendingMissionInfo = &(*_missionTable)[next];
    }

    GameBase::CatType cat{};
    GameBase::TowerLevel level{};
    std::optional<GameBase::Gold> price;
    if (GameModels::CatRepoUtils::TryGetNextCatToUnlock(*_catRepo, *_towerFloorTable, cat, level, price)) {
        // The level found for the cat is turned into a mission index, and the order table then
        // gives the tower level after that mission. That second level is the one stored, not the
        // local level.
        const GameBase::MissionIndex index =
            GameBase::MissionIndexUtils::GetMissionIndexToCompleteToReachTowerLevelOnNormalPlay(level);
        _nextCatTypeToUnlock =
            NextCat{cat, _missionResult->GetEventualTowerLevelAfterCompleteMissionIndex(*_missionOrderTable, index), price};
    }
}

// Does not refresh, so callers do that first. The throw here is what gives the fulfilment and
// summary queries their exception when no mission is in progress.
const GameModels::CatModel& QuestProvider::Requester() const {
    if (!_inProgressMissionInfo) throw Core::InvalidOperationException("no mission is in progress");
    return (*_catRepo)[_inProgressMissionInfo->Requester];
}

// When this returns false, info is null and isPending is false, so both outputs are set on every
// path.
bool QuestProvider::TryGetCurrentMissionInfo(const GameData::MissionInfo*& info, bool& isPending) {
    Refresh();
    if (_pendingMissionInfo) {
        info = _pendingMissionInfo;
        isPending = true;
        return true;
    }
    info = _inProgressMissionInfo;
    isPending = false;
    return info != nullptr;
}

bool QuestProvider::TryGetPendingMissionInfo(const GameData::MissionInfo*& info) {
    Refresh();
    info = _pendingMissionInfo;
    return info != nullptr;
}

bool QuestProvider::TryGetInProgressMissionInfo(const GameData::MissionInfo*& info) {
    Refresh();
    info = _inProgressMissionInfo;
    return info != nullptr;
}

const GameData::MissionInfo* QuestProvider::ForceGetInProgressMissionInfo() {
    Refresh();
    return _inProgressMissionInfo;
}

GameBase::InteriorBitField QuestProvider::GetInProgressMissionRequirement() {
    Refresh();
    return _inProgressMissionRequirement;
}

// The requirement comes from the snapshot but ownership is read from the room now, so a newly
// bought interior counts at once.
bool QuestProvider::IsFulfilledInProgressMission() {
    Refresh();
    return Requester().InteriorInven.Owns(_inProgressMissionRequirement);
}

// The first number is the required interiors owned, the second all that are required: 3 owned out
// of 5 gives {3, 5}.
GameBase::MissionProgressSummary QuestProvider::SummarizeInProgressMissionProgress() {
    Refresh();
    return {Requester().InteriorInven.CountOwning(_inProgressMissionRequirement), _inProgressMissionRequirement.Count()};
}

bool QuestProvider::CanMakeAnyProgressForInProgressMission() {
    Refresh();
    // Returning here keeps Requester from throwing, and the empty check below keeps the price
    // lookup from being asked for the lowest of nothing. With missing interiors at 300 and 500,
    // the wallet is tested against 300.
    if (!_inProgressMissionInfo) return false;
    const GameBase::InteriorBitField missing = Requester().InteriorInven.FilterOutOwned(_inProgressMissionRequirement);
    if (missing.Count() == 0) return false;
    return _wallet->Affordable(_interiorTable->GetLowestPrice(missing));
}

bool QuestProvider::IsRequiredByInProgressMission(GameBase::InteriorKey key) {
    Refresh();
    if (!_inProgressMissionInfo) return false;
    // The cat type must match as well, because the bit index alone does not say whose interior it
    // is: index 3 of another cat would hit the same bit.
    return key.CatType() == _inProgressMissionRequirement.CatType && _inProgressMissionRequirement[key.Index()];
}

bool QuestProvider::TryGetNextCatToUnlock(GameBase::CatType& cat, GameBase::TowerLevel& towerLevel,
                                          std::optional<GameBase::Gold>& price) {
    Refresh();
    if (!_nextCatTypeToUnlock) {
        cat = GameBase::CatType{};
        towerLevel = GameBase::TowerLevel{};
        price.reset();
        return false;
    }
    cat = _nextCatTypeToUnlock->Cat;
    towerLevel = _nextCatTypeToUnlock->TowerLevel;
    price = _nextCatTypeToUnlock->Price;
    return true;
}

bool QuestProvider::TryGetNextCatToUnlock(GameBase::CatType& cat, GameBase::TowerLevel& towerLevel) {
    std::optional<GameBase::Gold> price;
    return TryGetNextCatToUnlock(cat, towerLevel, price);
}

bool QuestProvider::TryGetNextCatToUnlock(GameBase::CatType& cat) {
    GameBase::TowerLevel level{};
    return TryGetNextCatToUnlock(cat, level);
}

// A true result does not promise a row: for a new cat, info stays null. In the false result for an
// accept story, info is set while key keeps its default value.
bool QuestProvider::TryResolveQuestKey(GameBase::QuestKey& key, const GameData::MissionInfo*& info) {
    Refresh();
    key = GameBase::QuestKey();
    info = nullptr;
    if (_inProgressMissionInfo) {
        key = GameBase::QuestKey::CreateMission(_inProgressMissionInfo->Key());
        info = _inProgressMissionInfo;
        return true;
    }
    if (_pendingMissionInfo) {
        info = _pendingMissionInfo;
        if (_pendingMissionInfo->HasAcceptScenarioId()) return false;
        key = GameBase::QuestKey::CreateMissionAccept(_pendingMissionInfo->Key());
        return true;
    }
    if (_nextCatTypeToUnlock) {
        key = GameBase::QuestKey::CreateNewCat(_nextCatTypeToUnlock->Cat);
        return true;
    }
    return false;
}

// Works for a key that is neither pending nor in progress, as it reads the tables and the mission
// result directly and needs no refresh.
GameBase::TowerLevel QuestProvider::GetEventualTowerLevelAfterCompleteMissionKey(GameBase::MissionKey key) const {
    return _missionResult->GetEventualTowerLevelAfterCompleteMissionIndex(*_missionOrderTable, GetMissionInfo(key).Index);
}

}  // namespace GameServices
