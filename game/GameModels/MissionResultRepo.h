#pragma once
// The completed missions: per requester cat, how many of its missions are done. A
// cat's missions are done in sub-index order, so mission (r, s) is completed exactly
// when s is below the count of r. The tower level is the total plus one.
#include <cstdint>
#include <span>
#include <vector>

#include "FlatBufGen/SaveStructs_generated.h"
#include "GameBase/MissionKey.h"
#include "GameData/MissionTable.h"
#include "flatbuffers/flatbuffers.h"

namespace GameModels {

class MissionResultRepo {
public:
    // Copies the counts, lengthened with zeros to one per cat type; the total is the
    // sum of the counts given.
    explicit MissionResultRepo(std::span<const std::uint8_t> counts);
    // Fifteen zeros.
    static MissionResultRepo CreateInitialState();
    // Versions 1 to 7: the counts of the old linear order up to the last completed
    // mission.
    static MissionResultRepo Migrate(const FlatBufGen::MissionProgressModelV1& stored);

    const std::vector<std::uint8_t>& ExposeData() const { return _completedMissionCounts; }
    // Every count, in cat order, trailing zeros included.
    std::vector<std::uint8_t> Flat() const { return _completedMissionCounts; }
    flatbuffers::Offset<flatbuffers::Vector<std::uint8_t>> Flat(flatbuffers::FlatBufferBuilder& builder) const {
        return builder.CreateVector(_completedMissionCounts);
    }

    int TotalCompletedMissionCount() const { return _totalCompletedMissionCount; }
    GameBase::TowerLevel TowerLevel() const {
        return static_cast<GameBase::TowerLevel>(static_cast<std::uint8_t>(_totalCompletedMissionCount + 1));
    }

    // A requester outside the counts throws ArgumentOutOfRange ("requester").
    bool IsCompleted(const GameBase::MissionKey& key) const;
    bool IsNotCompleted(const GameBase::MissionKey& key) const { return !IsCompleted(key); }
    bool IsCompletedTutorialMission() const { return _completedMissionCounts[0] != 0; }
    bool IsNotCompletedTutorialMission() const { return _completedMissionCounts[0] == 0; }
    // The requester's count becomes sub-index + 1, so every earlier mission of that
    // cat counts as completed too.
    void SetMissionCompleted(const GameBase::MissionKey& key);

    // The first mission of the play order that is not completed; false and key 0 when
    // every one is.
    bool TryGetNextMissionToStart(const GameData::MissionOrderTable& table, GameBase::MissionKey& key) const;
    // The tower level once every mission of the play order up to the given position is
    // completed; a negative position gives the present level.
    GameBase::TowerLevel GetEventualTowerLevelAfterCompleteMissionIndex(const GameData::MissionOrderTable& table,
                                                                        GameBase::MissionIndex index) const;

    // The same counts; the total follows from them.
    bool operator==(const MissionResultRepo& other) const {
        return _completedMissionCounts == other._completedMissionCounts;
    }

private:
    std::uint8_t& CountOf(GameBase::CatType requester);
    std::uint8_t CountOf(GameBase::CatType requester) const;

    std::vector<std::uint8_t> _completedMissionCounts;
    std::int32_t _totalCompletedMissionCount = 0;
};

}  // namespace GameModels
