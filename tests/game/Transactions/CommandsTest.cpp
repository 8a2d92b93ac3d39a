// Packing and unpacking of every command type through its typed struct.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "GameServices/Commands.h"

using namespace GameServices;
using Framework::Command;
using Framework::CommandType;
using GameBase::CatType;
using GameBase::Nonogram::NonogramDifficulty;
using GameBase::Nonogram::NonogramLevelIndex;
using GameBase::Nonogram::NonogramLevelKey;

namespace {

// One row of the packing table: a command made through its typed struct, the raw fields it must
// hold, and a check of the way back. The raw numbers are written out by hand, so packing and
// unpacking mistakes that cancel each other out in a round trip still show.
struct PackCase {
    const char* Name;
    // Each row hands over a typed struct here, which converts implicitly to the raw command, so
    // the packing under test happens while the table is being built.
    Command Packed;
    CommandType Type;
    // The first argument as stored: a number, an enumeration value, a key or a time squeezed into
    // a signed 32-bit integer. It is 0 for commands without arguments.
    std::int32_t Int1;
    // The second argument, used by the commands that carry two, such as the stars of a completed
    // level or the time of a pencil spend. The other rows expect 0.
    std::int32_t Int2;
    // Converts the raw command back and compares with the fields it was made from.
    std::function<bool(const Command&)> RoundTrips;
};

// Takes a plain int so that the tests can write level numbers directly. A hard key has bit 15 set:
// Hard(300) packs to 0x8000 | 300, which is 33068.
NonogramLevelKey Hard(int index) { return {NonogramDifficulty::Hard, static_cast<NonogramLevelIndex>(index)}; }
// A normal key leaves bit 15 clear, so its packed number equals the index: Normal(779) packs to
// 779.
NonogramLevelKey Normal(int index) { return {NonogramDifficulty::Normal, static_cast<NonogramLevelIndex>(index)}; }

// Builds one row per command type, in the order of the enumeration's values, because the test
// compares each row's position with its type. The checks that need a local value capture it by
// copy: they are stored in the returned vector and run after this function's locals are gone, so a
// capture by reference would dangle.
std::vector<PackCase> AllCommandTypes() {
    using namespace GameBase;
    // As a signed integer it reads 4000000000 - 4294967296 = -294967296. Unpacking has to
    // reinterpret the same 32 bits as unsigned to get the time back. It is used once as a second
    // argument (PencilSpend) and once as a first (ChoreReschedule).
    const Core::StandardTime time(4'000'000'000u);  // above 2^31: stored as a negative Int
    // Packs to 5, which is 1 x 4 + 1. At the other end, the last mission of Scientist, whose value
    // is 14, packs to 14 x 4 + 4 = 60.
    const MissionKey rockFirst(CatType::Rock, MissionSubIndex::First);
    // Packs to 773, which is 3 x 256 + 5: the index 5 sits in the low byte, below the part that
    // stands for the category.
    const GameModels::NotiBadgeId badge(GameModels::NotiBadgeCategory::NonogramHardThemeDone, 5);
    // Packs to 3072 + 384 + 31 = 3487: the day in the low five bits, the month in the four above,
    // then the year. The highest month and day are used, so a field that is too narrow or overlaps
    // its neighbour would change the result.
    const Core::GameDate date(6, 12, 31);
    return {
        {"GoldPlus", GoldPlusCommand(Gold(123456)), CommandType::GoldPlus, 123456, 0,
         [](const Command& c) { return GoldPlusCommand(c).Amount == Gold(123456); }},
        {"GoldMinus", GoldMinusCommand(Gold(-7)), CommandType::GoldMinus, -7, 0,
         [](const Command& c) { return GoldMinusCommand(c).Amount == Gold(-7); }},
        {"GachaTokenPlus", GachaTokenPlusCommand(GachaToken(15)), CommandType::GachaTokenPlus, 15, 0,
         [](const Command& c) { return GachaTokenPlusCommand(c).Amount == GachaToken(15); }},
        {"GachaTokenMinus", GachaTokenMinusCommand(GachaToken(16)), CommandType::GachaTokenMinus, 16, 0,
         [](const Command& c) { return GachaTokenMinusCommand(c).Amount == GachaToken(16); }},
        {"HintItemPlus", HintItemPlusCommand(10), CommandType::HintItemPlus, 10, 0,
         [](const Command& c) { return HintItemPlusCommand(c).Amount == 10; }},
        {"HintItemUse", HintItemUseCommand(), CommandType::HintItemUse, 0, 0, [](const Command&) { return true; }},
        {"PencilPlus", PencilPlusCommand(Pencil(2)), CommandType::PencilPlus, 2, 0,
         [](const Command& c) { return PencilPlusCommand(c).Amount == Pencil(2); }},
        {"PencilSpend", PencilSpendCommand(Pencil(1), time), CommandType::PencilSpend, 1,
         static_cast<std::int32_t>(4'000'000'000u),
         [time](const Command& c) {
             // The struct is rebuilt from the raw command first and then taken apart. The order of
             // the names follows the packing: the amount from Int1, the time from Int2.
             const auto [amount, t] = PencilSpendCommand(c).Deconstruct();
             return amount == Pencil(1) && t == time;
         }},
        // Bit 15 of the key carries the difficulty.
        {"NonogramLevelComplete", NonogramLevelCompleteCommand(Hard(300), 3), CommandType::NonogramLevelComplete,
         0x8000 | 300, 3,
         [](const Command& c) {
             // The key comes back from 33068 in Int1 and the stars from Int2. Losing bit 15 on the
             // way would give Normal(300), which the comparison below rejects.
             const auto [key, stars] = NonogramLevelCompleteCommand(c).Deconstruct();
             return key == Hard(300) && stars == 3;
         }},
        {"NonogramLevelChange", NonogramLevelChangeCommand(Normal(779)), CommandType::NonogramLevelChange, 779, 0,
         [](const Command& c) { return NonogramLevelChangeCommand(c).NewLevelKey == Normal(779); }},
        {"NonogramEasySwitchOff", NonogramEasySwitchOffCommand(static_cast<NonogramLevelIndex>(41)),
         CommandType::NonogramEasySwitchOff, 41, 0,
         [](const Command& c) {
             // This command carries a bare level index and no difficulty, so 41 is stored as it
             // is, without the bit that marks a hard key.
             return NonogramEasySwitchOffCommand(c).LevelIndex == static_cast<NonogramLevelIndex>(41);
         }},
        {"TowerSkinAdd", TowerSkinAddCommand(TowerSkinKey::Winter), CommandType::TowerSkinAdd, 7, 0,
         [](const Command& c) { return TowerSkinAddCommand(c).SkinKey == TowerSkinKey::Winter; }},
        {"NonogramSkinAdd", NonogramSkinAddCommand(NonogramSkinKey::Tropical), CommandType::NonogramSkinAdd, 16, 0,
         [](const Command& c) { return NonogramSkinAddCommand(c).SkinKey == NonogramSkinKey::Tropical; }},
        {"CatAdd", CatAddCommand(CatType::Scientist, Core::StandardTime(99u)), CommandType::CatAdd, 14, 99,
         [](const Command& c) {
             const auto [cat, t] = CatAddCommand(c).Deconstruct();
             return cat == CatType::Scientist && t == Core::StandardTime(99u);
         }},
        {"CatAdvanceRelationship", CatAdvanceRelationshipCommand(CatType::Nerd, Relationship::Last),
         CommandType::CatAdvanceRelationship, 2, 5,
         [](const Command& c) {
             // Both arguments are small enumeration values, each in an integer of its own: Nerd is
             // 2 and Last is 5.
             const auto [cat, r] = CatAdvanceRelationshipCommand(c).Deconstruct();
             return cat == CatType::Nerd && r == Relationship::Last;
         }},
        {"InteriorAdd", InteriorAddCommand(InteriorKey(CatType::Camper, static_cast<InteriorIndex>(42))),
         CommandType::InteriorAdd, 1342, 0,
         [](const Command& c) { return InteriorAddCommand(c).InteriorKey == InteriorKey(std::uint16_t{1342}); }},
        {"InteriorUnlock", InteriorUnlockCommand(nullptr), CommandType::InteriorUnlock, 0, 0,
         [](const Command& c) { return InteriorUnlockCommand(c).InteriorsToUnlock == nullptr; }},
        // The first mission of a cat other than Normal is Requester x 4 + 1.
        {"MissionStart", MissionStartCommand(rockFirst), CommandType::MissionStart, 5, 0,
         [rockFirst](const Command& c) { return MissionStartCommand(c).MissionKey == rockFirst; }},
        {"MissionComplete", MissionCompleteCommand(MissionKey::Last(CatType::Scientist)), CommandType::MissionComplete,
         60, 0,
         [](const Command& c) { return MissionCompleteCommand(c).MissionKey == MissionKey::Last(CatType::Scientist); }},
        {"TotemStateSetCatInProgress", TotemStateSetCatInProgressCommand(CatType::Boss),
         CommandType::TotemStateSetCatInProgress, 4, 0,
         [](const Command& c) { return TotemStateSetCatInProgressCommand(c).CatType == CatType::Boss; }},
        {"TotemStateChangeCatToHappy", TotemStateChangeCatToHappyCommand(CatType::Dino),
         CommandType::TotemStateChangeCatToHappy, 5, 0,
         [](const Command& c) { return TotemStateChangeCatToHappyCommand(c).CatType == CatType::Dino; }},
        {"ChoreReschedule", ChoreRescheduleCommand(time), CommandType::ChoreReschedule,
         static_cast<std::int32_t>(4'000'000'000u), 0,
         [time](const Command& c) { return ChoreRescheduleCommand(c).StartTime == time; }},
        {"AchievementUpdateStage",
         AchievementUpdateStageCommand(static_cast<AchievementKey>(31), AchievementStage::AllCompleted),
         CommandType::AchievementUpdateStage, 31, 5,
         [](const Command& c) {
             const auto [key, stage] = AchievementUpdateStageCommand(c).Deconstruct();
             return key == static_cast<AchievementKey>(31) && stage == AchievementStage::AllCompleted;
         }},
        {"FlagSet", FlagSetCommand(FlagKey::VisitCommunityRewardReceived), CommandType::FlagSet, 32, 0,
         [](const Command& c) { return FlagSetCommand(c).FlagKey == FlagKey::VisitCommunityRewardReceived; }},
        {"NotiBadgeMark", NotiBadgeMarkCommand(badge), CommandType::NotiBadgeMark, 773, 0,
         [badge](const Command& c) { return NotiBadgeMarkCommand(c).Id == badge; }},
        {"NotiBadgeUnmark", NotiBadgeUnmarkCommand(badge), CommandType::NotiBadgeUnmark, 773, 0,
         [badge](const Command& c) { return NotiBadgeUnmarkCommand(c).Id == badge; }},
        {"LastPlayDateUpdate", LastPlayDateUpdateCommand(date), CommandType::LastPlayDateUpdate,
         (6 << 9) | (12 << 5) | 31, 0, [date](const Command& c) { return LastPlayDateUpdateCommand(c).Date == date; }},
        {"ConsecutivePlayDaysIncrease", ConsecutivePlayDaysIncreaseCommand(), CommandType::ConsecutivePlayDaysIncrease,
         0, 0, [](const Command&) { return true; }},
        {"ConsecutivePlayDaysReset", ConsecutivePlayDaysResetCommand(), CommandType::ConsecutivePlayDaysReset, 0, 0,
         [](const Command&) { return true; }},
    };
}

}  // namespace

// Checks each row in both directions: the raw fields against the table's numbers, then the typed
// struct rebuilt from those same fields.
TEST(CommandsTest, EveryCommandTypePacksAndUnpacks) {
    const auto cases = AllCommandTypes();
    // A command type without a row stops the test here, before the loop compares positions that
    // would no longer line up.
    ASSERT_EQ(cases.size(), static_cast<std::size_t>(Framework::CommandTypeUtils::Count));
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const PackCase& c = cases[i];
        // Adds the command's name to any failure below, since the checks in the loop are shared by
        // all rows and would not tell which one failed.
        SCOPED_TRACE(c.Name);
        // The table runs in value order and the names are the enumeration's.
        EXPECT_EQ(static_cast<std::size_t>(c.Type), i);
        EXPECT_EQ(Framework::CommandTypeUtils::ToStringFast(c.Type), c.Name);
        EXPECT_EQ(c.Packed.Type, c.Type);
        EXPECT_EQ(c.Packed.Int1, c.Int1);
        EXPECT_EQ(c.Packed.Int2, c.Int2);
        // InteriorUnlock is the one command whose argument travels as an object. The others must
        // fit into the two integers and leave the object slot null.
        if (c.Type != CommandType::InteriorUnlock) {
            EXPECT_TRUE(c.Packed.Obj1.IsNull());
        }
        // For the three commands without arguments this is trivially true, as there is nothing to
        // compare. Their rows rest on the type and the two zeros checked above.
        EXPECT_TRUE(c.RoundTrips(c.Packed));
    }
}

// Pins the narrowing on unpacking: the bits above an argument's width are dropped, and do not
// cause an error or leak into the value.
TEST(CommandsTest, ByteAndShortArgumentsReadOnlyTheirLowBits) {
    // A raw command whose integers hold more than the argument's width.
    const Command wide(CommandType::CatAdvanceRelationship, 0x1234'5602, 0x7FFF'FF05);
    const auto [cat, relationship] = GameServices::CatAdvanceRelationshipCommand(wide).Deconstruct();
    EXPECT_EQ(cat, CatType::Nerd);
    EXPECT_EQ(relationship, GameBase::Relationship::Last);

    // A level key is 16 bits wide. Of 0x00018005 the low half is 0x8005: bit 15 makes it hard, the
    // rest is index 5, and bit 16 is cut off.
    const Command level(CommandType::NonogramLevelChange, 0x0001'8005);
    EXPECT_EQ(GameServices::NonogramLevelChangeCommand(level).NewLevelKey, Hard(5));
}

// There are two ways back from a raw command: the explicit conversion, which trusts the caller to
// know the type, and the caster, which compares the type first and reports the result.
TEST(CommandsTest, ConversionsIgnoreTheTypeAndTheCasterTestsIt) {
    const Command minus = GameServices::GoldMinusCommand(GameBase::Gold(9));
    // The explicit conversion reads the fields whatever the type says.
    EXPECT_EQ(GameServices::GoldPlusCommand(minus).Amount, GameBase::Gold(9));

    // Starts at 1, not 0, so that the reset by the failed cast below can be seen.
    GameServices::GoldPlusCommand plus(GameBase::Gold(1));
    EXPECT_FALSE(GameServices::CommandCaster::As(minus, plus));
    // A failed cast does not leave the output as it was: the earlier amount of 1 is replaced by
    // the default. Callers must not expect their old value to survive a false result.
    EXPECT_EQ(plus.Amount, GameBase::Gold(0));
    GameServices::GoldMinusCommand asMinus;
    EXPECT_TRUE(GameServices::CommandCaster::As(minus, asMinus));
    EXPECT_EQ(asMinus.Amount, GameBase::Gold(9));

    // An all-zero command is a GoldPlus of nothing.
    EXPECT_TRUE(GameServices::CommandCaster::As(Command(), plus));
    EXPECT_EQ(plus.Amount, GameBase::Gold(0));
}

// Covers the object argument, which the table exercises only with null: sharing, an empty array
// and an object of the wrong type.
TEST(CommandsTest, InteriorUnlockSharesTheCallersArray) {
    using GameBase::InteriorKey;
    auto keys = std::make_shared<std::vector<InteriorKey>>(std::vector<InteriorKey>{InteriorKey(std::uint16_t{101})});
    const Command command = GameServices::InteriorUnlockCommand(keys);
    EXPECT_EQ(command.Type, CommandType::InteriorUnlock);
    // The array travels only in the object slot, so neither its size nor its keys appear in the
    // integers.
    EXPECT_EQ(command.Int1, 0);
    EXPECT_EQ(command.Int2, 0);
    // The same array, not a copy: a later change by the caller shows through.
    keys->push_back(InteriorKey(std::uint16_t{102}));
    const auto unpacked = GameServices::InteriorUnlockCommand(command).InteriorsToUnlock;
    // An assertion and not an expectation, because the size check below dereferences the pointer.
    ASSERT_NE(unpacked, nullptr);
    // Compares addresses, since two arrays with equal contents would not prove sharing.
    EXPECT_EQ(unpacked.get(), keys.get());
    // One key from before packing and one added after it.
    EXPECT_EQ(unpacked->size(), 2u);

    // The command keeps the array alive after the caller lets go of it.
    const std::weak_ptr<std::vector<InteriorKey>> watch = keys;
    keys.reset();
    EXPECT_FALSE(watch.expired());

    // An empty array is a valid command.
    const Command empty = GameServices::InteriorUnlockCommand(std::make_shared<const std::vector<InteriorKey>>());
    // Empty is distinct from null: the pointer comes back set and can be dereferenced, while the
    // table's null command gives back null.
    EXPECT_TRUE(GameServices::InteriorUnlockCommand(empty).InteriorsToUnlock->empty());

    // An object of another type is an invalid cast.
    const Command other(CommandType::InteriorUnlock, 0, 0,
                        Framework::CommandObject::From(std::make_shared<std::string>("not an array")));
    // The braces matter. With parentheses the macro's statement would be parsed as the declaration
    // of a new variable named other, and the conversion under test would not run.
    EXPECT_THROW(GameServices::InteriorUnlockCommand{other}, Framework::InvalidCastException);
}

TEST(CommandsTest, TypeNamesAndImmediateReschedule) {
    EXPECT_EQ(Framework::TransactionTypeUtils::ToStringFast(Framework::TransactionType::AchievementComplete),
              "AchievementComplete");
    EXPECT_EQ(Framework::TransactionTypeUtils::ToStringFast(Framework::TransactionType::NonogramWin), "NonogramWin");
    EXPECT_EQ(Framework::TransactionTypeUtils::ToStringFast(Framework::TransactionType::TowerSkinPurchase),
              "TowerSkinPurchase");
    EXPECT_EQ(static_cast<int>(Framework::TransactionType::CatRelationshipToMax), 24);
    EXPECT_EQ(Framework::TransactionTypeUtils::Count, 30);
    // Values start at 0, so 30 is the first one past the last transaction type. The name lookup
    // must throw for it and not return a placeholder.
    EXPECT_THROW(Framework::TransactionTypeUtils::ToStringFast(static_cast<Framework::TransactionType>(30)),
                 Core::ArgumentOutOfRangeException);
    // The same limit for commands: the table above runs from 0 to 28, so 29 is the first value
    // without a name.
    EXPECT_THROW(Framework::CommandTypeUtils::ToStringFast(static_cast<CommandType>(29)),
                 Core::ArgumentOutOfRangeException);
    EXPECT_EQ(GameServices::ChoreRescheduleCommand::Immediate.StartTime, Core::StandardTime(0u));
    // Immediate needs no special encoding: its start time of 0 is packed like any other time and
    // gives a plain 0.
    EXPECT_EQ(static_cast<Command>(GameServices::ChoreRescheduleCommand::Immediate).Int1, 0);
}

// The numbers of the transaction types bind (they index the notifier's tables and are
// not in declaration order): every one pinned with its name.
TEST(CommandsTest, EveryTransactionTypeHasItsNumber) {
    using Framework::TransactionType;
    const struct {
        TransactionType Type;
        int Value;
        const char* Name;
    } cases[] = {
        {TransactionType::AchievementComplete, 0, "AchievementComplete"},
        {TransactionType::AdRewardPencil, 1, "AdRewardPencil"},
        {TransactionType::ChoreReschedule, 2, "ChoreReschedule"},
        {TransactionType::ChoreComplete, 3, "ChoreComplete"},
        {TransactionType::DebugMoneyPlus, 4, "DebugMoneyPlus"},
        {TransactionType::DebugMoneyMinus, 5, "DebugMoneyMinus"},
        {TransactionType::DebugAddCat, 6, "DebugAddCat"},
        {TransactionType::GiftGacha, 7, "GiftGacha"},
        {TransactionType::PouchReward, 8, "PouchReward"},
        {TransactionType::ShardPuzzleComplete, 9, "ShardPuzzleComplete"},
        {TransactionType::InteriorPurchase, 10, "InteriorPurchase"},
        {TransactionType::MissionStart, 11, "MissionStart"},
        {TransactionType::MissionComplete, 12, "MissionComplete"},
        {TransactionType::NonogramUnlockLevel, 13, "NonogramUnlockLevel"},
        {TransactionType::NonogramWin, 14, "NonogramWin"},
        {TransactionType::NonogramRefillHintItem, 15, "NonogramRefillHintItem"},
        {TransactionType::NonogramUseHintItem, 16, "NonogramUseHintItem"},
        {TransactionType::StatisticsUpdateLastPlayDate, 17, "StatisticsUpdateLastPlayDate"},
        {TransactionType::StatisticsResetConsecutivePlayDays, 18, "StatisticsResetConsecutivePlayDays"},
        {TransactionType::StatisticsIncreaseConsecutivePlayDays, 19, "StatisticsIncreaseConsecutivePlayDays"},
        {TransactionType::DevelopersLetterClaimReward, 20, "DevelopersLetterClaimReward"},
        {TransactionType::OtherlandEntranceOpen, 21, "OtherlandEntranceOpen"},
        {TransactionType::TotemMissionStart, 22, "TotemMissionStart"},
        {TransactionType::TotemMissionComplete, 23, "TotemMissionComplete"},
        {TransactionType::CatRelationshipToMax, 24, "CatRelationshipToMax"},
        {TransactionType::NonogramSkinPurchase, 25, "NonogramSkinPurchase"},
        {TransactionType::CatPurchase, 26, "CatPurchase"},
        {TransactionType::VisitCommunityReward, 27, "VisitCommunityReward"},
        {TransactionType::TowerSkinPurchase, 28, "TowerSkinPurchase"},
        {TransactionType::NonogramThemeReward, 29, "NonogramThemeReward"},
    };
    // The rows cover the values 0 to 29 without a gap. When the count grows, this fails until the
    // new type has a row with its number and name.
    ASSERT_EQ(std::size(cases), static_cast<std::size_t>(Framework::TransactionTypeUtils::Count));
    for (const auto& c : cases) {
        // The name is added to the message because a bare mismatch of two numbers would not say
        // which type has moved. The check below adds the number for the same reason.
        EXPECT_EQ(static_cast<int>(c.Type), c.Value) << c.Name;
        EXPECT_EQ(Framework::TransactionTypeUtils::ToStringFast(c.Type), c.Name) << c.Value;
    }
}
