// The chore schedule by the wall clock: its start with the third cat (or at the first
// tower start of a record that already has three), its survival across launches, its
// availability as the clock moves (also backwards), and the chore bubble's rules.
#include <gtest/gtest.h>

#include "ChoreFixture.h"
#include "Core/StandardTime.h"
#include "GameBase/SaveFlag.h"
#include "GameFeature.CatBubble/CatBubbleManager.h"
#include "GameFeature.ChoreGame/ChoreDaemons.h"
#include "GameModels/ChoreScheduleModel.h"
#include "GameModels/PencilState.h"
#include "WorldObjects/TowerActor.h"
#include "engine/Scene/SceneManager.h"

namespace {

using GameFeature::CatBubble::CatBubbleManager;
using GameFeature::CatBubble::CatBubbleType;
using GameFeature::ChoreGame::ChoreBubbleShowDaemon;

class ChoreScheduleTest : public ChoreFixture {
protected:
    Core::StandardTime StartTime() { return User()->ChoreSchedule->StartTime(); }
    static ChoreBubbleShowDaemon* BubbleDaemon() { return Engine::FindObjectOfType<ChoreBubbleShowDaemon>(true); }
    // Switches the daemon's object off and on again, as a covering full-screen mode does.
    static void ReEnable() {
        auto* go = BubbleDaemon()->gameObject();
        go->SetActive(false);
        Step();
        go->SetActive(true);
        Step();
    }
    bool AnyChoreBubble() { return Get<CatBubbleManager>()->AnyReserved(CatBubbleType::Chore); }
};

TEST_F(ChoreScheduleTest, ThirdCatStartsTheScheduleOnceAndItSurvivesLaunches) {
    auto transactor = Get<GameServices::Transactor>();
    ASSERT_EQ(User()->CatRepo->Count(), 1);
    ASSERT_TRUE(transactor->ExecuteDebugAddCat(GameBase::CatType::Rock));
    StepSeconds(3);
    EXPECT_FALSE(User()->ChoreSchedule->IsBootstrapped());  // two cats: nothing yet

    // The third cat's transaction is still open when its notification arrives: the
    // schedule is made a second later, 1800 s after that moment.
    ASSERT_TRUE(transactor->ExecuteDebugAddCat(GameBase::CatType::Nerd));
    Clock->Advance(1);
    StepSeconds(0.5);
    EXPECT_FALSE(User()->ChoreSchedule->IsBootstrapped());
    StepSeconds(1);
    ASSERT_TRUE(User()->ChoreSchedule->IsBootstrapped());
    const Core::StandardTime first = StartTime();
    EXPECT_EQ(first, Core::Chrono::Now() + Core::Second(1800));

    // The next launches keep it: a bootstrapped record is never rescheduled.
    Clock->Advance(600);
    Relaunch();
    EXPECT_EQ(StartTime(), first);
    ASSERT_TRUE(transactor = Get<GameServices::Transactor>());
    ASSERT_TRUE(transactor->ExecuteDebugAddCat(GameBase::CatType::Boss));
    StepSeconds(3);
    EXPECT_EQ(StartTime(), first);
    Relaunch();
    EXPECT_EQ(StartTime(), first);
}

TEST_F(ChoreScheduleTest, RecordWithThreeCatsAndNoScheduleStartsAtTheTowerStart) {
    auto transactor = Get<GameServices::Transactor>();
    // Three cats while no daemon listens (made before the chores were known): the
    // schedule is left unset by hand, as an older record would have it.
    ASSERT_TRUE(transactor->ExecuteDebugAddCat(GameBase::CatType::Rock));
    ASSERT_TRUE(transactor->ExecuteDebugAddCat(GameBase::CatType::Nerd));
    StepSeconds(3);
    User()->ChoreSchedule->ForceSetStartTime(Core::StandardTime::FarFuture);
    Get<GameBase::SaveFlag>()->IsDirty = true;
    Clock->Advance(100);
    Relaunch();
    ASSERT_TRUE(User()->ChoreSchedule->IsBootstrapped());
    EXPECT_LE(StartTime(), Core::Chrono::Now() + Core::Second(1800));
    EXPECT_GE(StartTime(), Core::Chrono::Now() + Core::Second(1798));
}

TEST_F(ChoreScheduleTest, BubbleFollowsTheClockAndThePencils) {
    OwnCats(3);
    GiveBond();
    ASSERT_NE(BubbleDaemon(), nullptr);
    const Core::StandardTime due = StartTime();
    ASSERT_TRUE(User()->ChoreSchedule->IsBootstrapped());

    // Before the time, no bubble; a clock set back keeps it away; at the time it shows.
    const double base = Clock->UtcNowSeconds();
    const double dueAt = base + static_cast<double>(static_cast<std::int64_t>(due.Value()) - static_cast<std::int64_t>(Core::Chrono::Now().Value()));
    Clock->Set(dueAt - 1);
    ReEnable();
    EXPECT_FALSE(AnyChoreBubble());
    Clock->Set(dueAt - 86400);
    ReEnable();
    EXPECT_FALSE(AnyChoreBubble());
    Clock->Set(dueAt);

    struct Case {
        int Pencils;
        bool Bubble;
    };
    const Case cases[] = {{7, true}, {8, false}, {14, false}, {15, true}, {30, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Pencils);
        for (int i = 0; i < User()->CatRepo->Count(); ++i) Get<CatBubbleManager>()->TryRemove((*User()->CatRepo)[i].Type, CatBubbleType::Chore);
        SetPencils(c.Pencils);
        ReEnable();
        EXPECT_EQ(AnyChoreBubble(), c.Bubble);
    }
    // One chore bubble at most.
    int reserved = 0;
    ReEnable();
    for (int i = 0; i < User()->CatRepo->Count(); ++i)
        reserved += Get<CatBubbleManager>()->IsReserved((*User()->CatRepo)[i].Type, CatBubbleType::Chore);
    EXPECT_EQ(reserved, 1);
}

TEST_F(ChoreScheduleTest, NoBubbleWithoutBondOrOnTheFirstEnabling) {
    OwnCats(3);
    User()->ChoreSchedule->ForceSetStartTime(Core::Chrono::Now());
    SetPencils(3);
    // Every cat at no bond: nothing.
    for (int i = 0; i < User()->CatRepo->Count(); ++i) (*User()->CatRepo)[i].Relationship = GameBase::Relationship::Zero;
    ReEnable();
    EXPECT_FALSE(AnyChoreBubble());
    // A fresh daemon's first enabling only counts itself, even with a chore due.
    GiveBond();
    auto* tower = Engine::FindObjectOfType<WorldObjects::TowerActor>(true);
    auto* fresh = Engine::GameObject::Create("FreshDaemon", tower->transform());
    auto* daemon = fresh->AddComponent<ChoreBubbleShowDaemon>();
    Tower().Inject(*daemon);
    daemon->_towerActor = tower;
    EXPECT_FALSE(AnyChoreBubble());
    fresh->SetActive(false);
    fresh->SetActive(true);
    EXPECT_TRUE(AnyChoreBubble());
}

}  // namespace
