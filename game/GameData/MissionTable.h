#pragma once
// The 61 missions at their canonical keys: play position, requester, number among
// the requester's missions and the stories played on accepting and completing.
#include <cstdint>
#include <string>
#include <vector>

#include "GameBase/CatType.h"
#include "GameBase/MissionKey.h"
#include "GameData/InteriorBatchTable.h"
#include "GameData/RowIndex.h"

namespace GameData {

class InteriorInfo;

class MissionInfo {
public:
    GameBase::MissionIndex Index{};
    GameBase::CatType Requester = GameBase::CatType::Normal;
    GameBase::MissionSubIndex SubIndex = GameBase::MissionSubIndex::First;
    std::string AcceptScenarioId;
    std::string CompleteScenarioId;

    MissionInfo() = default;
    MissionInfo(GameBase::MissionIndex index, GameBase::CatType requester, GameBase::MissionSubIndex subIndex,
                std::string acceptScenarioId, std::string completeScenarioId)
        : Index(index), Requester(requester), SubIndex(subIndex), AcceptScenarioId(std::move(acceptScenarioId)),
          CompleteScenarioId(std::move(completeScenarioId)) {}

    GameBase::MissionKey Key() const { return {Requester, SubIndex}; }
    InteriorBatchKey RequiredInteriorBatch() const { return {Requester, static_cast<std::uint8_t>(SubIndex)}; }
    bool HasAcceptScenarioId() const { return !AcceptScenarioId.empty(); }
    std::string ToString() const { return Key().ToString(); }
};

class MissionTable {
public:
    // Row k holds canonical key k.
    std::vector<MissionInfo> _data;

    int Count() const { return static_cast<int>(_data.size()); }
    const MissionInfo& operator[](GameBase::MissionCanonicalKey key) const { return RowAt(_data, static_cast<std::int64_t>(key), "key"); }
    const MissionInfo& operator[](const GameBase::MissionKey& key) const {
        return RowAt(_data, static_cast<std::int64_t>(key.ToCanonicalKey()), "key");
    }
    // The first row with that play position; throws Core::KeyNotFoundException when none.
    const MissionInfo& Search(GameBase::MissionIndex missionIndex) const;
    // That cat's missions in sub-index order.
    std::vector<const MissionInfo*> Where(GameBase::CatType cat) const;

    GameBase::TowerLevel GetInteriorUnlockTowerLevelOnNormalPlay(const InteriorInfo& interiorInfo) const;
    GameBase::TowerLevel CorrespondingTowerLevelAfterCompleteOnNormalPlay(const GameBase::MissionKey& missionKey) const;

    // Tool operation: places the rows at their canonical keys.
    void ForceSet(const std::vector<MissionInfo>& rows);

    auto begin() const { return _data.begin(); }
    auto end() const { return _data.end(); }
};

class MissionOrderTable {
public:
    // Element i is the mission played at position i.
    std::vector<GameBase::MissionKey> _data;

    int Count() const { return static_cast<int>(_data.size()); }
    const GameBase::MissionKey& operator[](int index) const { return RowAt(_data, index, "index"); }
    const GameBase::MissionKey& operator[](GameBase::MissionIndex index) const {
        return RowAt(_data, static_cast<int>(index), "index");
    }
    bool TryGetNextMissionKey(GameBase::MissionIndex currentMissionIndex, GameBase::MissionKey& nextMissionKey) const;
    // Tool operation: places the rows' keys at their play positions.
    void ForceSet(const std::vector<MissionInfo>& rows);

    auto begin() const { return _data.begin(); }
    auto end() const { return _data.end(); }
};

}  // namespace GameData
