#pragma once
// What the player should do next, read from the record and the tables: the mission in
// progress with the interiors it requires, else the next mission waiting to be
// accepted (only once its requester has moved in), else the next cat to move in and the
// tower level that brings it. A read-only view with a small cache that is rebuilt only
// when the record's completed-mission count, in-progress state or cat count changes;
// the answers that depend on the rooms or the wallet read them at each call.
#include <memory>
#include <optional>

#include "GameBase/Gold.h"
#include "GameBase/InteriorBitField.h"
#include "GameBase/MissionKey.h"
#include "GameBase/MissionProgressSummary.h"
#include "GameBase/QuestKey.h"
#include "GameData/TableContainer.h"
#include "GameModels/UserData.h"

namespace GameServices {

class QuestProvider {
public:
    // The tables are kept by reference: they live as long as the process.
    QuestProvider(const GameData::TableContainer& tables, std::shared_ptr<GameModels::UserData> userData);

    const GameData::MissionInfo& GetMissionInfo(GameBase::MissionKey key) const { return (*_missionTable)[key]; }
    bool IsInProgress(GameBase::CatType cat) const { return _missionProgressModel->IsInProgress(cat); }

    // The pending mission (isPending true), else the one in progress; false and null
    // when there is neither.
    bool TryGetCurrentMissionInfo(const GameData::MissionInfo*& info, bool& isPending);
    bool TryGetPendingMissionInfo(const GameData::MissionInfo*& info);
    bool TryGetInProgressMissionInfo(const GameData::MissionInfo*& info);
    const GameData::MissionInfo* ForceGetInProgressMissionInfo();

    // Empty while no mission is in progress.
    GameBase::InteriorBitField GetInProgressMissionRequirement();
    // Only while a mission is in progress: the requester's room owns every required
    // interior / how many of them it owns. Without one they throw
    // Core::InvalidOperationException.
    bool IsFulfilledInProgressMission();
    GameBase::MissionProgressSummary SummarizeInProgressMissionProgress();
    // Some required interior is still missing and the wallet affords the cheapest one.
    bool CanMakeAnyProgressForInProgressMission();
    bool IsRequiredByInProgressMission(GameBase::InteriorKey key);

    // False with zeros once every cat is owned.
    bool TryGetNextCatToUnlock(GameBase::CatType& cat, GameBase::TowerLevel& towerLevel, std::optional<GameBase::Gold>& price);
    bool TryGetNextCatToUnlock(GameBase::CatType& cat, GameBase::TowerLevel& towerLevel);
    bool TryGetNextCatToUnlock(GameBase::CatType& cat);

    // The mission in progress; else a pending mission without an accept story; else the
    // next cat. A pending mission with an accept story gives false with its row.
    bool TryResolveQuestKey(GameBase::QuestKey& key, const GameData::MissionInfo*& info);

    GameBase::TowerLevel GetEventualTowerLevelAfterCompleteMissionKey(GameBase::MissionKey key) const;

    // How many times the cache was rebuilt (tests).
    int RefreshCount() const { return _refreshCount; }

private:
    struct NextCat {
        GameBase::CatType Cat;
        GameBase::TowerLevel TowerLevel;
        std::optional<GameBase::Gold> Price;
    };

    void Refresh();
    const GameModels::CatModel& Requester() const;

    const GameData::MissionTable* _missionTable;
    const GameData::MissionOrderTable* _missionOrderTable;
    const GameData::InteriorBatchTable* _missionRequirementTable;
    const GameData::TowerFloorTable* _towerFloorTable;
    const GameData::InteriorTable* _interiorTable;

    std::shared_ptr<GameModels::UserData> _userData;
    std::shared_ptr<GameModels::MissionProgressModel> _missionProgressModel;
    std::shared_ptr<GameModels::MissionResultRepo> _missionResult;
    std::shared_ptr<GameModels::CatRepo> _catRepo;
    std::shared_ptr<GameModels::Wallet> _wallet;

    int _lastTotalCompletedMissionCount = -1;
    bool _lastInProgress = false;
    int _lastCatCount = -1;
    const GameData::MissionInfo* _pendingMissionInfo = nullptr;
    const GameData::MissionInfo* _inProgressMissionInfo = nullptr;
    GameBase::InteriorBitField _inProgressMissionRequirement;
    std::optional<NextCat> _nextCatTypeToUnlock;
    int _refreshCount = 0;
};

}  // namespace GameServices
