/*
 * Translates the single linear mission index of old saves into the requester and sub-index form. A
 * table lookup does the work for both public conversions: one translates a single index into a
 * mission key, the other replays the order up to the last completed mission to get a count for
 * each requester. The two ends of the range are treated differently, as too large an index is
 * logged and answered with a marker while a negative one throws.
 */
#include "GameModels/MigrationUtils.h"

#include <string>

#include "Core/Exceptions.h"

namespace GameModels {

using GameBase::CatType;

const Core::DebugLogger MigrationUtils::Logger("MigrationUtils");

namespace {

// The position in the table is the old index, so entries must not be reordered: index 3 is the
// first Rock mission and index 6 the fourth Normal one.
struct OldMission {
    CatType Requester;
    std::uint8_t SubIndex;
};

// The linear mission order of saves before version 8. Within each requester the
// sub-indices rise with the old index.
constexpr OldMission OldOrder[MigrationUtils::OldMissionCount] = {
    {CatType::Normal, 0},    {CatType::Normal, 1},    {CatType::Normal, 2},    {CatType::Rock, 0},
    {CatType::Rock, 1},      {CatType::Nerd, 0},      {CatType::Normal, 3},    {CatType::Boss, 0},
    {CatType::Nerd, 1},      {CatType::Normal, 4},    {CatType::Rock, 2},      {CatType::Tropical, 0},
    {CatType::Boss, 1},      {CatType::Rock, 3},      {CatType::Nerd, 2},      {CatType::Unicorn, 0},
    {CatType::Tropical, 1},  {CatType::Nerd, 3},      {CatType::Boss, 2},      {CatType::Detective, 0},
    {CatType::Unicorn, 1},   {CatType::Boss, 3},      {CatType::Tropical, 2},  {CatType::Dino, 0},
    {CatType::Detective, 1}, {CatType::Tropical, 3},  {CatType::Unicorn, 2},   {CatType::Space, 0},
    {CatType::Dino, 1},      {CatType::Unicorn, 3},   {CatType::Detective, 2}, {CatType::Wizard, 0},
    {CatType::Space, 1},     {CatType::Detective, 3}, {CatType::Dino, 2},      {CatType::Wizard, 1},
    {CatType::Dino, 3},      {CatType::Space, 2},     {CatType::Wizard, 2},    {CatType::Space, 3},
    {CatType::Wizard, 3},
};

}  // namespace

std::pair<CatType, std::uint8_t> MigrationUtils::Internal_MigrateMissionIndexToMissionKey(int missionIndex) {
    if (missionIndex >= OldMissionCount) {
        Logger.Error("주어진 onProgress 값이 예상되는 범위를 벗어납니다: " + std::to_string(missionIndex));
        // The marker stands in for a requester, so callers that index by requester have to check
        // the range first.
        return {static_cast<CatType>(NoRequester), 0};
    }
    if (missionIndex < 0) throw Core::UnmatchedValueException(missionIndex);
    const OldMission& m = OldOrder[missionIndex];
    return {m.Requester, m.SubIndex};
}

GameBase::MissionKey MigrationUtils::MigrateMissionIndexToMissionKey(int missionIndex) {
    const auto [requester, subIndex] = Internal_MigrateMissionIndexToMissionKey(missionIndex);
    return GameBase::MissionKey(requester, static_cast<GameBase::MissionSubIndex>(subIndex));
}

std::array<std::uint8_t, 15> MigrationUtils::MigrateCompletedToCompleteCounts(int completedMissionIndex) {
    std::array<std::uint8_t, 15> counts{};
    // The bound is inclusive, as the argument is the last completed mission and not a count. With
    // -1 the loop does not run and all counts stay 0.
    for (int i = 0; i <= completedMissionIndex; ++i) {
        const auto [requester, subIndex] = Internal_MigrateMissionIndexToMissionKey(i);
        const auto r = static_cast<std::size_t>(requester);
        // Keeps a requester outside the fifteen slots from writing past the array.
        if (r >= counts.size()) throw Core::IndexOutOfRangeException();
        // Overwrites instead of adding, which works because each requester's sub-indices rise
        // through the table. An index of 6 leaves Normal at 4, Rock at 2 and Nerd at 1, seven
        // missions in all.
        counts[r] = static_cast<std::uint8_t>(subIndex + 1);
    }
    return counts;
}

}  // namespace GameModels
