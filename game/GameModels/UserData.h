#pragma once
// The whole persistent state of one player: one object owning one instance of every
// part of the record. The parts are shared objects that are never replaced, so a
// service handed a part keeps seeing the live state. The record is written as one
// version-10 save buffer (Flat) and read from a buffer of any version 1 to 10
// (Create), which is then repaired (UserDataFixer).
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "Core/DebugLogger.h"
#include "Core/Second.h"
#include "Core/StandardTime.h"
#include "FlatBufGen/SaveSchema.h"
#include "GameBase/MissionKey.h"
#include "GameBase/Nonogram/NonogramDifficulty.h"
#include "GameModels/AchievementRepo.h"
#include "GameModels/CatRepo.h"
#include "GameModels/ChoreScheduleModel.h"
#include "GameModels/FlagList.h"
#include "GameModels/InteriorUnlockRegistry.h"
#include "GameModels/MissionProgressModel.h"
#include "GameModels/MissionResultRepo.h"
#include "GameModels/NonogramProgressModel.h"
#include "GameModels/NonogramResultRepo.h"
#include "GameModels/NonogramSkinInven.h"
#include "GameModels/NotiBadgeRegistry.h"
#include "GameModels/PencilState.h"
#include "GameModels/Statistics.h"
#include "GameModels/TotemState.h"
#include "GameModels/TowerSkinInven.h"
#include "GameModels/Wallet.h"

namespace GameModels {

class UserData {
public:
    static const Core::DebugLogger Logger;
    // The version byte that Flat writes.
    static constexpr int CurrentSchemaVersion = 10;

    // Stores every argument and takes StartUpTime from the engine's unscaled clock.
    UserData(std::uint32_t saveId, Core::StandardTime saveTimestamp, Core::Second playTimeOnStartup,
             std::shared_ptr<GameModels::Wallet> wallet, std::shared_ptr<GameModels::PencilState> pencilState,
             std::shared_ptr<GameModels::CatRepo> catRepo,
             std::shared_ptr<MissionProgressModel> missionProgress, std::shared_ptr<MissionResultRepo> missionResult,
             std::shared_ptr<ChoreScheduleModel> choreSchedule,
             std::shared_ptr<NonogramProgressModel> nonogramProgress,
             std::shared_ptr<NonogramResultRepo> nonogramNormalModeResultRepo,
             std::shared_ptr<NonogramResultRepo> nonogramHardModeResultRepo,
             std::shared_ptr<GameModels::TowerSkinInven> towerSkinInven,
             std::shared_ptr<GameModels::NonogramSkinInven> nonogramSkinInven,
             std::shared_ptr<GameModels::AchievementRepo> achievementRepo,
             std::shared_ptr<GameModels::TotemState> totemState,
             std::shared_ptr<GameModels::NotiBadgeRegistry> notiBadgeRegistry,
             std::shared_ptr<GameModels::InteriorUnlockRegistry> interiorUnlockRegistry,
             std::shared_ptr<GameModels::Statistics> statistics, std::shared_ptr<GameModels::FlagList> flagList,
             std::vector<FlatBufGen::ReservedRecord> reservedRecords);

    // A new player at the given moment: 0 gold, 10 hint items, 15 pencils, the Normal
    // cat, the default and premium skins of both kinds, the tutorial flag.
    static std::shared_ptr<UserData> CreateNewbie(Core::StandardTime time);

    // A new, repaired record from a save buffer of any version 1 to 10. An empty
    // buffer, another version byte, a damaged buffer, a missing struct or a stored value
    // out of range throws UserDataFormatException; the bytes are not changed.
    static std::shared_ptr<UserData> Create(std::span<const std::uint8_t> bytes);
    // The readers of each version, without the repair pass.
    static std::shared_ptr<UserData> CreateV1(std::span<const std::uint8_t> bytes);
    static std::shared_ptr<UserData> CreateV2(std::span<const std::uint8_t> bytes);
    static std::shared_ptr<UserData> CreateV3(std::span<const std::uint8_t> bytes);
    static std::shared_ptr<UserData> CreateV4(std::span<const std::uint8_t> bytes);
    static std::shared_ptr<UserData> CreateV5(std::span<const std::uint8_t> bytes);
    static std::shared_ptr<UserData> CreateV6(std::span<const std::uint8_t> bytes);
    static std::shared_ptr<UserData> CreateV7(std::span<const std::uint8_t> bytes);
    static std::shared_ptr<UserData> CreateV8(std::span<const std::uint8_t> bytes);
    static std::shared_ptr<UserData> CreateV9(std::span<const std::uint8_t> bytes);
    static std::shared_ptr<UserData> CreateV10(std::span<const std::uint8_t> bytes);

    // The last byte; an empty buffer throws UserDataFormatException.
    static int GetSchemaVersion(std::span<const std::uint8_t> bytes);

    // This record as one version-10 save buffer. Uses one builder shared by all calls:
    // main thread only.
    std::vector<std::uint8_t> Flat() const;

    // MissionResult's completed missions + 1.
    GameBase::TowerLevel TowerLevel() const { return MissionResult->TowerLevel(); }
    // One floor per owned cat.
    int TowerStorey() const { return CatRepo->Count(); }
    NonogramResultAccessor NonogramResult() const {
        return NonogramResultAccessor(*NonogramNormalModeResultRepo, *NonogramHardModeResultRepo);
    }
    // The Normal repository for Normal, the Hard one for any other value.
    NonogramResultRepo& GetNonogramResultRepo(GameBase::Nonogram::NonogramDifficulty difficulty) const;
    bool HasEverBeenSaved() const { return SaveTimestamp.Value() != 0; }
    // PlayTimeOnStartup plus the whole seconds since this object was made.
    Core::Second CalculatePlayTime() const;

    std::uint32_t SaveId;
    Core::StandardTime SaveTimestamp;
    const Core::Second StartUpTime;
    const Core::Second PlayTimeOnStartup;
    const std::shared_ptr<GameModels::Wallet> Wallet;
    const std::shared_ptr<GameModels::PencilState> PencilState;
    const std::shared_ptr<GameModels::CatRepo> CatRepo;
    const std::shared_ptr<MissionProgressModel> MissionProgress;
    const std::shared_ptr<MissionResultRepo> MissionResult;
    const std::shared_ptr<ChoreScheduleModel> ChoreSchedule;
    const std::shared_ptr<NonogramProgressModel> NonogramProgress;
    const std::shared_ptr<NonogramResultRepo> NonogramNormalModeResultRepo;
    const std::shared_ptr<NonogramResultRepo> NonogramHardModeResultRepo;
    const std::shared_ptr<GameModels::TowerSkinInven> TowerSkinInven;
    const std::shared_ptr<GameModels::NonogramSkinInven> NonogramSkinInven;
    const std::shared_ptr<GameModels::AchievementRepo> AchievementRepo;
    const std::shared_ptr<GameModels::TotemState> TotemState;
    const std::shared_ptr<GameModels::NotiBadgeRegistry> NotiBadgeRegistry;
    const std::shared_ptr<GameModels::InteriorUnlockRegistry> InteriorUnlockRegistry;
    const std::shared_ptr<GameModels::Statistics> Statistics;
    const std::shared_ptr<GameModels::FlagList> FlagList;
    // The schema's reserved vector, read and written back unchanged.
    const std::vector<FlatBufGen::ReservedRecord> ReservedRecords;
};

}  // namespace GameModels
