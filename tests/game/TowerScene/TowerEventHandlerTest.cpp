// The tower's event handler: each request of the game event bus and each world tap
// reaches the tower's service interface with its arguments; the level-start rule (free,
// paid, unaffordable, refused payment); the auto-play edge at the end of a difficulty;
// the move-in box's lock; and the subscriptions removed on disposal.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "App/SceneLoader.h"
#include "Core/Exceptions.h"
#include "GameFeature.NonogramGame/NonogramLevelDataFactory.h"
#include "GameModels/GameSnapshotIO.h"
#include "GameModels/MissionProgressModel.h"
#include "GameModels/MissionResultRepo.h"
#include "GameModels/NonogramProgressModel.h"
#include "GameModels/UserData.h"
#include "GameModels/UserPref.h"
#include "GameServices/GameEventBus.h"
#include "GameServices/IInteriorShopStarter.h"
#include "GameServices/IMissionRunner.h"
#include "GameServices/INonogramGameStartFlow.h"
#include "TowerScene/StandInPopups.h"
#include "TowerScene/TowerEventHandler.h"
#include "WorldObjects/WorldObjectEventBus.h"
#include "engine/Tasks/TaskCompletionSource.h"
#include "game/Framework/FrameworkFixture.h"

namespace {

using GameBase::Nonogram::NonogramDifficulty;
using GameBase::Nonogram::NonogramLevelIndex;
using GameBase::Nonogram::NonogramLevelKey;
using GameServices::NonogramLevelUnlockSpecs;

NonogramLevelKey Key(NonogramDifficulty d, int index) { return {d, static_cast<NonogramLevelIndex>(index)}; }

// Records every call with its arguments; the summary it gives is set by the test.
class FakeStartFlow final : public GameServices::INonogramGameStartFlow {
public:
    // What PlayLevelKey answers; the auto-play test sets it for each case.
    NonogramLevelKey PlayKey = Key(NonogramDifficulty::Normal, 0);
    NonogramLevelUnlockSpecs Specs;  // its LevelKey is the asked one
    // When set, LoadOrUnlockLevel gives no snapshot, which stands for a payment that did not go
    // through.
    bool RefuseCharge = false;
    std::vector<std::string> Calls;
    // The snapshot last handed to ContinueLevelWithTransitionAsync, empty until then. The replay
    // test compares it with the saved board.
    std::optional<GameModels::GameSnapshot> Continued;
    int ContinuedBoardSize = 0;
    // Holds the transition open: the task given out stays pending until the test sets a result, so
    // a test can look at the state before and after.
    Engine::TaskCompletionSource<Engine::GameObject*> Transition;

    NonogramLevelKey PlayLevelKey() const override { return PlayKey; }
    Engine::Task<void> OpenNotEnoughPencilAsync() override {
        Calls.push_back("NotEnoughPencil");
        return Engine::Tasks::CompletedTask();
    }
    NonogramLevelUnlockSpecs SummarizeUnlockSpecs(NonogramLevelKey levelKey) override {
        Calls.push_back("Summarize " + levelKey.ToString());
        // Works on a copy, so the Specs set by the test keep their own LevelKey while the answer
        // carries the key that was asked for.
        NonogramLevelUnlockSpecs s = Specs;
        s.LevelKey = levelKey;
        return s;
    }
    std::optional<GameModels::GameSnapshot> LoadOrUnlockLevel(const GameBase::Nonogram::LevelData& data,
                                                               const NonogramLevelUnlockSpecs& specs) override {
        // Logged before the refusal is looked at, so a refused payment leaves this entry with no
        // Continue after it.
        Calls.push_back("LoadOrUnlock " + specs.LevelKey.ToString());
        if (RefuseCharge) return std::nullopt;
        // A new board made from the level data, whatever the specs say; a saved one is not read
        // here.
        return GameModels::GameSnapshot(data);
    }
    Engine::Task<Engine::GameObject*> ContinueLevelWithTransitionAsync(NonogramLevelKey key, GameBase::Nonogram::LevelData data,
                                                                      GameModels::GameSnapshot snapshot,
                                                                      VeilCallback) override {
        Calls.push_back("Continue " + key.ToString());
        Continued = std::move(snapshot);
        // Only the size is kept, enough to check which level data the handler built.
        ContinuedBoardSize = data.Size;
        return Transition.Task();
    }
};

class FakeShopStarter final : public GameServices::IInteriorShopStarter {
public:
    std::vector<GameBase::CatType> Started;
    // Keeps StartAsync pending until the test sets a result.
    Engine::TaskCompletionSource<Engine::GameObject*> Activity;
    Engine::GameObject* Start(const Engine::Prefab&, GameBase::CatType cat) override {
        // Both ways of starting write to the same list, so Started does not tell which one was
        // used.
        Started.push_back(cat);
        return nullptr;
    }
    Engine::Task<Engine::GameObject*> StartAsync(GameBase::CatType cat) override {
        Started.push_back(cat);
        return Activity.Task();
    }
};

class FakeMissionRunner final : public GameServices::IMissionRunner {
public:
    std::vector<std::string> Calls;
    // Writes a key as "requester:subindex". The casts to int make both parts print as numbers.
    static std::string Name(GameBase::MissionKey k) {
        return std::to_string(static_cast<int>(k.Requester)) + ":" + std::to_string(static_cast<int>(k.SubIndex));
    }
    void RunAcceptMissionAsync(GameBase::MissionKey key) override { Calls.push_back("Accept " + Name(key)); }
    void RunCompleteMissionAsync(GameBase::MissionKey key) override { Calls.push_back("Complete " + Name(key)); }
};

// Runs the real TowerEventHandler in a container of its own, with fakes behind the start flow,
// shop and mission interfaces. Tests raise requests on Bus or WorldBus, then read the fakes' call
// lists or look for an opened popup. The container holds the same Record, buses and fakes as the
// fixture, so a change made by a test is seen by the handler.
class TowerEventHandlerTest : public FrameworkTest::FrameworkFixture {
protected:
    void SetUp() override {
        FrameworkFixture::SetUp();
        Engine::Paths::SetCacheFolder(std::filesystem::path(ZEL_BINARY_DIR) / "test-towerhandler-cache");
        // Saved boards are deleted here and again in TearDown, so a board left by one test cannot
        // change the next. The cache folder is set first, to one that belongs to these tests.
        GameModels::GameSnapshotIO::DeleteAll();
        TowerScene::StandInPopups::RegisterMissing();
        Record = GameModels::UserData::CreateNewbie(Core::StandardTime(1'700'000'000u));
        // A sub-container, so that a test can dispose the handler's bindings while the fixture's
        // own Container lives on.
        Scene = Container->CreateSubContainer();
        Scene->BindInstance(Record);
        App::UserDataPropertyInstaller::InstallBindings(*Scene, Record);
        Bus = std::make_shared<GameServices::GameEventBus>();
        Scene->Install(*Bus);
        WorldBus = std::make_shared<WorldObjects::WorldObjectEventBus>();
        Scene->BindInstance(WorldBus);
        // Bound to the fixture's own instance, so the calls the handler makes can be read from
        // StartFlow.
        Scene->BindInterfacesTo<FakeStartFlow, GameServices::INonogramGameStartFlow>().FromInstance(StartFlow);
        Scene->BindInterfacesTo<FakeShopStarter, GameServices::IInteriorShopStarter>().FromInstance(Shop);
        Scene->BindInterfacesTo<FakeMissionRunner, GameServices::IMissionRunner>().FromInstance(Missions);
        // No instance is given: the container makes the handler. The tests never resolve it
        // themselves, so it must be subscribed by the time SetUp ends.
        Scene->BindInterfacesTo<TowerScene::TowerEventHandler>();
        // Comes after the last binding, since the handler depends on those above.
        Scene->Finalize(nullptr);
    }
    void TearDown() override {
        // Scene is null when the test has already disposed it. Otherwise it goes before the base
        // fixture is torn down.
        if (Scene) Scene->Dispose();
        GameModels::GameSnapshotIO::DeleteAll();
        FrameworkFixture::TearDown();
    }
    bool Opened(const char* address) { return Stack().FindOpenedByName(address) != nullptr; }
    // Sets both places that describe the player's position: the selected difficulty in the
    // preferences and the reached index in the record.
    void SetProgress(NonogramDifficulty d, int index) {
        Scene->Resolve<GameModels::UserPref>()->NonogramGame.SetSelectedDifficulty(d);
        (*Record->NonogramProgress)[d] = static_cast<NonogramLevelIndex>(index);
    }

    std::shared_ptr<GameModels::UserData> Record;
    std::shared_ptr<Engine::DiContainer> Scene;
    std::shared_ptr<GameServices::GameEventBus> Bus;
    std::shared_ptr<WorldObjects::WorldObjectEventBus> WorldBus;
    // Made with the fixture, before SetUp binds it, so a test may change its answers at any time
    // before raising a request.
    std::shared_ptr<FakeStartFlow> StartFlow = std::make_shared<FakeStartFlow>();
    std::shared_ptr<FakeShopStarter> Shop = std::make_shared<FakeShopStarter>();
    std::shared_ptr<FakeMissionRunner> Missions = std::make_shared<FakeMissionRunner>();
};

TEST_F(TowerEventHandlerTest, APlayRequestStartsTheLevelOnlyWhenItIsFreeOrAffordable) {
    struct Case {
        const char* name;
        bool completed, snapshot, affordable, refuse;
        std::vector<std::string> calls;
    };
    // One of the first three flags is enough to go on to LoadOrUnlock. With none of them the
    // pencil popup is asked for and nothing is charged. A refused payment ends the list after
    // LoadOrUnlock.
    const std::vector<Case> cases = {
        {"completed", true, false, false, false, {"Summarize Normal:12", "LoadOrUnlock Normal:12", "Continue Normal:12"}},
        {"saved board", false, true, false, false, {"Summarize Normal:12", "LoadOrUnlock Normal:12", "Continue Normal:12"}},
        {"affordable", false, false, true, false, {"Summarize Normal:12", "LoadOrUnlock Normal:12", "Continue Normal:12"}},
        {"unaffordable", false, false, false, false, {"Summarize Normal:12", "NotEnoughPencil"}},
        {"payment refused", false, false, true, true, {"Summarize Normal:12", "LoadOrUnlock Normal:12"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StartFlow->Calls.clear();
        // A new source for each case: the one before may already be completed, and its task would
        // then be finished at once.
        StartFlow->Transition = {};
        // Clears the flags of the previous case before the new ones are set.
        StartFlow->Specs = {};
        StartFlow->Specs.IsCompleted = c.completed;
        StartFlow->Specs.WasSnapshotExist = c.snapshot;
        StartFlow->Specs.IsUnlockCostAffordable = c.affordable;
        StartFlow->RefuseCharge = c.refuse;
        auto task = GameServices::GameEventBus::Raise(Bus->RequestNonogramPlayLevel, Key(NonogramDifficulty::Normal, 12));
        EXPECT_EQ(StartFlow->Calls, c.calls);
        // Only a list that reaches Continue has three entries, so its length tells whether the
        // level starts.
        const bool starts = c.calls.size() == 3;
        ASSERT_EQ(task.has_value(), starts) << "a level that does not start gives no task";
        if (!starts) continue;
        // The expected size comes from the same factory, given the same key and the record's
        // easy-mode setting.
        EXPECT_EQ(StartFlow->ContinuedBoardSize,
                  GameFeature::NonogramGame::NonogramLevelDataFactory::Create(Key(NonogramDifficulty::Normal, 12),
                                                                              Record->NonogramProgress->EasySwitchOffLevel())
                      .Size)
            << "the level data of the key, in easy mode as the record says";
        EXPECT_FALSE(task->IsCompleted()) << "the task ends when the level has been shown";
        // Ends the transition; the handler's task follows within the next frame.
        StartFlow->Transition.TrySetResult(nullptr);
        Frame();
        EXPECT_TRUE(task->IsCompletedSuccessfully());
    }
}

TEST_F(TowerEventHandlerTest, AutoPlayPastTheLastLevelOpensTheDifficultySelector) {
    struct Case {
        NonogramDifficulty difficulty;
        int progress;
        bool opensSelector;
    };
    // Both sides of each edge: with Normal, index 779 still plays and 780 opens the selector; with
    // Hard, 527 plays and 528 opens it.
    for (const Case& c : {Case{NonogramDifficulty::Normal, 780, true}, Case{NonogramDifficulty::Normal, 779, false},
                          Case{NonogramDifficulty::Hard, 528, true}, Case{NonogramDifficulty::Hard, 527, false}}) {
        const NonogramLevelKey key = Key(c.difficulty, c.progress);
        SCOPED_TRACE(key.ToString());
        StartFlow->Calls.clear();
        StartFlow->Specs = {};
        // Affordable, so the playable cases are not stopped by the pencil rule.
        StartFlow->Specs.IsUnlockCostAffordable = true;
        // The start flow's key and the record's progress are set to the same level, so the two
        // agree in every case.
        StartFlow->PlayKey = key;
        SetProgress(c.difficulty, c.progress);
        auto task = GameServices::GameEventBus::Raise(Bus->RequestNonogramAutoPlayLevel);
        Frame(3);
        EXPECT_EQ(Opened(TowerScene::TowerEventHandler::DifficultySelectorAddress), c.opensSelector);
        // No task comes back when the selector opens, so a raiser can tell that no level was
        // started.
        EXPECT_EQ(task.has_value(), !c.opensSelector);
        if (c.opensSelector) {
            EXPECT_TRUE(StartFlow->Calls.empty()) << "no level flow starts";
            // Closes the selector, or the next case would find it still open.
            PressBack();
            Frame(20);
        } else {
            ASSERT_FALSE(StartFlow->Calls.empty());
            // The first call is the summary, so an auto-play request goes through the same start
            // rule as a play request.
            EXPECT_EQ(StartFlow->Calls.front(), "Summarize " + key.ToString()) << "the start flow's play level";
        }
    }
}

TEST_F(TowerEventHandlerTest, ReplayStartsFromAFreshBoardThatReplacesTheSavedOne) {
    const NonogramLevelKey key = Key(NonogramDifficulty::Normal, 5);
    GameModels::GameSnapshot halfDone(std::vector<std::uint8_t>(26, 0x55));  // 10 x 10, cells filled
    // The half-done board must really be on disk, or the check that it gets replaced would prove
    // nothing.
    ASSERT_TRUE(GameModels::GameSnapshotIO::Save(key, halfDone));
    auto task = GameServices::GameEventBus::Raise(Bus->RequestNonogramReplayLevel, key);
    // Unlike a play request, a replay calls neither SummarizeUnlockSpecs nor LoadOrUnlockLevel.
    EXPECT_EQ(StartFlow->Calls, std::vector<std::string>{"Continue Normal:5"}) << "no summary, nothing charged";
    ASSERT_TRUE(StartFlow->Continued.has_value());
    GameModels::GameSnapshot saved;
    ASSERT_TRUE(GameModels::GameSnapshotIO::TryLoad(key, saved));
    // The board on disk and the one handed to the start flow must be equal, so leaving and coming
    // back gives the same fresh game.
    EXPECT_EQ(saved, *StartFlow->Continued) << "the fresh board is the saved one now";
    EXPECT_NE(saved, halfDone);
    EXPECT_EQ(saved.WrongGuessCount(), 0);
    StartFlow->Transition.TrySetResult(nullptr);
    Frame();
    EXPECT_TRUE(task.IsCompletedSuccessfully());
}

TEST_F(TowerEventHandlerTest, ShopAndMissionRequestsReachTheirInterfaces) {
    // Creating the handler must not run a mission by itself.
    EXPECT_TRUE(Missions->Calls.empty());
    auto shop = GameServices::GameEventBus::Raise(Bus->RequestInteriorShopStart, GameBase::CatType::Normal);
    EXPECT_EQ(Shop->Started, std::vector<GameBase::CatType>{GameBase::CatType::Normal});
    EXPECT_FALSE(shop.IsCompleted()) << "the raiser waits for the shop to have started";
    // The raiser's task ends only after the shop's own task does.
    Shop->Activity.TrySetResult(nullptr);
    Frame();
    EXPECT_TRUE(shop.IsCompletedSuccessfully());

    const GameBase::MissionKey second = GameBase::MissionKey::Second;
    GameServices::GameEventBus::Raise(Bus->RequestRunMissionAccept, second);
    EXPECT_EQ(Missions->Calls, std::vector<std::string>{"Accept " + FakeMissionRunner::Name(second)});

    // Completing needs a mission in progress: without one the raiser sees the failure.
    EXPECT_THROW(GameServices::GameEventBus::Raise(Bus->RequestRunMissionComplete), Core::InvalidOperationException);
    // The complete request carries no key; the handler takes the mission in progress from the
    // record, here First.
    Record->MissionProgress->SetInProgress(GameBase::MissionKey::First);
    GameServices::GameEventBus::Raise(Bus->RequestRunMissionComplete);
    // Only the last entry is compared, as the earlier Accept is still in the list.
    EXPECT_EQ(Missions->Calls.back(), "Complete " + FakeMissionRunner::Name(GameBase::MissionKey::First));
}

TEST_F(TowerEventHandlerTest, TheMoveInBoxOpensTheNewCatPopupOnlyAtItsTowerLevel) {
    // A newbie's tower is at level 1.
    const auto level = [](int n) { return static_cast<GameBase::TowerLevel>(n); };
    ASSERT_EQ(Record->MissionResult->TowerLevel(), level(1));
    // The box's level is above the tower's, so the answer is the lock animation and no popup is
    // requested.
    EXPECT_EQ(WorldBus->RaiseClickMoveInBox(level(2)), WorldObjects::MoveInBoxActionType::LockAnimation);
    // Gives a wrongly requested popup time to appear, so that its absence below means something.
    Frame(3);
    EXPECT_FALSE(Opened(TowerScene::TowerEventHandler::NewCatPopupAddress));
    // The same click with the box at the tower's own level gives the impact and opens the popup.
    EXPECT_EQ(WorldBus->RaiseClickMoveInBox(level(1)), WorldObjects::MoveInBoxActionType::Impact);
    Frame(3);
    EXPECT_TRUE(Opened(TowerScene::TowerEventHandler::NewCatPopupAddress));
    WorldBus->RaiseClickTreasureButton(GameBase::CatType::Normal);  // nothing happens
}

TEST_F(TowerEventHandlerTest, TheFlowsAreResolvedOnFirstUseAndTheSubscriptionsGoWithTheHandler) {
    // The use count shows who holds the fake: here the fixture's member and the container's
    // binding.
    EXPECT_EQ(StartFlow.use_count(), 2) << "the test and the container: not resolved yet";
    GameServices::GameEventBus::Raise(Bus->RequestNonogramPlayLevel, Key(NonogramDifficulty::Hard, 0));
    // The third reference is still there after the request has returned, so the handler keeps the
    // flow instead of resolving it each time.
    EXPECT_EQ(StartFlow.use_count(), 3) << "kept by the handler";
    // Shows that the subscription was there before disposal; without this the checks below could
    // pass on a bus that was never connected.
    ASSERT_TRUE(Bus->RequestNonogramPlayLevel);
    Scene->Dispose();
    // Drops the container, so TearDown finds a null Scene and does not dispose it again.
    Scene.reset();
    // The fixture holds its own pointers to both buses, so they outlive the container. Each
    // callback must be empty by now, or a later raise would reach a handler that is gone.
    for (bool set : {static_cast<bool>(Bus->RequestNonogramPlayLevel), static_cast<bool>(Bus->RequestNonogramAutoPlayLevel),
                     static_cast<bool>(Bus->RequestNonogramReplayLevel), static_cast<bool>(Bus->RequestInteriorShopStart),
                     static_cast<bool>(Bus->RequestRunMissionAccept), static_cast<bool>(Bus->RequestRunMissionComplete),
                     static_cast<bool>(WorldBus->OnClickMoveInBox), static_cast<bool>(WorldBus->OnClickTreasureButton)})
        EXPECT_FALSE(set);
}

}  // namespace
