/*
 * Keeps one completed-mission count per requester together with their running total, and answers
 * progress questions from the two. Completion is a comparison of a key's sub-index with its
 * requester's count, so no mission has a flag of its own. SetMissionCompleted moves the count and
 * the total together, because the tower level is computed from the total alone. The queries that
 * take a MissionOrderTable walk it in play order and test its keys against the counts.
 */
#include "GameModels/MissionResultRepo.h"

#include "Core/Exceptions.h"
#include "GameBase/CatType.h"

namespace GameModels {

MissionResultRepo::MissionResultRepo(std::span<const std::uint8_t> counts)
    : _completedMissionCounts(counts.begin(), counts.end()) {
    // Summed before the padding below, which adds only zeros and so leaves the total right.
    for (std::uint8_t count : counts) _totalCompletedMissionCount += count;
    if (_completedMissionCounts.size() < GameBase::CatTypeUtils::Count)
        _completedMissionCounts.resize(GameBase::CatTypeUtils::Count, 0);
}

MissionResultRepo MissionResultRepo::CreateInitialState() {
    const std::vector<std::uint8_t> zeros(GameBase::CatTypeUtils::Count, 0);
    return MissionResultRepo(zeros);
}

// Returns a reference into the vector so that SetMissionCompleted can write the count in place;
// whoever writes through it must adjust the total as well.
std::uint8_t& MissionResultRepo::CountOf(GameBase::CatType requester) {
    const auto index = static_cast<std::size_t>(requester);
    if (index >= _completedMissionCounts.size())
        throw Core::ArgumentOutOfRangeException("requester", static_cast<int>(index));
    return _completedMissionCounts[index];
}

std::uint8_t MissionResultRepo::CountOf(GameBase::CatType requester) const {
    return const_cast<MissionResultRepo&>(*this).CountOf(requester);
}

bool MissionResultRepo::IsCompleted(const GameBase::MissionKey& key) const {
    return static_cast<int>(key.SubIndex) < CountOf(key.Requester);
}

void MissionResultRepo::SetMissionCompleted(const GameBase::MissionKey& key) {
    std::uint8_t& count = CountOf(key.Requester);
    const int next = static_cast<int>(key.SubIndex) + 1;
    // The total takes the difference while count still holds the old value. With a count of 2,
    // completing sub-index 2 adds 1 and sub-index 4 adds 3; completing sub-index 1 again adds 0.
    _totalCompletedMissionCount += next - count;
    count = static_cast<std::uint8_t>(next);
}

bool MissionResultRepo::TryGetNextMissionToStart(const GameData::MissionOrderTable& table,
                                                 GameBase::MissionKey& key) const {
    for (const GameBase::MissionKey& candidate : table) {
        if (IsNotCompleted(candidate)) {
            key = candidate;
            return true;
        }
    }
    key = GameBase::MissionKey();
    return false;
}

GameBase::TowerLevel MissionResultRepo::GetEventualTowerLevelAfterCompleteMissionIndex(
    const GameData::MissionOrderTable& table, GameBase::MissionIndex index) const {
    // Starts at the present level and adds one for each open mission up to the position, so
    // finished ones are not counted twice. With 5 missions done, all among positions 0 to 7, index
    // 7 gives 6 + 3 = 9. A position past the table stops at its end.
    int level = _totalCompletedMissionCount + 1;
    const int last = static_cast<int>(index);
    for (int i = 0; i <= last && i < table.Count(); ++i)
        if (IsNotCompleted(table[i])) ++level;
    return static_cast<GameBase::TowerLevel>(static_cast<std::uint8_t>(level));
}

}  // namespace GameModels
