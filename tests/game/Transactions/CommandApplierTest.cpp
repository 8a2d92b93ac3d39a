// Each command against the change it makes to the record, the logged checks that do
// not stop a change, and the completion of a level with its snapshot and badge.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Core/Exceptions.h"
#include "GameModels/GameSnapshotIO.h"
#include "GameServices/CommandApplier.h"
#include "GameServices/Commands.h"
#include "TransactionsFixture.h"
#include "engine/Core/Log.h"

using namespace GameServices;
using namespace GameBase;
using Framework::Command;
using GameBase::Nonogram::NonogramDifficulty;
using GameBase::Nonogram::NonogramLevelIndex;
using GameBase::Nonogram::NonogramLevelKey;
using GameModels::UserData;

namespace {

// These helpers cast plain ints to the enum-typed indexes, so the tests can name levels and
// interiors by number. Difficulty is part of the key: Hard(8) and Normal(8) are different levels.
NonogramLevelKey Normal(int i) { return {NonogramDifficulty::Normal, static_cast<NonogramLevelIndex>(i)}; }
NonogramLevelKey Hard(int i) { return {NonogramDifficulty::Hard, static_cast<NonogramLevelIndex>(i)}; }
InteriorKey Interior(CatType cat, int index) { return InteriorKey(cat, static_cast<InteriorIndex>(index)); }

class CommandApplierTest : public TransactionsTest::RecordFixture {};

}  // namespace

// Runs a table of cases, each on its own fresh record: prepare it, apply one command through
// CommandApplier, check the record, then check what was logged. To cover another command, add a
// row; the loop at the end needs no change.
TEST_F(CommandApplierTest, EachCommandChangesItsPart) {
    // Passed to the commands that carry a time. It differs from the 1u used to prepare the pencil
    // case, which lets that case tell which of the two times was kept.
    const Core::StandardTime t(123456u);
    // The unlock command takes its keys through a shared pointer to a const vector. The keys
    // belong to two different cats, which shows that one command can reach beyond a single cat.
    const auto unlock = std::make_shared<const std::vector<InteriorKey>>(
        std::vector<InteriorKey>{Interior(CatType::Rock, 1), Interior(CatType::Normal, 2)});
    const GameModels::NotiBadgeId badge(GameModels::NotiBadgeCategory::NewShard, 3);
    struct Case {
        const char* Name;
        std::function<void(UserData&)> Prepare;
        // Held by value as Command, so the applier can work only from what Command itself carries.
        Command Applied;
        std::function<void(const UserData&)> Check;
        // Left empty, the case demands that nothing is logged at all. When set, the log must
        // contain this text, and the change must still have been made, since Check runs either
        // way.
        const char* Logged = "";  // a fragment the applier (or the part) logs
    };
    const auto none = [](UserData&) {};
    // Rows with no preparation rely on the defaults of a fresh record. The expected values show
    // them: 10 hint items (13 after adding 3, 9 after using one), 15 pencils (17 after adding 2),
    // two tower skins with Day among them, and one cat. Changing those defaults means changing
    // these numbers.
    const std::vector<Case> cases = {
        {"GoldPlus adds and counts as earned", none, GoldPlusCommand(Gold(5)),
         [](const UserData& d) {
             EXPECT_EQ(d.Wallet->Gold(), Gold(5));
             EXPECT_EQ(d.Statistics->GoldEarn, Gold(5));
         }},
        {"GoldPlus of 0 changes nothing", none, GoldPlusCommand(Gold(0)),
         [](const UserData& d) {
             EXPECT_EQ(d.Wallet->Gold(), Gold(0));
             EXPECT_EQ(d.Statistics->GoldEarn, Gold(0));
         }},
        {"GoldMinus takes gold and never lowers the earned total", [](UserData& d) { d.Wallet->PlusGold(Gold(10)); },
         GoldMinusCommand(Gold(3)),
         [](const UserData& d) {
             // The 10 gold went straight into the wallet, not through a GoldPlus command, so the
             // earned total is still 0 here. The command then leaves 10 - 3 = 7.
             EXPECT_EQ(d.Wallet->Gold(), Gold(7));
             EXPECT_EQ(d.Statistics->GoldEarn, Gold(0));
         }},
        {"GachaTokenPlus", none, GachaTokenPlusCommand(GachaToken(4)),
         [](const UserData& d) { EXPECT_EQ(d.Wallet->GachaToken(), GachaToken(4)); }},
        {"GachaTokenMinus", [](UserData& d) { d.Wallet->PlusGachaToken(GachaToken(4)); },
         GachaTokenMinusCommand(GachaToken(1)), [](const UserData& d) { EXPECT_EQ(d.Wallet->GachaToken(), GachaToken(3)); }},
        {"HintItemPlus", none, HintItemPlusCommand(3), [](const UserData& d) { EXPECT_EQ(d.Wallet->HintItem(), 13); }},
        {"HintItemUse takes one", none, HintItemUseCommand(), [](const UserData& d) { EXPECT_EQ(d.Wallet->HintItem(), 9); }},
        {"PencilPlus", none, PencilPlusCommand(Pencil(2)), [](const UserData& d) { EXPECT_EQ(d.PencilState->Pencil(), Pencil(17)); }},
        {"PencilSpend", [](UserData& d) { d.PencilState->ForceSpend(Pencil(10), Core::StandardTime(1u)); },
         PencilSpendCommand(Pencil(2), t),
         [](const UserData& d) {
             // 15 at the start, less 10 spent in the preparation, less 2 by the command, leaves 3.
             EXPECT_EQ(d.PencilState->Pencil(), Pencil(3));
             // The fill timer started with the first spend, at time 1, and is due 900 seconds
             // after it. A second spend at t must not restart it, or the due time would count from
             // t.
             EXPECT_EQ(d.PencilState->NextFillTime(), Core::StandardTime(1u) + Core::Second(900));  // already running
         }},
        {"NonogramLevelChange sets the difficulty's level", none, NonogramLevelChangeCommand(Hard(7)),
         [](const UserData& d) {
             EXPECT_EQ(d.NonogramProgress->HardLevel, static_cast<NonogramLevelIndex>(7));
             // Each difficulty keeps its own current level, so setting Hard leaves Normal at its
             // starting 0.
             EXPECT_EQ(d.NonogramProgress->NormalLevel, static_cast<NonogramLevelIndex>(0));
         }},
        {"NonogramEasySwitchOff", none, NonogramEasySwitchOffCommand(static_cast<NonogramLevelIndex>(4)),
         [](const UserData& d) { EXPECT_EQ(d.NonogramProgress->EasySwitchOffLevel(), static_cast<NonogramLevelIndex>(4)); }},
        {"TowerSkinAdd", none, TowerSkinAddCommand(TowerSkinKey::Night),
         [](const UserData& d) { EXPECT_TRUE(d.TowerSkinInven->Has(TowerSkinKey::Night)); }},
        {"TowerSkinAdd of an owned skin changes nothing", none, TowerSkinAddCommand(TowerSkinKey::Day),
         [](const UserData& d) { EXPECT_EQ(d.TowerSkinInven->Count(), 2); }},
        {"NonogramSkinAdd", none, NonogramSkinAddCommand(NonogramSkinKey::Pool),
         [](const UserData& d) { EXPECT_TRUE(d.NonogramSkinInven->Has(NonogramSkinKey::Pool)); }},
        {"CatAdd moves a new cat in on top", none, CatAddCommand(CatType::Rock, t),
         [t](const UserData& d) {
             // An assert, because Last() below is only meaningful if the cat was added. Inside a
             // lambda it returns from this check alone, so the remaining cases still run.
             ASSERT_EQ(d.CatRepo->Count(), 2);
             EXPECT_EQ(d.CatRepo->Last().Type, CatType::Rock);
             EXPECT_EQ(d.CatRepo->Last().FirstMetTime, t);
             EXPECT_EQ(d.CatRepo->Last().Relationship, Relationship::Zero);
         }},
        {"CatAdvanceRelationship one step", none, CatAdvanceRelationshipCommand(CatType::Normal, Relationship::First),
         [](const UserData& d) { EXPECT_EQ((*d.CatRepo)[CatType::Normal].Relationship, Relationship::First); }},
        {"CatAdvanceRelationship two steps is logged and set",
         [](UserData& d) { (*d.CatRepo)[CatType::Normal].Relationship = Relationship::Third; },
         CatAdvanceRelationshipCommand(CatType::Normal, Relationship::Last),
         [](const UserData& d) { EXPECT_EQ((*d.CatRepo)[CatType::Normal].Relationship, Relationship::Last); },
         "[CommandApplier] 새로운 Relationship 이 이전 Relationship 과 한계단 차이가 아닙니다."},
        {"InteriorAdd puts it in its cat's room", none, InteriorAddCommand(Interior(CatType::Normal, 3)),
         [](const UserData& d) {
             EXPECT_TRUE((*d.CatRepo)[CatType::Normal].InteriorInven.Owns(static_cast<InteriorIndex>(3)));
         }},
        {"InteriorUnlock unlocks each key", none, InteriorUnlockCommand(unlock),
         [](const UserData& d) {
             // The preparation adds no Rock cat, so an interior can be unlocked before its cat has
             // moved in.
             EXPECT_TRUE((*d.InteriorUnlockRegistry)[Interior(CatType::Rock, 1)]);
             EXPECT_TRUE((*d.InteriorUnlockRegistry)[Interior(CatType::Normal, 2)]);
             // Same cat as an unlocked key but another index: the unlock works per interior, not
             // per cat.
             EXPECT_FALSE((*d.InteriorUnlockRegistry)[Interior(CatType::Normal, 1)]);
         }},
        {"InteriorUnlock of an empty array unlocks nothing", none,
         InteriorUnlockCommand(std::make_shared<const std::vector<InteriorKey>>()),
         [](const UserData& d) { EXPECT_EQ(*d.InteriorUnlockRegistry, GameModels::InteriorUnlockRegistry()); }},
        {"MissionStart", none, MissionStartCommand(MissionKey::First),
         [](const UserData& d) { EXPECT_TRUE(d.MissionProgress->IsInProgress(MissionKey::First)); }},
        {"MissionComplete", [](UserData& d) { d.MissionProgress->SetInProgress(MissionKey::First); },
         MissionCompleteCommand(MissionKey::First),
         [](const UserData& d) {
             // Completion does two things: it empties the in-progress slot and records the result.
             // The next case shows that the result is recorded even when the slot was already
             // empty.
             EXPECT_TRUE(d.MissionProgress->NotInProgress());
             EXPECT_TRUE(d.MissionResult->IsCompleted(MissionKey::First));
         }},
        {"MissionComplete with none in progress is logged and recorded", none, MissionCompleteCommand(MissionKey::First),
         [](const UserData& d) { EXPECT_TRUE(d.MissionResult->IsCompleted(MissionKey::First)); },
         "[CommandApplier] 이미 진행 중인 미션이 없습니다."},
        {"TotemStateSetCatInProgress", none, TotemStateSetCatInProgressCommand(CatType::Normal),
         [](const UserData& d) { EXPECT_EQ(d.TotemState->CatInProgress.ToNullable(), CatType::Normal); }},
        {"TotemStateChangeCatToHappy clears the cat in progress",
         [](UserData& d) { d.TotemState->CatInProgress = CatType::Normal; }, TotemStateChangeCatToHappyCommand(CatType::Normal),
         [](const UserData& d) {
             // The slot is cleared because it held the very cat that became happy. In the
             // following case it holds Rock while Normal becomes happy, and it stays as it was.
             EXPECT_FALSE(d.TotemState->CatInProgress.HasValue());
             EXPECT_TRUE(d.TotemState->HappyCats[CatType::Normal]);
         }},
        {"TotemStateChangeCatToHappy keeps another cat in progress",
         [](UserData& d) { d.TotemState->CatInProgress = CatType::Rock; }, TotemStateChangeCatToHappyCommand(CatType::Normal),
         [](const UserData& d) { EXPECT_EQ(d.TotemState->CatInProgress.ToNullable(), CatType::Rock); }},
        {"TotemStateChangeCatToHappy twice is logged", [](UserData& d) { d.TotemState->HappyCats.Set(CatType::Normal); },
         TotemStateChangeCatToHappyCommand(CatType::Normal),
         [](const UserData& d) { EXPECT_TRUE(d.TotemState->HappyCats[CatType::Normal]); },
         "[CommandApplier] 이미 주어진 고양이의 토템미션을 완료한 상태입니다: Normal"},
        {"ChoreReschedule", none, ChoreRescheduleCommand(t),
         [t](const UserData& d) { EXPECT_EQ(d.ChoreSchedule->StartTime(), t); }},
        {"AchievementUpdateStage", none,
         AchievementUpdateStageCommand(static_cast<AchievementKey>(3), AchievementStage::Stage2),
         [](const UserData& d) { EXPECT_EQ(d.AchievementRepo->GetStage(static_cast<AchievementKey>(3)), AchievementStage::Stage2); }},
        {"AchievementUpdateStage after all completed is logged and set",
         [](UserData& d) { (*d.AchievementRepo)[static_cast<AchievementKey>(3)].CurrentStage = AchievementStage::AllCompleted; },
         AchievementUpdateStageCommand(static_cast<AchievementKey>(3), AchievementStage::Stage4),
         [](const UserData& d) { EXPECT_EQ(d.AchievementRepo->GetStage(static_cast<AchievementKey>(3)), AchievementStage::Stage4); },
         "[CommandApplier] 주어진 업적이 이미 모두 달성되었습니다: 3"},
        {"FlagSet", none, FlagSetCommand(FlagKey::OtherlandOpen),
         [](const UserData& d) {
             EXPECT_TRUE(d.FlagList->IsOn(FlagKey::OtherlandOpen));
             // Neither the preparation nor the command names this flag. It is on in a fresh
             // record, and setting another flag must not clear it.
             EXPECT_TRUE(d.FlagList->IsOn(FlagKey::NonogramTutorial));
         }},
        {"NotiBadgeMark", none, NotiBadgeMarkCommand(badge),
         [badge](const UserData& d) { EXPECT_TRUE(d.NotiBadgeRegistry->IsMarked(badge)); }},
        {"NotiBadgeUnmark", [badge](UserData& d) { d.NotiBadgeRegistry->Mark(badge); }, NotiBadgeUnmarkCommand(badge),
         [badge](const UserData& d) { EXPECT_FALSE(d.NotiBadgeRegistry->IsMarked(badge)); }},
        {"LastPlayDateUpdate", none, LastPlayDateUpdateCommand(Core::GameDate(4, 2, 29)),
         [](const UserData& d) { EXPECT_EQ(d.Statistics->LastPlayDate, Core::GameDate(4, 2, 29)); }},
        {"ConsecutivePlayDaysIncrease", [](UserData& d) { d.Statistics->ConsecutivePlayDays = 6; },
         ConsecutivePlayDaysIncreaseCommand(), [](const UserData& d) { EXPECT_EQ(d.Statistics->ConsecutivePlayDays, 7); }},
        {"ConsecutivePlayDaysReset sets 1, not 0", [](UserData& d) { d.Statistics->ConsecutivePlayDays = 6; },
         ConsecutivePlayDaysResetCommand(), [](const UserData& d) { EXPECT_EQ(d.Statistics->ConsecutivePlayDays, 1); }},
    };
    for (const Case& c : cases) {
        // Adds the case name to any failure in this iteration, including those raised inside the
        // Check lambda, whose line alone would not tell which row was running.
        SCOPED_TRACE(c.Name);
        // GoogleTest has already called SetUp once before the body, so the first pass calls it
        // twice in a row with no TearDown between. The fixture's SetUp has to cope with that.
        SetUp();
        c.Prepare(*Data);
        // Created after Prepare, so messages from the preparation do not count. It is still
        // capturing while Check runs, so a check that logs would fail a case that expects silence.
        Engine::LogCapture log;
        // A new applier for each case, built from the Data that the SetUp above left in place.
        CommandApplier(Data).Apply(c.Applied);
        c.Check(*Data);
        // Tests the first character: an empty string starts with its terminator, which is false.
        if (*c.Logged) {
            EXPECT_TRUE(log.Contains(c.Logged));
        } else {
            // The streamed message is evaluated only when the expectation fails, so front() is
            // never called on an empty list.
            EXPECT_TRUE(log.Lines().empty()) << log.Lines().front().Text;
        }
        TearDown();
    }
    // The last iteration ended with TearDown, and GoogleTest calls it once more after the body.
    // This SetUp keeps the two paired.
    SetUp();
}

TEST_F(CommandApplierTest, AnUnknownCommandTypeThrows) {
    try {
        // The cast builds a command whose type the applier does not handle. It has to throw rather
        // than silently skip the command.
        CommandApplier(Data).Apply(Command(static_cast<Framework::CommandType>(29)));
        ADD_FAILURE() << "applied";
    } catch (const Core::InvalidOperationException& e) {
        // rfind with position 0 can match only at the start, so this is a prefix test. The rest of
        // the message is left open.
        EXPECT_EQ(std::string(e.what()).rfind("Unhandled command type: ", 0), 0u);
    }
}

TEST_F(CommandApplierTest, CompletingALevelStoresStarsDeletesItsSnapshotAndMarksAFinishedTheme) {
    CommandApplier applier(Data);
    // The badge id pairs a category with a theme number, here Hard theme 1.
    const GameModels::NotiBadgeId themeDone(GameModels::NotiBadgeCategory::NonogramHardThemeDone, 1);
    // Hard theme 1 holds levels 8 to 15; all but the last are done, out of order.
    for (const int level : {15, 9, 10, 11, 12, 13, 14}) Data->NonogramHardModeResultRepo->SetCompleted(
        static_cast<NonogramLevelIndex>(level), 2);

    // Asserted, because the later check that the snapshot is gone would prove nothing if it had
    // never been saved.
    ASSERT_TRUE(GameModels::GameSnapshotIO::Save(Hard(8), GameModels::GameSnapshot(std::vector<Nonogram::FillState>(100), 0)));
    applier.Apply(NonogramLevelCompleteCommand(Hard(8), 3));
    EXPECT_EQ(Data->NonogramHardModeResultRepo->GetStarCount(static_cast<NonogramLevelIndex>(8)), 3);
    EXPECT_FALSE(GameModels::GameSnapshotIO::Exists(Hard(8)));
    EXPECT_TRUE(Data->NotiBadgeRegistry->IsMarked(themeDone));
    // Exactly one badge: finishing the theme marks its own id and nothing else.
    EXPECT_EQ(Data->NotiBadgeRegistry->Count(), 1);

    // A replay: the snapshot goes again, the finished theme marks nothing new even
    // after its badge was claimed.
    Data->NotiBadgeRegistry->Unmark(themeDone);
    // The first completion deleted the snapshot, so the replay needs a new one to show that
    // deletion happens on every completion, not just the first.
    ASSERT_TRUE(GameModels::GameSnapshotIO::Save(Hard(8), GameModels::GameSnapshot(std::vector<Nonogram::FillState>(100), 0)));
    applier.Apply(NonogramLevelCompleteCommand(Hard(8), 3));
    EXPECT_FALSE(GameModels::GameSnapshotIO::Exists(Hard(8)));
    // Level 8 was already done before this replay, so the theme did not become finished by it. The
    // badge belongs to that transition, otherwise each replay would bring back a claimed badge.
    EXPECT_EQ(Data->NotiBadgeRegistry->Count(), 0);

    // A level of an unfinished theme marks nothing; the Normal category is its own.
    applier.Apply(NonogramLevelCompleteCommand(Normal(0), 1));
    EXPECT_EQ(Data->NonogramNormalModeResultRepo->GetStarCount(static_cast<NonogramLevelIndex>(0)), 1);
    EXPECT_EQ(Data->NotiBadgeRegistry->Count(), 0);
    // Together with level 0 above, this completes Normal levels 0 to 11, one star each. The badge
    // is checked only after the loop, so the test does not pin down which level finishes the
    // theme, only that theme 0 is finished by then and that one star per level is enough.
    for (int level = 1; level < 12; ++level) applier.Apply(NonogramLevelCompleteCommand(Normal(level), 1));
    EXPECT_TRUE(Data->NotiBadgeRegistry->IsMarked(
        GameModels::NotiBadgeId(GameModels::NotiBadgeCategory::NonogramNormalThemeDone, 0)));
}
