/*
 * Finds missions by play position or by cat, works out the tower level at which furniture unlocks,
 * and rebuilds the two mission tables from loose rows. The unlock level is reached in steps: from
 * the furniture to its mission key, from the key to that mission's play position, and from there
 * to a level.
 */
#include "GameData/MissionTable.h"

#include "Core/Exceptions.h"
#include "GameData/InteriorTable.h"

namespace GameData {

using namespace GameBase;

const MissionInfo& MissionTable::Search(MissionIndex missionIndex) const {
    for (const auto& row : _data)
        if (row.Index == missionIndex) return row;
    throw Core::KeyNotFoundException(MissionIndexUtils::ToStringFast(missionIndex));
}

std::vector<const MissionInfo*> MissionTable::Where(CatType cat) const {
    std::vector<const MissionInfo*> rows;
    // A cat's missions take consecutive canonical keys: first 10 and count 4 read rows 10 to 13.
    // The rows are indexed directly, so the table must already reach that far.
    const int first = static_cast<int>(MissionKey(cat, MissionSubIndex::First).ToCanonicalKey());
    const int count = MissionSubIndexUtils::GetMissionCount(cat);
    rows.reserve(static_cast<std::size_t>(count));
    for (int k = first; k < first + count; ++k) rows.push_back(&_data[static_cast<std::size_t>(k)]);
    return rows;
}

TowerLevel MissionTable::GetInteriorUnlockTowerLevelOnNormalPlay(const InteriorInfo& interiorInfo) const {
    MissionKey key;
    // Furniture without an unlock mission counts as available from level 1.
    if (!interiorInfo.TryGetMissionKeyToCompleteForUnlock(key)) return static_cast<TowerLevel>(1);
    return CorrespondingTowerLevelAfterCompleteOnNormalPlay(key);
}

TowerLevel MissionTable::CorrespondingTowerLevelAfterCompleteOnNormalPlay(const MissionKey& missionKey) const {
    return MissionIndexUtils::GetTowerLevelAfterCompleteMissionOnNormalPlay((*this)[missionKey].Index);
}

void MissionTable::ForceSet(const std::vector<MissionInfo>& rows) {
    std::size_t size = 0;
    for (const auto& r : rows) size = std::max(size, static_cast<std::size_t>(r.Key().ToCanonicalKey()) + 1);
    // Keys 0 and 2 give size 3, with a default row left at 1. Of two rows with the same key, the
    // later one stays.
    _data.assign(size, MissionInfo{});
    for (const auto& r : rows) _data[static_cast<std::size_t>(r.Key().ToCanonicalKey())] = r;
}

bool MissionOrderTable::TryGetNextMissionKey(MissionIndex currentMissionIndex, MissionKey& nextMissionKey) const {
    const int next = static_cast<int>(currentMissionIndex) + 1;
    if (next < Count()) {
        nextMissionKey = _data[static_cast<std::size_t>(next)];
        return true;
    }
    nextMissionKey = MissionKey{};
    return false;
}

void MissionOrderTable::ForceSet(const std::vector<MissionInfo>& rows) {
    std::size_t size = 0;
    // A row with a negative play position has no place in the order, so both passes leave it out.
    for (const auto& r : rows)
        if (static_cast<int>(r.Index) >= 0) size = std::max(size, static_cast<std::size_t>(static_cast<int>(r.Index)) + 1);
    _data.assign(size, MissionKey{});
    for (const auto& r : rows)
        if (static_cast<int>(r.Index) >= 0) _data[static_cast<std::size_t>(static_cast<int>(r.Index))] = r.Key();
}

}  // namespace GameData
