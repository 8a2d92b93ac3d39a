// The current value of each achievement condition read from a table of records, the
// goal test at, below and above the stage's goal, a room achievement judged only by
// its own cat's interiors, and the toast lock held by its scene component while the
// tower's toasts wait.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "AchievementFixture.h"
#include "GameBase/Nonogram/NonogramLevelKey.h"
#include "GameModels/AchievementRepo.h"
#include "GameModels/CatRepo.h"
#include "GameModels/MissionResultRepo.h"
#include "GameModels/NonogramResultRepo.h"
#include "GameModels/NonogramSkinInven.h"
#include "GameModels/Statistics.h"
#include "GameModels/TowerSkinInven.h"
#include "engine/Core/FrameLoop.h"
#include "engine/Scene/GameObject.h"

namespace AchievementTest {
namespace {

using GameBase::CatType;
using GameData::AchievementConditionType;
using GameFeature::Achievement::AchievementValueEvaluator;
namespace NG = GameBase::Nonogram;

// Adds nothing to the fixture; it gives these tests their own suite name.
class AchievementCheckTest : public AchievementFixture {};

// Runs a table of changes. For a row it reads the condition's value from a new record, applies the
// change and expects the value to grow by exactly delta. Comparing differences keeps the test
// independent of what a new player starts with, such as a first cat.
TEST_F(AchievementCheckTest, EachConditionReadsItsOwnPartOfTheRecord) {
    struct Row {
        const char* what;
        AchievementConditionType type;
        // The cat whose room is counted, for BoxInteriorCount; the other rows pass 0.
        std::uint8_t argument;
        std::function<void(GameModels::UserData&)> change;
        // Expected growth, not the final value; 0 states that the change must leave this condition
        // alone.
        int delta;
    };
    // Returns a change that adds one cat with the given interiors. Both values are captured by
    // copy, because the change runs long after this call has returned.
    const auto addCat = [](CatType cat, std::uint64_t interiors) {
        return [cat, interiors](GameModels::UserData& u) {
            auto m = GameModels::CatModel::CreateNewlyMovedIn(cat, Core::StandardTime::Zero);
            // The interiors are a bit set, one bit for each owned: 0b1011 has three bits set and
            // counts 3, 0b111 also counts 3.
            m.InteriorInven = GameModels::BoxInteriorInven(cat, interiors);
            u.CatRepo->Add(m);
        };
    };
    const Row rows[] = {
        {"two cats move in", AchievementConditionType::CatCount, 0, addCat(CatType::Rock, 0), 1},
        {"interiors over every room", AchievementConditionType::InteriorCount, 0, addCat(CatType::Rock, 0b1011), 3},
        {"missions completed", AchievementConditionType::MissionCompleteCount, 0,
         [](GameModels::UserData& u) {
             u.MissionResult->SetMissionCompleted(GameBase::MissionKey::First);
             u.MissionResult->SetMissionCompleted(GameBase::MissionKey::Second);
         },
         2},
        {"normal levels", AchievementConditionType::NonogramNormalLevelCompleteCount, 0,
         [](GameModels::UserData& u) {
             // Two different normal levels are solved, and one hard level besides it, which must
             // not be counted here: the expected growth is 2, not 3.
             u.NonogramNormalModeResultRepo->DebugSetAsSolved(static_cast<NG::NonogramLevelIndex>(0), 3);
             u.NonogramNormalModeResultRepo->DebugSetAsSolved(static_cast<NG::NonogramLevelIndex>(5), 1);
             u.NonogramHardModeResultRepo->DebugSetAsSolved(static_cast<NG::NonogramLevelIndex>(1), 2);
         },
         2},
        {"hard levels", AchievementConditionType::NonogramHardLevelCompleteCount, 0,
         [](GameModels::UserData& u) {
             // The mirror of the row above: the normal level is the decoy, so the growth is 1.
             u.NonogramHardModeResultRepo->DebugSetAsSolved(static_cast<NG::NonogramLevelIndex>(1), 2);
             u.NonogramNormalModeResultRepo->DebugSetAsSolved(static_cast<NG::NonogramLevelIndex>(2), 2);
         },
         1},
        {"themes, normal plus hard", AchievementConditionType::NonogramThemeCompleteCount, 0,
         [](GameModels::UserData& u) {
             // The same theme is perfected in both modes and counts once for each, hence 2.
             u.NonogramNormalModeResultRepo->DebugSetAsPerfect(NG::NonogramThemeIndex::First);
             u.NonogramHardModeResultRepo->DebugSetAsPerfect(NG::NonogramThemeIndex::First);
         },
         2},
        {"one cat's room", AchievementConditionType::BoxInteriorCount, static_cast<std::uint8_t>(CatType::Rock),
         addCat(CatType::Rock, 0b111), 3},
        {"another cat's room does not count", AchievementConditionType::BoxInteriorCount,
         static_cast<std::uint8_t>(CatType::Nerd), addCat(CatType::Rock, 0b111), 0},
        {"gold earned", AchievementConditionType::GoldEarn, 0,
         [](GameModels::UserData& u) { u.Statistics->GoldEarn = GameBase::Gold(u.Statistics->GoldEarn.Raw() + 250); }, 250},
        {"consecutive days", AchievementConditionType::ConsecutivePlayDays, 0,
         [](GameModels::UserData& u) { u.Statistics->ConsecutivePlayDays += 4; }, 4},
        {"board skins", AchievementConditionType::NonogramSkinCount, 0,
         [](GameModels::UserData& u) { u.NonogramSkinInven->Own(GameBase::NonogramSkinKey::CheckRed); }, 1},
        {"tower skins", AchievementConditionType::TowerSkinCount, 0,
         [](GameModels::UserData& u) { u.TowerSkinInven->Own(GameBase::TowerSkinKey::Winter); }, 1},
    };
    for (const Row& row : rows) {
        // A new record for every row, so that one change cannot leak into the next row's count.
        auto data = GameModels::UserData::CreateNewbie(Core::StandardTime(100u));
        const int before = AchievementValueEvaluator::GetCurrentValueForCondition(row.type, row.argument, *data);
        row.change(*data);
        EXPECT_EQ(AchievementValueEvaluator::GetCurrentValueForCondition(row.type, row.argument, *data), before + row.delta)
            << row.what;
    }
    // A room of a cat the player does not have counts 0.
    auto data = GameModels::UserData::CreateNewbie(Core::StandardTime(100u));
    // A missing cat is an ordinary case for the evaluator: it must answer 0 and not throw.
    EXPECT_EQ(AchievementValueEvaluator::GetCurrentValueForCondition(AchievementConditionType::BoxInteriorCount,
                                                                    static_cast<std::uint8_t>(CatType::Space), *data),
              0);
    // A number outside the handled conditions is refused with an exception and not read as 0,
    // which would look like a real value.
    EXPECT_THROW(AchievementValueEvaluator::GetCurrentValueForCondition(static_cast<AchievementConditionType>(11), 0, *data),
                 std::exception);
}

TEST_F(AchievementCheckTest, TheGoalOfTheCurrentStageIsReachedAtEquality) {
    // The first achievement on gold earned: below, at and above its current goal.
    const GameData::AchievementInfo* gold = nullptr;
    // Takes the first match in table order and keeps a pointer into the installed table, which
    // stays in place during the test.
    for (const auto& info : GameData::Tables::Achievement())
        if (info.ConditionType == AchievementConditionType::GoldEarn) {
            gold = &info;
            break;
        }
    ASSERT_NE(gold, nullptr) << "the table has a gold achievement";
    // The goal is read from the table for the player's present stage, so the test holds when the
    // numbers in the table change.
    const int goal = gold->GetGoalForStage(Data->AchievementRepo->GetStage(gold->Key));
    const struct {
        int value;
        // For a goal of 100 the rows are 99, not reached, then 100 and 101, both reached.
        bool fulfilled;
    } cases[] = {{goal - 1, false}, {goal, true}, {goal + 1, true}};
    for (const auto& c : cases) {
        // Written straight into the record. The checker was built over the same Data, so it sees
        // the new amount without a transaction or a daemon.
        Data->Statistics->GoldEarn = GameBase::Gold(static_cast<std::uint32_t>(c.value));
        EXPECT_EQ(Checker->IsFulfilled(gold->Key), c.fulfilled) << c.value << " against " << goal;
    }
}

TEST_F(AchievementCheckTest, TheLockBehaviourHoldsToastsWhileEnabled) {
    auto* go = Engine::GameObject::Create("LongTake");
    // Kept inactive while the component is added, so that its lock is assigned before it is first
    // enabled and takes a hold.
    go->SetActive(false);
    go->AddComponent<GameFeature::Achievement::AchievementNotificationLockBehaviour>()->_lock = Lock;
    go->SetActive(true);
    EXPECT_EQ(Lock->Count(), 1);
    bool done = false;
    // The lock comes in as a parameter, which a coroutine copies into its own frame, so it stays
    // alive across the wait. The flag is a reference, so done must outlive the task.
    auto wait = [](std::shared_ptr<GameFeature::Achievement::AchievementToastLock> lock, bool& flag) -> Engine::Task<void> {
        co_await lock->WaitAsync();
        flag = true;
    };
    // Nothing awaits the task; its progress is seen only through done.
    wait(Lock, done).Forget();
    // Gives the waiting task several chances to finish while the hold is still in place.
    Engine::FrameLoop::Main().StepFrames(3, 0.1);
    EXPECT_FALSE(done);
    go->SetActive(false);
    EXPECT_EQ(Lock->Count(), 0);
    // The count is already 0, but the waiter resumes from the frame loop, so frames must pass
    // before done is set.
    Engine::FrameLoop::Main().StepFrames(2, 0.1);
    EXPECT_TRUE(done);
    // Takes the hold again, so that it is the destruction of an active object that has to release
    // it.
    go->SetActive(true);
    Engine::DestroyImmediate(go);
    EXPECT_EQ(Lock->Count(), 0) << "a destroyed holder gives its hold back";
}

}  // namespace
}  // namespace AchievementTest
