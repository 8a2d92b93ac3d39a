// Starting a level from the tower: what each level costs, the payment and the board
// written before it, the levels that start free (completed, saved, a saved board that
// no longer fits), a refused payment that starts and charges nothing, and the
// transition behind the veil into the level and back to the tower, after which nothing
// is held.
#include <filesystem>
#include <optional>

#include "App/SceneTransition.h"
#include "CoreScene/WorldCameraDisableFlag.h"
#include "Framework/Command.h"
#include "FrameworkScene/InputLock.h"
#include "FrameworkScene/TouchLock.h"
#include "GameBase/SaveFlag.h"
#include "GameBase/TransformContainer.h"
#include "GameFeature.NonogramGame/NonogramGameContext.h"
#include "GameFeature.NonogramGame/NonogramLevelDataFactory.h"
#include "GameFeature.NonogramStart/ActionBehaviour_NonogramPlay.h"
#include "GameFeature.NonogramStart/NonogramGameStartFlow.h"
#include "GameModels/GameSnapshotIO.h"
#include "GameModels/NonogramResultRepo.h"
#include "GameModels/PencilState.h"
#include "GameModels/UserData.h"
#include "GameServices/GameEventBus.h"
#include "GameServices/INonogramGameStartFlow.h"
#include "GameServices/Transactor.h"
#include "TowerFixture.h"
#include "engine/Scene/GameObject.h"
#include "engine/Scene/RectTransform.h"

namespace {

namespace NG = GameBase::Nonogram;
using GameFeature::NonogramStart::NonogramGameStartFlow;

// The index counts from zero: Key(Normal, 0) is the first level and Key(Normal, 3) the fourth.
NG::NonogramLevelKey Key(NG::NonogramDifficulty d, int index) { return {d, static_cast<NG::NonogramLevelIndex>(index)}; }
constexpr auto Normal = NG::NonogramDifficulty::Normal;
constexpr auto Hard = NG::NonogramDifficulty::Hard;

// Tests drive the start flow in two ways: directly, by summarizing a level's cost and then loading
// or paying for it, or through the event bus as the play button does. Pencils and saved boards
// show what was charged and kept.
class StartFlowTest : public TowerFixture {
protected:
    void SetUp() override {
        TowerFixture::SetUp();
        EnterTowerFromTitle();
        StepSeconds(1.5);
        Record = Get<GameModels::UserData>();
        Flow = Get<GameServices::INonogramGameStartFlow>();
    }
    int Pencils() const { return Record->PencilState->Pencil().Raw(); }
    // Sets an exact balance by spending everything held and then adding n. With 15 pencils,
    // SetPencils(1) goes 15, 0, 1. It works on the pencil state directly, without a transaction,
    // and n has to fit in 16 unsigned bits.
    void SetPencils(int n) {
        Record->PencilState->ForceSpend(Record->PencilState->Pencil(), Core::StandardTime(0));
        Record->PencilState->ForceAdd(GameBase::Pencil(static_cast<std::uint16_t>(n)));
    }
    static NG::LevelData Data(NG::NonogramLevelKey key) { return GameFeature::NonogramGame::NonogramLevelDataFactory::Create(key, {}); }
    // Started levels hang below this transform, so finding a game context under it is how the
    // tests tell whether a level has been made.
    Engine::Transform* ActivityRoot() { return Get<GameBase::TransformContainer>()->ActivityRoot.get(); }

    std::shared_ptr<GameModels::UserData> Record;
    std::shared_ptr<GameServices::INonogramGameStartFlow> Flow;
};

// Only summaries are requested here. Nothing is paid and no board is written, which is why a
// snapshot is expected to be absent in every row.
TEST_F(StartFlowTest, EachLevelCostsItsDifficultysPencilsAndTheFirstHardLevelOneUntilSolved) {
    // The order of the rows matters, since a completion stays in the record. The first Hard level
    // costs 1 in the third row and 2 in the last, which completes it first, so that row must come
    // after the other.
    struct Case {
        NG::NonogramLevelKey key;
        int pencils;
        bool completeFirst;
        int cost;
        bool affordable;
    } cases[] = {
        {Key(Normal, 0), 15, false, 1, true},  {Key(Normal, 5), 0, false, 1, false}, {Key(Hard, 0), 1, false, 1, true},
        {Key(Hard, 1), 1, false, 2, false},    {Key(Hard, 1), 2, false, 2, true},    {Key(Hard, 0), 1, true, 2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key.ToString() + " with " + std::to_string(c.pencils));
        SetPencils(c.pencils);
        if (c.completeFirst) Record->GetNonogramResultRepo(c.key.Difficulty).SetCompleted(c.key.LevelIndex, 3);
        const GameServices::NonogramLevelUnlockSpecs specs = Flow->SummarizeUnlockSpecs(c.key);
        EXPECT_EQ(specs.LevelKey, c.key);
        EXPECT_EQ(specs.UnlockCost.Raw(), c.cost);
        EXPECT_EQ(specs.IsUnlockCostAffordable, c.affordable);
        EXPECT_EQ(specs.IsCompleted, c.completeFirst);
        EXPECT_FALSE(specs.WasSnapshotExist);
        EXPECT_EQ(specs.SnapshotPath, GameModels::GameSnapshotPath::Get(c.key));
        // Being short of pencils blocks a level only while it is unsolved. In the last row one
        // pencil does not cover the cost of 2, yet the level can still be started because it is
        // completed.
        EXPECT_EQ(specs.CannotUnlock(), !c.affordable && !c.completeFirst);
    }
}

TEST_F(StartFlowTest, AFreshLevelIsPaidForOnceAfterwhichItsBoardMakesItFree) {
    const auto key = Key(Normal, 0);
    auto flag = Get<GameBase::SaveFlag>();
    // Cleared first, so that a dirty flag afterwards can only come from the payment and not from
    // entering the tower.
    flag->IsDirty = false;
    const int before = Pencils();
    // The summary is a value taken at this moment. It does not follow later changes, so it is
    // requested again below once the board exists.
    auto specs = Flow->SummarizeUnlockSpecs(key);
    auto board = Flow->LoadOrUnlockLevel(Data(key), specs);
    ASSERT_TRUE(board.has_value());
    EXPECT_EQ(Pencils(), before - 1);
    EXPECT_TRUE(flag->IsDirty) << "the payment marks the save dirty";
    EXPECT_TRUE(GameModels::GameSnapshotIO::Exists(key)) << "the board is written at once";

    // The saved board starts free from now on, and it is the one played.
    specs = Flow->SummarizeUnlockSpecs(key);
    EXPECT_TRUE(specs.WasSnapshotExist);
    EXPECT_TRUE(specs.IsUnlocked());
    board = Flow->LoadOrUnlockLevel(Data(key), specs);
    ASSERT_TRUE(board.has_value());
    // The balance is still one below the start after two calls: the first paid 1 pencil, the
    // second found the board and paid nothing.
    EXPECT_EQ(Pencils(), before - 1);
}

TEST_F(StartFlowTest, CompletedLevelsAndBoardsThatNoLongerFitStartFreeFromAFreshBoard) {
    const auto solved = Key(Normal, 3);
    Record->GetNonogramResultRepo(Normal).SetCompleted(solved.LevelIndex, 2);
    // With an empty balance a level that wrongly asked for payment could not start, so getting a
    // board back proves that it was free.
    SetPencils(0);
    auto board = Flow->LoadOrUnlockLevel(Data(solved), Flow->SummarizeUnlockSpecs(solved));
    ASSERT_TRUE(board.has_value());
    EXPECT_EQ(Pencils(), 0);
    EXPECT_TRUE(GameModels::GameSnapshotIO::Exists(solved));

    // A board of another size under this level's name: replaced, nothing charged.
    const NG::LevelData other = Data(Key(Normal, 0));
    // Looks for a level whose board size differs from that of the first one, without relying on a
    // fixed index. The search stops at 700, and the size assertion below catches the case where
    // none was found.
    int index = 1;
    while (index < 700 && Data(Key(Normal, index)).Size == other.Size) ++index;
    const auto key = Key(Normal, index);
    const NG::LevelData data = Data(key);
    ASSERT_NE(other.Size, data.Size);
    // Puts the first level's board under the other level's key, so a file exists for the key but
    // its size does not match the level's data.
    ASSERT_TRUE(GameModels::GameSnapshotIO::Save(key, GameModels::GameSnapshot(other)));
    board = Flow->LoadOrUnlockLevel(data, Flow->SummarizeUnlockSpecs(key));
    ASSERT_TRUE(board.has_value());
    // The returned board and the stored one are checked separately. A flow that handed out a fresh
    // board but left the old file in place would pass here and fail on the reload below.
    EXPECT_TRUE(board->IsValid(data));
    EXPECT_EQ(Pencils(), 0);
    GameModels::GameSnapshot stored;
    ASSERT_TRUE(GameModels::GameSnapshotIO::TryLoad(key, stored));
    EXPECT_TRUE(stored.IsValid(data)) << "the fresh board replaced the old file";
}

TEST_F(StartFlowTest, ARefusedPaymentStartsNothingChargesNothingAndWritesNoBoard) {
    const auto key = Key(Normal, 0);
    auto transactor = Get<GameServices::Transactor>();
    // Another transaction is open: the payment's transaction is refused.
    ASSERT_TRUE(transactor->Begin(Framework::TransactionType::DebugMoneyPlus));
    const int before = Pencils();
    const auto specs = Flow->SummarizeUnlockSpecs(key);
    // The level can be afforded, so the refusal that follows is due to the open transaction and
    // not to missing pencils.
    ASSERT_TRUE(specs.IsUnlockCostAffordable);
    EXPECT_FALSE(Flow->LoadOrUnlockLevel(Data(key), specs).has_value());
    EXPECT_EQ(Pencils(), before);
    EXPECT_FALSE(GameModels::GameSnapshotIO::Exists(key)) << "a board would make the level free next time";

    // Through the play button's request: nothing starts.
    auto bus = Get<GameServices::GameEventBus>();
    auto started = bus->RequestNonogramAutoPlayLevel();
    EXPECT_FALSE(started.has_value());
    // Long enough for a whole transition to finish, so a level started by mistake would be found
    // by the search below.
    StepSeconds(1.0);
    EXPECT_EQ(ActivityRoot()->GetComponentInChildren<GameFeature::NonogramGame::NonogramGameContext>(true), nullptr);
    EXPECT_EQ(Pencils(), before);
    // The outer transaction has to be closed before the next case. Otherwise it would cause that
    // refusal too, and the changed balance would go untested.
    transactor->End();

    // Pencils spent between the summary and the payment: refused the same way.
    SetPencils(1);
    // This summary says the level is affordable, since it was taken with one pencil for a cost of
    // 1. The balance then drops to 0, so the payment has to check the actual pencils and not trust
    // the summary.
    const auto stale = Flow->SummarizeUnlockSpecs(Key(Normal, 1));
    SetPencils(0);
    EXPECT_FALSE(Flow->LoadOrUnlockLevel(Data(Key(Normal, 1)), stale).has_value());
    EXPECT_FALSE(GameModels::GameSnapshotIO::Exists(Key(Normal, 1)));
}

// Follows one level from the request to the exit and on to a second start. The checks at 0.3 and
// 0.8 seconds sit on either side of the moment the level is made, so a change to the transition's
// length may require moving them.
TEST_F(StartFlowTest, ThePlayButtonStartsTheLevelBehindTheVeilAndTheLevelReturnsToTheTower) {
    auto bus = Get<GameServices::GameEventBus>();
    const int before = Pencils();
    bool veiled = false;
    auto started = bus->RequestNonogramAutoPlayLevel();
    ASSERT_TRUE(started.has_value());
    // Read before any frame has run: the payment is made inside the request itself, and only the
    // transition is spread over later frames.
    EXPECT_EQ(Pencils(), before - 1);
    EXPECT_TRUE(Framework::TouchLock::IsLocked()) << "touches locked during the transition";
    (void)veiled;
    StepSeconds(0.3);
    EXPECT_FALSE(started->IsCompleted());
    EXPECT_EQ(ActivityRoot()->GetComponentInChildren<GameFeature::NonogramGame::NonogramGameContext>(true), nullptr)
        << "the level is made only once the veil covers the tower";
    StepSeconds(0.5);
    ASSERT_TRUE(started->IsCompleted());
    EXPECT_TRUE(started->IsCompletedSuccessfully());
    auto* level = ActivityRoot()->GetComponentInChildren<GameFeature::NonogramGame::NonogramGameContext>(true);
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->LevelKey(), Key(Normal, 0));
    // By the time the task completes, the touch lock and the camera flag must both be released. A
    // leftover lock would leave the new level without input, and a leftover flag would keep the
    // world camera off.
    EXPECT_FALSE(Framework::TouchLock::IsLocked());
    EXPECT_EQ(Core::WorldCameraDisableFlag::Count(), 0);
    StepSeconds(0.5);
    Shot("nonostart_level_started.png");

    // Back to the tower through the level's exit.
    auto exit = level->ExitAsync(NG::NonogramGameExitMode::Tower);
    StepSeconds(0.5);
    EXPECT_TRUE(exit.IsCompletedSuccessfully());
    EXPECT_EQ(ActivityRoot()->GetComponentInChildren<GameFeature::NonogramGame::NonogramGameContext>(true), nullptr);
    EXPECT_FALSE(Framework::TouchLock::IsLocked());
    // A count of zero shows that each lock taken on the way in and out was given back.
    EXPECT_EQ(Framework::TouchLock::Count(), 0);

    // The board was kept: starting again is free.
    auto again = bus->RequestNonogramAutoPlayLevel();
    ASSERT_TRUE(again.has_value());
    // Compared with the balance from before the first start, so the two starts together cost one
    // pencil.
    EXPECT_EQ(Pencils(), before - 1);
    StepSeconds(1.0);
    EXPECT_TRUE(again->IsCompletedSuccessfully());
}

TEST_F(StartFlowTest, TheDesignerPlayActionAsksForTheNextLevel) {
    auto* go = Engine::GameObject::Create("PlayAction");
    auto* action = go->AddComponent<GameFeature::NonogramStart::ActionBehaviour_NonogramPlay>();
    // The object is created by hand in the test, so the action receives the tower's container
    // explicitly before it runs. It needs it to reach the game's services.
    action->_diContainer = Tower().shared_from_this();
    const int before = Pencils();
    action->Execute();
    // The play button test sees its transition complete within 0.8 seconds, so 1.2 leaves some
    // margin.
    StepSeconds(1.2);
    auto* level = ActivityRoot()->GetComponentInChildren<GameFeature::NonogramGame::NonogramGameContext>(true);
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->LevelKey(), Key(Normal, 0));
    EXPECT_EQ(Pencils(), before - 1);
}

// Pins down the order inside the transition: the world camera is switched off, the callback runs,
// and then the level is created.
TEST_F(StartFlowTest, TheVeilCallbackRunsOnceTheTowerIsHiddenBeforeTheLevelIsMade) {
    const auto key = Key(Normal, 0);
    int calls = 0;
    // Starts as true so that the final check fails if the callback never runs. Only a call made
    // while no level exists sets it to false.
    bool levelExistedAtCall = true;
    // The transition does not pay. It is given a board already obtained here, just as the flow is
    // split between paying and showing.
    auto board = Flow->LoadOrUnlockLevel(Data(key), Flow->SummarizeUnlockSpecs(key));
    ASSERT_TRUE(board);
    // The lambda refers to locals of this test, so the task must finish before the test returns.
    // The one second of steps below covers that, and the assertion on the task confirms it.
    auto task = Flow->ContinueLevelWithTransitionAsync(key, Data(key), *board, [&] {
        ++calls;
        levelExistedAtCall = ActivityRoot()->GetComponentInChildren<GameFeature::NonogramGame::NonogramGameContext>(true) != nullptr;
        EXPECT_GT(Core::WorldCameraDisableFlag::Count(), 0) << "the tower is out of sight";
    });
    StepSeconds(0.5);
    EXPECT_EQ(calls, 0) << "not before the veil's wait";
    StepSeconds(0.5);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(levelExistedAtCall);
    ASSERT_TRUE(task.IsCompletedSuccessfully());
    EXPECT_NE(task.Result(), nullptr);
}

}  // namespace
