// The mission parts read from saves of versions 1 to 7, which kept missions as one
// linear index instead of keys.
#include "GameModels/MigrationUtils.h"
#include "GameModels/MissionProgressModel.h"
#include "GameModels/MissionResultRepo.h"

namespace GameModels {

MissionProgressModel::MissionProgressModel(const FlatBufGen::MissionProgressModelV1& stored)
    : MissionProgressModel(CreateInitialState()) {
    if (stored.IsInProgress()) SetInProgress(MigrationUtils::MigrateMissionIndexToMissionKey(stored.Completed() + 1));
}

MissionResultRepo MissionResultRepo::Migrate(const FlatBufGen::MissionProgressModelV1& stored) {
    const auto counts = MigrationUtils::MigrateCompletedToCompleteCounts(stored.Completed());
    return MissionResultRepo(std::span<const std::uint8_t>(counts.data(), counts.size()));
}

}  // namespace GameModels
