#pragma once
// One change to the player record: a 16-bit command type, two integers and an object.
// Commands are grouped into a transaction of one TransactionType, applied in order by
// the command applier and announced to subscribers when the transaction ends. The
// typed command structs of the game services pack their fields into these.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>

#include "Core/Exceptions.h"

namespace Framework {

enum class CommandType : std::uint16_t {
    GoldPlus = 0,
    GoldMinus = 1,
    GachaTokenPlus = 2,
    GachaTokenMinus = 3,
    HintItemPlus = 4,
    HintItemUse = 5,
    PencilPlus = 6,
    PencilSpend = 7,
    NonogramLevelComplete = 8,
    NonogramLevelChange = 9,
    NonogramEasySwitchOff = 10,
    TowerSkinAdd = 11,
    NonogramSkinAdd = 12,
    CatAdd = 13,
    CatAdvanceRelationship = 14,
    InteriorAdd = 15,
    InteriorUnlock = 16,
    MissionStart = 17,
    MissionComplete = 18,
    TotemStateSetCatInProgress = 19,
    TotemStateChangeCatToHappy = 20,
    ChoreReschedule = 21,
    AchievementUpdateStage = 22,
    FlagSet = 23,
    NotiBadgeMark = 24,
    NotiBadgeUnmark = 25,
    LastPlayDateUpdate = 26,
    ConsecutivePlayDaysIncrease = 27,
    ConsecutivePlayDaysReset = 28,
};

// The numbers are the stored contract; they follow neither the alphabet nor the order
// the types were added in.
enum class TransactionType : std::uint8_t {
    AchievementComplete = 0,
    AdRewardPencil = 1,
    ChoreReschedule = 2,
    ChoreComplete = 3,
    DebugMoneyPlus = 4,
    DebugMoneyMinus = 5,
    DebugAddCat = 6,
    GiftGacha = 7,
    PouchReward = 8,
    ShardPuzzleComplete = 9,
    InteriorPurchase = 10,
    MissionStart = 11,
    MissionComplete = 12,
    NonogramUnlockLevel = 13,
    NonogramWin = 14,
    NonogramRefillHintItem = 15,
    NonogramUseHintItem = 16,
    StatisticsUpdateLastPlayDate = 17,
    StatisticsResetConsecutivePlayDays = 18,
    StatisticsIncreaseConsecutivePlayDays = 19,
    DevelopersLetterClaimReward = 20,
    OtherlandEntranceOpen = 21,
    TotemMissionStart = 22,
    TotemMissionComplete = 23,
    CatRelationshipToMax = 24,
    NonogramSkinPurchase = 25,
    CatPurchase = 26,
    VisitCommunityReward = 27,
    TowerSkinPurchase = 28,
    NonogramThemeReward = 29,
};

class CommandTypeUtils {
public:
    static constexpr int Count = 29;
    // The member's name; a value outside the set throws ArgumentOutOfRange ("value").
    static const std::string& ToStringFast(CommandType type);
};

class TransactionTypeUtils {
public:
    static constexpr int Count = 30;
    // The member's name; a value outside the set throws ArgumentOutOfRange ("value").
    static const std::string& ToStringFast(TransactionType type);
};

// A command's object argument was read as a type it does not hold.
class InvalidCastException : public Core::Exception {
public:
    explicit InvalidCastException(const std::string& message) : Core::Exception(message) {}
};

// The object argument of a command: a shared reference to the caller's object (the
// array of an interior unlock), never a copy, so a transaction held open across frames
// keeps it alive. It remembers the type it was made from and refuses to be read as
// another one.
class CommandObject {
public:
    CommandObject() = default;
    CommandObject(std::nullptr_t) {}  // NOLINT: reads like a null reference

    template <class T>
    static CommandObject From(std::shared_ptr<T> object) {
        CommandObject result;
        if (object) {
            result._type = &typeid(std::remove_const_t<T>);
            result._object = std::move(object);
        }
        return result;
    }

    bool IsNull() const { return _object == nullptr; }
    explicit operator bool() const { return !IsNull(); }
    const void* Get() const { return _object.get(); }

    // The object as a T: null for a null reference; an object of another type throws
    // InvalidCastException.
    template <class T>
    std::shared_ptr<const T> As() const {
        if (!_object) return nullptr;
        if (*_type != typeid(T)) throw InvalidCastException(std::string("Unable to cast an object of type ") + _type->name() +
                                                            " to type " + typeid(T).name() + ".");
        return std::static_pointer_cast<const T>(_object);
    }

    // Identity of the referenced object.
    friend bool operator==(const CommandObject& a, const CommandObject& b) { return a._object == b._object; }

private:
    std::shared_ptr<const void> _object;
    const std::type_info* _type = nullptr;
};

// The raw command. An all-zero command is a valid GoldPlus of nothing, so code that
// looks one up tests the result flag, not the value.
struct Command {
    CommandType Type = CommandType::GoldPlus;
    std::int32_t Int1 = 0;
    std::int32_t Int2 = 0;
    CommandObject Obj1;

    Command() = default;
    Command(CommandType type, std::int32_t int1 = 0, std::int32_t int2 = 0, CommandObject obj1 = nullptr)
        : Type(type), Int1(int1), Int2(int2), Obj1(std::move(obj1)) {}

    friend bool operator==(const Command& a, const Command& b) {
        return a.Type == b.Type && a.Int1 == b.Int1 && a.Int2 == b.Int2 && a.Obj1 == b.Obj1;
    }

    // "(GoldPlus, 3, 0, null)"; a type outside the set prints its number.
    std::string ToString() const;
};

}  // namespace Framework
