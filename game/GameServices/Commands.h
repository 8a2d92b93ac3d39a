#pragma once
// The typed commands: one struct per command type, through which code builds and reads
// commands without touching the raw fields. Converting to Command sets the type and
// packs the fields (a byte argument zero-extended from 8 bits, a 16-bit one from 16
// bits); the explicit conversion from Command unpacks them without looking at the
// command's type, so converting a command of another type gives whatever its fields
// hold. CommandCaster reads the gold commands with a type test.
//
// The structs are generated from the tables below: each row names the command type,
// and for each argument its type, the field, the constructor parameter and the codec
// that packs it into Int1 or Int2. The codecs fix the byte layout; CommandsTest pins
// every command's packed form.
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

// How an argument is packed into a command's 32-bit integer and read back.
namespace CommandCodec {

struct Int {
    static std::int32_t Pack(std::int32_t v) { return v; }
    static std::int32_t Unpack(std::int32_t i) { return i; }
};
// Currency amounts (Gold, GachaToken, Pencil) by their raw value.
template <class T>
struct Raw {
    static std::int32_t Pack(T v) { return v.Raw(); }
    static T Unpack(std::int32_t i) { return T(i); }
};
// An 8-bit enum, zero-extended.
template <class E>
struct Byte {
    static std::int32_t Pack(E v) { return static_cast<std::int32_t>(static_cast<std::uint8_t>(v)); }
    static E Unpack(std::int32_t i) { return static_cast<E>(static_cast<std::uint8_t>(static_cast<std::uint32_t>(i) & 0xFFu)); }
};
// A 16-bit enum, zero-extended.
template <class E>
struct Word {
    static std::int32_t Pack(E v) { return static_cast<std::int32_t>(static_cast<std::uint16_t>(v)); }
    static E Unpack(std::int32_t i) { return static_cast<E>(static_cast<std::uint16_t>(static_cast<std::uint32_t>(i) & 0xFFFFu)); }
};
// A value with a 16-bit flat form (Flat and Unflat), zero-extended.
template <class T>
struct Flat16 {
    static std::int32_t Pack(T v) { return static_cast<std::int32_t>(v.Flat()); }
    static T Unpack(std::int32_t i) { return T::Unflat(static_cast<std::uint16_t>(static_cast<std::uint32_t>(i) & 0xFFFFu)); }
};
// Seconds as an unsigned 32-bit value; times from 2^31 on are stored as negative Ints.
struct Time {
    static std::int32_t Pack(Core::StandardTime v) { return static_cast<std::int32_t>(v.Value()); }
    static Core::StandardTime Unpack(std::int32_t i) { return Core::StandardTime(static_cast<std::uint32_t>(i)); }
};
struct Interior {
    static std::int32_t Pack(GameBase::InteriorKey v) { return static_cast<std::int32_t>(v.GetRawValue()); }
    static GameBase::InteriorKey Unpack(std::int32_t i) {
        return GameBase::InteriorKey(static_cast<std::uint16_t>(static_cast<std::uint32_t>(i) & 0xFFFFu));
    }
};
// A mission by its canonical key, sign-extended from 16 bits.
struct Mission {
    static std::int32_t Pack(GameBase::MissionKey v) { return static_cast<std::int32_t>(v.ToCanonicalKey()); }
    static GameBase::MissionKey Unpack(std::int32_t i) {
        return GameBase::MissionKeyUtils::ToMissionKey(static_cast<GameBase::MissionCanonicalKey>(static_cast<std::int16_t>(i)));
    }
};

}  // namespace CommandCodec

// Commands without arguments: X(Type).
#define ZEL_COMMANDS_0(X)          \
    X(HintItemUse)                 \
    X(ConsecutivePlayDaysIncrease) \
    X(ConsecutivePlayDaysReset)

// Commands with one argument, in Int1: X(Type, ArgType, Field, param, Codec).
#define ZEL_COMMANDS_1(X)                                                                                               \
    X(GoldPlus, GameBase::Gold, Amount, amount, Raw<GameBase::Gold>)                                                    \
    X(GoldMinus, GameBase::Gold, Amount, amount, Raw<GameBase::Gold>)                                                   \
    X(GachaTokenPlus, GameBase::GachaToken, Amount, amount, Raw<GameBase::GachaToken>)                                  \
    X(GachaTokenMinus, GameBase::GachaToken, Amount, amount, Raw<GameBase::GachaToken>)                                 \
    X(HintItemPlus, std::int32_t, Amount, amount, Int)                                                                  \
    X(PencilPlus, GameBase::Pencil, Amount, amount, Raw<GameBase::Pencil>)                                              \
    X(NonogramLevelChange, GameBase::Nonogram::NonogramLevelKey, NewLevelKey, newLevelKey,                              \
      Flat16<GameBase::Nonogram::NonogramLevelKey>)                                                                     \
    X(NonogramEasySwitchOff, GameBase::Nonogram::NonogramLevelIndex, LevelIndex, levelIndex,                            \
      Word<GameBase::Nonogram::NonogramLevelIndex>)                                                                     \
    X(TowerSkinAdd, GameBase::TowerSkinKey, SkinKey, skinKey, Byte<GameBase::TowerSkinKey>)                             \
    X(NonogramSkinAdd, GameBase::NonogramSkinKey, SkinKey, skinKey, Byte<GameBase::NonogramSkinKey>)                    \
    X(InteriorAdd, GameBase::InteriorKey, InteriorKey, interiorKey, Interior)                                           \
    X(MissionStart, GameBase::MissionKey, MissionKey, missionKey, Mission)                                              \
    X(MissionComplete, GameBase::MissionKey, MissionKey, missionKey, Mission)                                           \
    X(TotemStateSetCatInProgress, GameBase::CatType, CatType, catType, Byte<GameBase::CatType>)                         \
    X(TotemStateChangeCatToHappy, GameBase::CatType, CatType, catType, Byte<GameBase::CatType>)                         \
    X(FlagSet, GameBase::FlagKey, FlagKey, flagKey, Byte<GameBase::FlagKey>)                                            \
    X(NotiBadgeMark, GameModels::NotiBadgeId, Id, id, Flat16<GameModels::NotiBadgeId>)                                  \
    X(NotiBadgeUnmark, GameModels::NotiBadgeId, Id, id, Flat16<GameModels::NotiBadgeId>)                                \
    X(LastPlayDateUpdate, Core::GameDate, Date, date, Flat16<Core::GameDate>)

// Commands with two arguments, in Int1 and Int2, which Deconstruct gives back:
// X(Type, ArgType1, Field1, param1, Codec1, ArgType2, Field2, param2, Codec2).
#define ZEL_COMMANDS_2(X)                                                                                               \
    X(PencilSpend, GameBase::Pencil, Amount, amount, Raw<GameBase::Pencil>, Core::StandardTime, Time, time, Time)       \
    X(NonogramLevelComplete, GameBase::Nonogram::NonogramLevelKey, LevelKey, levelKey,                                  \
      Flat16<GameBase::Nonogram::NonogramLevelKey>, std::int32_t, StarCount, starCount, Int)                            \
    X(CatAdd, GameBase::CatType, CatType, catType, Byte<GameBase::CatType>, Core::StandardTime, Time, time, Time)       \
    X(CatAdvanceRelationship, GameBase::CatType, CatType, catType, Byte<GameBase::CatType>, GameBase::Relationship,     \
      TargetRelationship, targetRelationship, Byte<GameBase::Relationship>)                                             \
    X(AchievementUpdateStage, GameBase::AchievementKey, AchievementKey, achievementKey, Byte<GameBase::AchievementKey>, \
      GameBase::AchievementStage, NewAchievementStage, newAchievementStage, Byte<GameBase::AchievementStage>)

#define ZEL_COMMAND_0(Name)                                                                 \
    struct Name##Command {                                                                  \
        static constexpr Framework::CommandType Type = Framework::CommandType::Name;        \
        Name##Command() = default;                                                          \
        explicit Name##Command(const Framework::Command&) {}                                \
        operator Framework::Command() const { return Framework::Command(Type, 0, 0); }      \
    };

#define ZEL_COMMAND_1(Name, T1, F1, p1, C1)                                                                    \
    struct Name##Command {                                                                                     \
        static constexpr Framework::CommandType Type = Framework::CommandType::Name;                           \
        T1 F1{};                                                                                               \
        Name##Command() = default;                                                                             \
        explicit Name##Command(T1 p1) : F1(p1) {}                                                              \
        explicit Name##Command(const Framework::Command& c) : F1(CommandCodec::C1::Unpack(c.Int1)) {}          \
        operator Framework::Command() const { return Framework::Command(Type, CommandCodec::C1::Pack(F1), 0); } \
    };

#define ZEL_COMMAND_2(Name, T1, F1, p1, C1, T2, F2, p2, C2)                                         \
    struct Name##Command {                                                                          \
        static constexpr Framework::CommandType Type = Framework::CommandType::Name;                \
        T1 F1{};                                                                                    \
        T2 F2{};                                                                                    \
        Name##Command() = default;                                                                  \
        Name##Command(T1 p1, T2 p2) : F1(p1), F2(p2) {}                                             \
        explicit Name##Command(const Framework::Command& c)                                         \
            : F1(CommandCodec::C1::Unpack(c.Int1)), F2(CommandCodec::C2::Unpack(c.Int2)) {}         \
        operator Framework::Command() const {                                                       \
            return Framework::Command(Type, CommandCodec::C1::Pack(F1), CommandCodec::C2::Pack(F2)); \
        }                                                                                           \
        std::tuple<T1, T2> Deconstruct() const { return {F1, F2}; }                                 \
    };

ZEL_COMMANDS_0(ZEL_COMMAND_0)
ZEL_COMMANDS_1(ZEL_COMMAND_1)
ZEL_COMMANDS_2(ZEL_COMMAND_2)

#undef ZEL_COMMAND_0
#undef ZEL_COMMAND_1
#undef ZEL_COMMAND_2

// The command whose argument is an object: the interiors to unlock.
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

// ChoreReschedule: the start time in Int1, with the immediate form.
struct ChoreRescheduleCommand {
    static constexpr Framework::CommandType Type = Framework::CommandType::ChoreReschedule;
    Core::StandardTime StartTime{};

    ChoreRescheduleCommand() = default;
    explicit ChoreRescheduleCommand(Core::StandardTime startTime) : StartTime(startTime) {}
    explicit ChoreRescheduleCommand(const Framework::Command& c) : StartTime(CommandCodec::Time::Unpack(c.Int1)) {}
    operator Framework::Command() const { return Framework::Command(Type, CommandCodec::Time::Pack(StartTime), 0); }  // NOLINT
    // The start time an immediate reschedule stores.
    static const ChoreRescheduleCommand Immediate;
};
inline const ChoreRescheduleCommand ChoreRescheduleCommand::Immediate{Core::StandardTime(0u)};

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
