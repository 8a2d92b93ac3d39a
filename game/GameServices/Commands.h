#pragma once
// The typed commands: one struct per command type, through which code builds and reads
// commands without touching the raw fields. Converting to Command sets the type and
// packs the fields (a byte argument zero-extended from 8 bits, a 16-bit one from 16
// bits); the explicit conversion from Command unpacks them without looking at the
// command's type, so converting a command of another type gives whatever its fields
// hold. CommandCaster reads the gold commands with a type test.
#include <cstdint>
#include <memory>
#include <tuple>
#include <utility>
#include <vector>

#include "Core/GameDate.h"
#include "Core/StandardTime.h"
#include "Framework/Command.h"
#include "GameBase/AchievementKey.h"
#include "GameBase/CatType.h"
#include "GameBase/FlagKey.h"
#include "GameBase/GachaToken.h"
#include "GameBase/Gold.h"
#include "GameBase/InteriorKey.h"
#include "GameBase/MissionKey.h"
#include "GameBase/Nonogram/NonogramLevelKey.h"
#include "GameBase/NonogramSkinKey.h"
#include "GameBase/Pencil.h"
#include "GameBase/Relationship.h"
#include "GameBase/TowerSkinKey.h"
#include "GameModels/NotiBadgeId.h"

namespace GameServices {

struct GoldPlusCommand {
    static constexpr Framework::CommandType Type = Framework::CommandType::GoldPlus;
    GameBase::Gold Amount{};

    GoldPlusCommand() = default;
    explicit GoldPlusCommand(GameBase::Gold amount) : Amount(amount) {}
    explicit GoldPlusCommand(const Framework::Command& c) : Amount(GameBase::Gold(c.Int1)) {}
    operator Framework::Command() const { return Framework::Command(Type, Amount.Raw(), 0); }  // NOLINT
};

struct GoldMinusCommand {
    static constexpr Framework::CommandType Type = Framework::CommandType::GoldMinus;
    GameBase::Gold Amount{};

    GoldMinusCommand() = default;
    explicit GoldMinusCommand(GameBase::Gold amount) : Amount(amount) {}
    explicit GoldMinusCommand(const Framework::Command& c) : Amount(GameBase::Gold(c.Int1)) {}
    operator Framework::Command() const { return Framework::Command(Type, Amount.Raw(), 0); }  // NOLINT
};

struct GachaTokenPlusCommand {
    static constexpr Framework::CommandType Type = Framework::CommandType::GachaTokenPlus;
    GameBase::GachaToken Amount{};

    GachaTokenPlusCommand() = default;
    explicit GachaTokenPlusCommand(GameBase::GachaToken amount) : Amount(amount) {}
    explicit GachaTokenPlusCommand(const Framework::Command& c) : Amount(GameBase::GachaToken(c.Int1)) {}
    operator Framework::Command() const { return Framework::Command(Type, Amount.Raw(), 0); }  // NOLINT
};

struct GachaTokenMinusCommand {
    static constexpr Framework::CommandType Type = Framework::CommandType::GachaTokenMinus;
    GameBase::GachaToken Amount{};

    GachaTokenMinusCommand() = default;
    explicit GachaTokenMinusCommand(GameBase::GachaToken amount) : Amount(amount) {}
    explicit GachaTokenMinusCommand(const Framework::Command& c) : Amount(GameBase::GachaToken(c.Int1)) {}
    operator Framework::Command() const { return Framework::Command(Type, Amount.Raw(), 0); }  // NOLINT
};

struct HintItemPlusCommand {
    static constexpr Framework::CommandType Type = Framework::CommandType::HintItemPlus;
    std::int32_t Amount{};

    HintItemPlusCommand() = default;
    explicit HintItemPlusCommand(std::int32_t amount) : Amount(amount) {}
    explicit HintItemPlusCommand(const Framework::Command& c) : Amount(c.Int1) {}
    operator Framework::Command() const { return Framework::Command(Type, Amount, 0); }  // NOLINT
};

struct HintItemUseCommand {
    static constexpr Framework::CommandType Type = Framework::CommandType::HintItemUse;

    HintItemUseCommand() = default;
    explicit HintItemUseCommand(const Framework::Command&) {}
    operator Framework::Command() const { return Framework::Command(Type, 0, 0); }  // NOLINT
};

struct PencilPlusCommand {
    static constexpr Framework::CommandType Type = Framework::CommandType::PencilPlus;
    GameBase::Pencil Amount{};

    PencilPlusCommand() = default;
    explicit PencilPlusCommand(GameBase::Pencil amount) : Amount(amount) {}
    explicit PencilPlusCommand(const Framework::Command& c) : Amount(GameBase::Pencil(c.Int1)) {}
    operator Framework::Command() const { return Framework::Command(Type, Amount.Raw(), 0); }  // NOLINT
};

struct PencilSpendCommand {
    static constexpr Framework::CommandType Type = Framework::CommandType::PencilSpend;
    GameBase::Pencil Amount{};
    Core::StandardTime Time{};

    PencilSpendCommand() = default;
    PencilSpendCommand(GameBase::Pencil amount, Core::StandardTime time) : Amount(amount), Time(time) {}
    explicit PencilSpendCommand(const Framework::Command& c) : Amount(GameBase::Pencil(c.Int1)), Time(Core::StandardTime(static_cast<std::uint32_t>(c.Int2))) {}
    operator Framework::Command() const { return Framework::Command(Type, Amount.Raw(), static_cast<std::int32_t>(Time.Value())); }  // NOLINT
    std::tuple<GameBase::Pencil, Core::StandardTime> Deconstruct() const { return {Amount, Time}; }
};

struct NonogramLevelCompleteCommand {
    static constexpr Framework::CommandType Type = Framework::CommandType::NonogramLevelComplete;
    GameBase::Nonogram::NonogramLevelKey LevelKey{};
    std::int32_t StarCount{};

    NonogramLevelCompleteCommand() = default;
    NonogramLevelCompleteCommand(GameBase::Nonogram::NonogramLevelKey levelKey, std::int32_t starCount) : LevelKey(levelKey), StarCount(starCount) {}
    explicit NonogramLevelCompleteCommand(const Framework::Command& c) : LevelKey(GameBase::Nonogram::NonogramLevelKey::Unflat(static_cast<std::uint16_t>(static_cast<std::uint32_t>(c.Int1) & 0xFFFFu))), StarCount(c.Int2) {}
    operator Framework::Command() const { return Framework::Command(Type, static_cast<std::int32_t>(LevelKey.Flat()), StarCount); }  // NOLINT
    std::tuple<GameBase::Nonogram::NonogramLevelKey, std::int32_t> Deconstruct() const { return {LevelKey, StarCount}; }
};

struct NonogramLevelChangeCommand {
    static constexpr Framework::CommandType Type = Framework::CommandType::NonogramLevelChange;
    GameBase::Nonogram::NonogramLevelKey NewLevelKey{};

    NonogramLevelChangeCommand() = default;
    explicit NonogramLevelChangeCommand(GameBase::Nonogram::NonogramLevelKey newLevelKey) : NewLevelKey(newLevelKey) {}
    explicit NonogramLevelChangeCommand(const Framework::Command& c) : NewLevelKey(GameBase::Nonogram::NonogramLevelKey::Unflat(static_cast<std::uint16_t>(static_cast<std::uint32_t>(c.Int1) & 0xFFFFu))) {}
    operator Framework::Command() const { return Framework::Command(Type, static_cast<std::int32_t>(NewLevelKey.Flat()), 0); }  // NOLINT
};

struct NonogramEasySwitchOffCommand {
    static constexpr Framework::CommandType Type = Framework::CommandType::NonogramEasySwitchOff;
    GameBase::Nonogram::NonogramLevelIndex LevelIndex{};

    NonogramEasySwitchOffCommand() = default;
    explicit NonogramEasySwitchOffCommand(GameBase::Nonogram::NonogramLevelIndex levelIndex) : LevelIndex(levelIndex) {}
    explicit NonogramEasySwitchOffCommand(const Framework::Command& c) : LevelIndex(static_cast<GameBase::Nonogram::NonogramLevelIndex>(static_cast<std::uint16_t>(static_cast<std::uint32_t>(c.Int1) & 0xFFFFu))) {}
    operator Framework::Command() const { return Framework::Command(Type, static_cast<std::int32_t>(static_cast<std::uint16_t>(LevelIndex)), 0); }  // NOLINT
};

struct TowerSkinAddCommand {
    static constexpr Framework::CommandType Type = Framework::CommandType::TowerSkinAdd;
    GameBase::TowerSkinKey SkinKey{};

    TowerSkinAddCommand() = default;
    explicit TowerSkinAddCommand(GameBase::TowerSkinKey skinKey) : SkinKey(skinKey) {}
    explicit TowerSkinAddCommand(const Framework::Command& c) : SkinKey(static_cast<GameBase::TowerSkinKey>(static_cast<std::uint8_t>(static_cast<std::uint32_t>(c.Int1) & 0xFFu))) {}
    operator Framework::Command() const { return Framework::Command(Type, static_cast<std::int32_t>(static_cast<std::uint8_t>(SkinKey)), 0); }  // NOLINT
};

struct NonogramSkinAddCommand {
    static constexpr Framework::CommandType Type = Framework::CommandType::NonogramSkinAdd;
    GameBase::NonogramSkinKey SkinKey{};

    NonogramSkinAddCommand() = default;
    explicit NonogramSkinAddCommand(GameBase::NonogramSkinKey skinKey) : SkinKey(skinKey) {}
    explicit NonogramSkinAddCommand(const Framework::Command& c) : SkinKey(static_cast<GameBase::NonogramSkinKey>(static_cast<std::uint8_t>(static_cast<std::uint32_t>(c.Int1) & 0xFFu))) {}
    operator Framework::Command() const { return Framework::Command(Type, static_cast<std::int32_t>(static_cast<std::uint8_t>(SkinKey)), 0); }  // NOLINT
};

struct CatAddCommand {
    static constexpr Framework::CommandType Type = Framework::CommandType::CatAdd;
    GameBase::CatType CatType{};
    Core::StandardTime Time{};

    CatAddCommand() = default;
    CatAddCommand(GameBase::CatType catType, Core::StandardTime time) : CatType(catType), Time(time) {}
    explicit CatAddCommand(const Framework::Command& c) : CatType(static_cast<GameBase::CatType>(static_cast<std::uint8_t>(static_cast<std::uint32_t>(c.Int1) & 0xFFu))), Time(Core::StandardTime(static_cast<std::uint32_t>(c.Int2))) {}
    operator Framework::Command() const { return Framework::Command(Type, static_cast<std::int32_t>(static_cast<std::uint8_t>(CatType)), static_cast<std::int32_t>(Time.Value())); }  // NOLINT
    std::tuple<GameBase::CatType, Core::StandardTime> Deconstruct() const { return {CatType, Time}; }
};

struct CatAdvanceRelationshipCommand {
    static constexpr Framework::CommandType Type = Framework::CommandType::CatAdvanceRelationship;
    GameBase::CatType CatType{};
    GameBase::Relationship TargetRelationship{};

    CatAdvanceRelationshipCommand() = default;
    CatAdvanceRelationshipCommand(GameBase::CatType catType, GameBase::Relationship targetRelationship) : CatType(catType), TargetRelationship(targetRelationship) {}
    explicit CatAdvanceRelationshipCommand(const Framework::Command& c) : CatType(static_cast<GameBase::CatType>(static_cast<std::uint8_t>(static_cast<std::uint32_t>(c.Int1) & 0xFFu))), TargetRelationship(static_cast<GameBase::Relationship>(static_cast<std::uint8_t>(static_cast<std::uint32_t>(c.Int2) & 0xFFu))) {}
    operator Framework::Command() const { return Framework::Command(Type, static_cast<std::int32_t>(static_cast<std::uint8_t>(CatType)), static_cast<std::int32_t>(static_cast<std::uint8_t>(TargetRelationship))); }  // NOLINT
    std::tuple<GameBase::CatType, GameBase::Relationship> Deconstruct() const { return {CatType, TargetRelationship}; }
};

struct InteriorAddCommand {
    static constexpr Framework::CommandType Type = Framework::CommandType::InteriorAdd;
    GameBase::InteriorKey InteriorKey{};

    InteriorAddCommand() = default;
    explicit InteriorAddCommand(GameBase::InteriorKey interiorKey) : InteriorKey(interiorKey) {}
    explicit InteriorAddCommand(const Framework::Command& c) : InteriorKey(GameBase::InteriorKey(static_cast<std::uint16_t>(static_cast<std::uint32_t>(c.Int1) & 0xFFFFu))) {}
    operator Framework::Command() const { return Framework::Command(Type, static_cast<std::int32_t>(InteriorKey.GetRawValue()), 0); }  // NOLINT
};

struct InteriorUnlockCommand {
    static constexpr Framework::CommandType Type = Framework::CommandType::InteriorUnlock;
    // The caller's array itself, shared with the command; null is allowed.
    std::shared_ptr<const std::vector<GameBase::InteriorKey>> InteriorsToUnlock;

    InteriorUnlockCommand() = default;
    explicit InteriorUnlockCommand(std::shared_ptr<const std::vector<GameBase::InteriorKey>> interiorsToUnlock)
        : InteriorsToUnlock(std::move(interiorsToUnlock)) {}
    // A null object gives a null array; an object of another type throws InvalidCastException.
    explicit InteriorUnlockCommand(const Framework::Command& c) : InteriorsToUnlock(c.Obj1.As<std::vector<GameBase::InteriorKey>>()) {}
    operator Framework::Command() const {  // NOLINT: implicit by design
        return Framework::Command(Type, 0, 0, Framework::CommandObject::From(InteriorsToUnlock));
    }
};

struct MissionStartCommand {
    static constexpr Framework::CommandType Type = Framework::CommandType::MissionStart;
    GameBase::MissionKey MissionKey{};

    MissionStartCommand() = default;
    explicit MissionStartCommand(GameBase::MissionKey missionKey) : MissionKey(missionKey) {}
    explicit MissionStartCommand(const Framework::Command& c) : MissionKey(GameBase::MissionKeyUtils::ToMissionKey(static_cast<GameBase::MissionCanonicalKey>(static_cast<std::int16_t>(c.Int1)))) {}
    operator Framework::Command() const { return Framework::Command(Type, static_cast<std::int32_t>(MissionKey.ToCanonicalKey()), 0); }  // NOLINT
};

struct MissionCompleteCommand {
    static constexpr Framework::CommandType Type = Framework::CommandType::MissionComplete;
    GameBase::MissionKey MissionKey{};

    MissionCompleteCommand() = default;
    explicit MissionCompleteCommand(GameBase::MissionKey missionKey) : MissionKey(missionKey) {}
    explicit MissionCompleteCommand(const Framework::Command& c) : MissionKey(GameBase::MissionKeyUtils::ToMissionKey(static_cast<GameBase::MissionCanonicalKey>(static_cast<std::int16_t>(c.Int1)))) {}
    operator Framework::Command() const { return Framework::Command(Type, static_cast<std::int32_t>(MissionKey.ToCanonicalKey()), 0); }  // NOLINT
};

struct TotemStateSetCatInProgressCommand {
    static constexpr Framework::CommandType Type = Framework::CommandType::TotemStateSetCatInProgress;
    GameBase::CatType CatType{};

    TotemStateSetCatInProgressCommand() = default;
    explicit TotemStateSetCatInProgressCommand(GameBase::CatType catType) : CatType(catType) {}
    explicit TotemStateSetCatInProgressCommand(const Framework::Command& c) : CatType(static_cast<GameBase::CatType>(static_cast<std::uint8_t>(static_cast<std::uint32_t>(c.Int1) & 0xFFu))) {}
    operator Framework::Command() const { return Framework::Command(Type, static_cast<std::int32_t>(static_cast<std::uint8_t>(CatType)), 0); }  // NOLINT
};

struct TotemStateChangeCatToHappyCommand {
    static constexpr Framework::CommandType Type = Framework::CommandType::TotemStateChangeCatToHappy;
    GameBase::CatType CatType{};

    TotemStateChangeCatToHappyCommand() = default;
    explicit TotemStateChangeCatToHappyCommand(GameBase::CatType catType) : CatType(catType) {}
    explicit TotemStateChangeCatToHappyCommand(const Framework::Command& c) : CatType(static_cast<GameBase::CatType>(static_cast<std::uint8_t>(static_cast<std::uint32_t>(c.Int1) & 0xFFu))) {}
    operator Framework::Command() const { return Framework::Command(Type, static_cast<std::int32_t>(static_cast<std::uint8_t>(CatType)), 0); }  // NOLINT
};

struct ChoreRescheduleCommand {
    static constexpr Framework::CommandType Type = Framework::CommandType::ChoreReschedule;
    Core::StandardTime StartTime{};

    ChoreRescheduleCommand() = default;
    explicit ChoreRescheduleCommand(Core::StandardTime startTime) : StartTime(startTime) {}
    explicit ChoreRescheduleCommand(const Framework::Command& c) : StartTime(Core::StandardTime(static_cast<std::uint32_t>(c.Int1))) {}
    operator Framework::Command() const { return Framework::Command(Type, static_cast<std::int32_t>(StartTime.Value()), 0); }  // NOLINT
    // The start time an immediate reschedule stores.
    static const ChoreRescheduleCommand Immediate;
};
inline const ChoreRescheduleCommand ChoreRescheduleCommand::Immediate{Core::StandardTime(0u)};

struct AchievementUpdateStageCommand {
    static constexpr Framework::CommandType Type = Framework::CommandType::AchievementUpdateStage;
    GameBase::AchievementKey AchievementKey{};
    GameBase::AchievementStage NewAchievementStage{};

    AchievementUpdateStageCommand() = default;
    AchievementUpdateStageCommand(GameBase::AchievementKey achievementKey, GameBase::AchievementStage newAchievementStage) : AchievementKey(achievementKey), NewAchievementStage(newAchievementStage) {}
    explicit AchievementUpdateStageCommand(const Framework::Command& c) : AchievementKey(static_cast<GameBase::AchievementKey>(static_cast<std::uint8_t>(static_cast<std::uint32_t>(c.Int1) & 0xFFu))), NewAchievementStage(static_cast<GameBase::AchievementStage>(static_cast<std::uint8_t>(static_cast<std::uint32_t>(c.Int2) & 0xFFu))) {}
    operator Framework::Command() const { return Framework::Command(Type, static_cast<std::int32_t>(static_cast<std::uint8_t>(AchievementKey)), static_cast<std::int32_t>(static_cast<std::uint8_t>(NewAchievementStage))); }  // NOLINT
    std::tuple<GameBase::AchievementKey, GameBase::AchievementStage> Deconstruct() const { return {AchievementKey, NewAchievementStage}; }
};

struct FlagSetCommand {
    static constexpr Framework::CommandType Type = Framework::CommandType::FlagSet;
    GameBase::FlagKey FlagKey{};

    FlagSetCommand() = default;
    explicit FlagSetCommand(GameBase::FlagKey flagKey) : FlagKey(flagKey) {}
    explicit FlagSetCommand(const Framework::Command& c) : FlagKey(static_cast<GameBase::FlagKey>(static_cast<std::uint8_t>(static_cast<std::uint32_t>(c.Int1) & 0xFFu))) {}
    operator Framework::Command() const { return Framework::Command(Type, static_cast<std::int32_t>(static_cast<std::uint8_t>(FlagKey)), 0); }  // NOLINT
};

struct NotiBadgeMarkCommand {
    static constexpr Framework::CommandType Type = Framework::CommandType::NotiBadgeMark;
    GameModels::NotiBadgeId Id{};

    NotiBadgeMarkCommand() = default;
    explicit NotiBadgeMarkCommand(GameModels::NotiBadgeId id) : Id(id) {}
    explicit NotiBadgeMarkCommand(const Framework::Command& c) : Id(GameModels::NotiBadgeId::Unflat(static_cast<std::uint16_t>(static_cast<std::uint32_t>(c.Int1) & 0xFFFFu))) {}
    operator Framework::Command() const { return Framework::Command(Type, static_cast<std::int32_t>(Id.Flat()), 0); }  // NOLINT
};

struct NotiBadgeUnmarkCommand {
    static constexpr Framework::CommandType Type = Framework::CommandType::NotiBadgeUnmark;
    GameModels::NotiBadgeId Id{};

    NotiBadgeUnmarkCommand() = default;
    explicit NotiBadgeUnmarkCommand(GameModels::NotiBadgeId id) : Id(id) {}
    explicit NotiBadgeUnmarkCommand(const Framework::Command& c) : Id(GameModels::NotiBadgeId::Unflat(static_cast<std::uint16_t>(static_cast<std::uint32_t>(c.Int1) & 0xFFFFu))) {}
    operator Framework::Command() const { return Framework::Command(Type, static_cast<std::int32_t>(Id.Flat()), 0); }  // NOLINT
};

struct LastPlayDateUpdateCommand {
    static constexpr Framework::CommandType Type = Framework::CommandType::LastPlayDateUpdate;
    Core::GameDate Date{};

    LastPlayDateUpdateCommand() = default;
    explicit LastPlayDateUpdateCommand(Core::GameDate date) : Date(date) {}
    explicit LastPlayDateUpdateCommand(const Framework::Command& c) : Date(Core::GameDate::Unflat(static_cast<std::uint16_t>(static_cast<std::uint32_t>(c.Int1) & 0xFFFFu))) {}
    operator Framework::Command() const { return Framework::Command(Type, static_cast<std::int32_t>(Date.Flat()), 0); }  // NOLINT
};

struct ConsecutivePlayDaysIncreaseCommand {
    static constexpr Framework::CommandType Type = Framework::CommandType::ConsecutivePlayDaysIncrease;

    ConsecutivePlayDaysIncreaseCommand() = default;
    explicit ConsecutivePlayDaysIncreaseCommand(const Framework::Command&) {}
    operator Framework::Command() const { return Framework::Command(Type, 0, 0); }  // NOLINT
};

struct ConsecutivePlayDaysResetCommand {
    static constexpr Framework::CommandType Type = Framework::CommandType::ConsecutivePlayDaysReset;

    ConsecutivePlayDaysResetCommand() = default;
    explicit ConsecutivePlayDaysResetCommand(const Framework::Command&) {}
    operator Framework::Command() const { return Framework::Command(Type, 0, 0); }  // NOLINT
};

class CommandCaster {
public:
    // True and the amount when the command is a GoldPlus (GoldMinus); false and 0
    // otherwise.
    static bool As(const Framework::Command& command, GoldPlusCommand& result) {
        result = command.Type == Framework::CommandType::GoldPlus ? GoldPlusCommand(command) : GoldPlusCommand();
        return command.Type == Framework::CommandType::GoldPlus;
    }
    static bool As(const Framework::Command& command, GoldMinusCommand& result) {
        result = command.Type == Framework::CommandType::GoldMinus ? GoldMinusCommand(command) : GoldMinusCommand();
        return command.Type == Framework::CommandType::GoldMinus;
    }
};

}  // namespace GameServices
