// The tower's side of the dormant treasure cards: the servant over the record (the
// cat's three treasures in order, the one in progress, its owned shards, a completed
// puzzle that records nothing, the acquire handed to the runner), and the acquire
// runner (the camera to the cat's floor over 0.6 s, the two toasts a second apart, the
// treasure shown there) giving the camera back on every path.
#include <memory>
#include <vector>

#include "Core/Exceptions.h"
#include "FrameworkFixture.h"
#include "Framework/CameraUpdateLock.h"
#include "Framework/TransactionNotifier.h"
#include "FrameworkScene/CameraOwnership.h"
#include "FrameworkScene/Noticer.h"
#include "GameBase/Config.h"
#include "GameBase/SaveFlag.h"
#include "GameData/TreasureTable.h"
#include "GameModels/CatRepo.h"
#include "GameModels/ShardRepo.h"
#include "GameModels/UserData.h"
#include "GameServices/SessionStore.h"
#include "GameServices/Transactor.h"
#include "TowerScene/TowerTreasureAdapters.h"
#include "WorldObjects/TowerActor.h"
#include "WorldObjects/TowerTemplates.h"
#include "engine/Render/Camera.h"

namespace {

using GameBase::CatType;
using GameBase::TreasureIndex;
using GameBase::TreasureKey;
using Servant = TowerScene::TreasureCardPopupInstaller::TreasureCardPopupServant;
using TowerScene::TreasureAcquireRunner;

// Checks the tower's servant against a newbie record with a runner that only notes its keys, then
// drives the real acquire runner over a three-cat tower with a camera whose ownership is ticked
// each frame. The second fixture extends the first, so the record and transactor are at hand when
// the last test binds both halves in one container. Tests start a run, step frames to a chosen
// moment and read the ownership count, the toast and the treasure's active flag. Runs are kept as
// tasks because some must finish, and one must fault, without the call itself throwing.
class RecordingRunner final : public ITreasureAcquireRunner {
public:
    // The key is stored and the coroutine ends without waiting for anything, so Keys can be read
    // straight after the servant hands the acquire over.
    Engine::Task<void> RunAsync(TreasureKey key) override {
        Keys.push_back(key);
        co_return;
    }
    std::vector<TreasureKey> Keys;
};

class TreasureAdaptersTest : public FrameworkTest::FrameworkFixture {
protected:
    void SetUp() override {
        FrameworkFixture::SetUp();
        Data = GameModels::UserData::CreateNewbie(Core::StandardTime(100u));
        Tx = std::make_shared<GameServices::Transactor>();
        // The transactor works on the same Data the tests read, so a change recorded through it
        // would show up in Data->Flat().
        Tx->Construct(Data, std::make_shared<Framework::TransactionNotifier>(), std::make_shared<GameServices::SessionStore>(),
                      std::make_shared<GameBase::SaveFlag>());
    }
    std::shared_ptr<GameModels::UserData> Data;
    std::shared_ptr<GameServices::Transactor> Tx;
};

TEST_F(TreasureAdaptersTest, TheServantFollowsTheRecordAndRecordsNothing) {
    auto table = std::make_shared<GameData::TreasureTable>();
    auto row = [&](TreasureKey key, std::string name) {
        GameData::TreasureInfo info;
        info.TreasureKey = key;
        info.Name = std::move(name);
        table->_data.push_back(info);
    };
    // The rows go in as 2, 0, 1 so that the order 0, 1, 2 checked below cannot come from the
    // table's own order.
    for (int i : {2, 0, 1}) row(TreasureKey(CatType::Normal, i), "N" + std::to_string(i));
    // Rock gets one row where a cat needs three, which makes the servant throw rather than hand
    // back a short list.
    row(TreasureKey(CatType::Rock, 0), "R0");
    auto shards = std::make_shared<GameModels::ShardRepo>();
    auto runner = std::make_shared<RecordingRunner>();
    Servant servant(table, Data->CatRepo, shards, Tx, runner);

    const auto rows = servant.GetTreasuresToPresent(CatType::Normal);
    ASSERT_EQ(rows.size(), 3u);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(rows[static_cast<size_t>(i)]->Name, "N" + std::to_string(i)) << "by index";
    EXPECT_THROW(servant.GetTreasuresToPresent(CatType::Rock), Core::InvalidOperationException) << "a row missing";

    // The newbie's Normal cat has no treasure yet, so index 0 is the one in progress.
    EXPECT_EQ(servant.GetTreasureInProgress(CatType::Normal), TreasureIndex{0});
    EXPECT_FALSE(servant.GetTreasureInProgress(CatType::Rock).has_value()) << "not owned";
    // Shard 3 shows up as bit 3 of the owned list. The bit count of 1 rules out any other bit
    // being set along with it.
    shards->Add(GameBase::ShardKey(CatType::Normal, TreasureIndex{0}, GameBase::ShardIndex{3}));
    EXPECT_TRUE(servant.GetOwningShardList({CatType::Normal, 0})[3]);
    EXPECT_EQ(servant.GetOwningShardList({CatType::Normal, 0}).CountBits(), 1);

    // The snapshot is taken before the completion and compared after it, because the servant only
    // names the treasure in progress and leaves the record alone.
    const auto flat = Data->Flat();
    const TreasureKey key = servant.CompleteShardPuzzle(CatType::Normal);
    EXPECT_EQ(key.Owner, CatType::Normal);
    EXPECT_EQ(key.Index, TreasureIndex{0});
    EXPECT_EQ(Data->Flat(), flat) << "nothing recorded";
    EXPECT_FALSE(Tx->IsRunning()) << "no transaction left open";

    servant.RunTreasureAcquire(key);
    ASSERT_EQ(runner->Keys.size(), 1u);
    EXPECT_EQ(runner->Keys[0].Owner, CatType::Normal);

    // The pointer reaches into the repo the servant was built with, so what is added here is seen
    // by the servant's next query.
    GameModels::CatModel* normal = nullptr;
    ASSERT_TRUE(Data->CatRepo->TryGet(CatType::Normal, normal));
    // The default index goes in three times. That is enough to leave no treasure in progress, so
    // the query below is empty and completing throws.
    for (int i = 0; i < 3; ++i) normal->TreasureInven.Add(TreasureIndex{});
    EXPECT_FALSE(servant.GetTreasureInProgress(CatType::Normal).has_value());
    EXPECT_THROW(servant.CompleteShardPuzzle(CatType::Normal), Core::InvalidOperationException) << "no puzzle left";
    // A null runner is accepted at construction; the throw comes when an acquire is asked for.
    Servant unwired(table, Data->CatRepo, shards, Tx, nullptr);
    EXPECT_THROW(unwired.RunTreasureAcquire(key), Core::InvalidOperationException);
}

class TreasureAcquireTest : public TreasureAdaptersTest {
protected:
    void SetUp() override {
        TreasureAdaptersTest::SetUp();
        Framework::Noticer::Initialize();
        // Registered before the boxes are made, since BoxPrefabSource below builds each one from
        // these templates.
        WorldObjects::TowerTemplates::Register();
        auto* go = Engine::GameObject::Create("TowerActor");
        go->transform()->SetPosition({0, GameBase::ConfigConstants::TowerBaseY, 0});
        Tower = go->AddComponent<WorldObjects::TowerActor>();
        Tower->BoxPrefabSource = [](CatType cat) { return WorldObjects::TowerTemplates::MakeBoxPrefab(cat); };
        std::vector<GameModels::CatModel> cats;
        // Three cats get a floor. Space is left out, and a later test relies on that for its cat
        // without a floor.
        for (CatType cat : {CatType::Normal, CatType::Rock, CatType::Nerd})
            cats.push_back(GameModels::CatModel::CreateNewlyMovedIn(cat, Core::StandardTime::Zero));
        Tower->AddBoxes(GameModels::CatRepo(std::move(cats)));

        Camera = Engine::GameObject::Create("WorldCamera")->AddComponent<Engine::Camera>();
        Camera->transform()->SetPosition({0, 0, -10});
        Ownership = std::make_shared<Framework::CameraOwnership>(Camera, std::make_shared<Framework::CameraUpdateLock>());
        // The loop's callback holds the ownership weakly, so it neither keeps it alive after the
        // fixture lets go nor touches it once it is gone.
        const std::weak_ptr<Framework::CameraOwnership> weak = Ownership;
        Engine::FrameLoop::Main().Add(Engine::FramePhase::Update, [weak] {
            if (auto o = weak.lock()) o->Tick();
        });
        Frame(2);
    }
    WorldObjects::BoxActor& Floor(CatType cat) const { return (*Tower)[cat]; }
    // Reads the treasure's own active flag, so the answer does not depend on whether its parents
    // are active.
    bool TreasureShown(CatType cat, int index) const {
        return Floor(cat).GetTreasure(static_cast<TreasureIndex>(index))->activeSelf();
    }
    // Adding 0.5 before the cast rounds to the nearest frame: 0.35 s is 21 frames even if the
    // product comes out just under 21.
    static void Seconds(double s) { Frame(static_cast<int>(s * 60 + 0.5)); }

    WorldObjects::TowerActor* Tower = nullptr;
    Engine::Camera* Camera = nullptr;
    std::shared_ptr<Framework::CameraOwnership> Ownership;
};

TEST_F(TreasureAcquireTest, TheCameraGoesToTheFloorThenTheToastsAndTheTreasure) {
    TreasureAcquireRunner runner(Tower, Ownership);
    ASSERT_FALSE(TreasureShown(CatType::Rock, 1));
    const float floorY = Floor(CatType::Rock).Position().y;
    Engine::Task<void> run = runner.RunAsync(TreasureKey(CatType::Rock, 1));
    // No frame has been stepped yet, so the runner has to take the camera inside the call, before
    // its first wait.
    EXPECT_EQ(Ownership->Count(), 1) << "the camera is taken for the glide";
    Seconds(0.3);
    EXPECT_NE(Framework::Noticer::CurrentText(), TreasureAcquireRunner::PlayingToast) << "not before the glide ends";
    // 0.3 s and 0.35 s make 39 frames, just past the 36 of the 0.6 s glide.
    Seconds(0.35);
    EXPECT_NEAR(Camera->transform()->position().y, floorY, 1e-3);
    EXPECT_EQ(Ownership->Count(), 0) << "given back after the glide";
    EXPECT_EQ(Framework::Noticer::CurrentText(), TreasureAcquireRunner::PlayingToast);
    EXPECT_FALSE(TreasureShown(CatType::Rock, 1));
    // The total is now 1.7 s, past the glide and the second between the toasts (1.6 s), so the
    // whole run has ended.
    Seconds(1.05);
    EXPECT_EQ(Framework::Noticer::CurrentText(), TreasureAcquireRunner::AcquiredToast);
    EXPECT_TRUE(TreasureShown(CatType::Rock, 1));
    EXPECT_FALSE(TreasureShown(CatType::Rock, 0));
    EXPECT_TRUE(run.IsCompletedSuccessfully());
}

TEST_F(TreasureAcquireTest, EveryWayOutGivesTheCameraBack) {
    TreasureAcquireRunner runner(Tower, Ownership);
    {
        SCOPED_TRACE("a cat without a floor");
        // The fault is there without a frame stepped: the missing floor is found before the camera
        // is taken, and the exception stays in the task.
        Engine::Task<void> run = runner.RunAsync(TreasureKey(CatType::Space, 0));
        EXPECT_TRUE(run.IsFaulted());
        EXPECT_EQ(Ownership->Count(), 0) << "never taken";
    }
    {
        SCOPED_TRACE("the floor goes mid-glide");
        Engine::Task<void> run = runner.RunAsync(TreasureKey(CatType::Nerd, 0));
        Seconds(0.2);
        // At 0.2 s the 0.6 s glide is still under way, so its target vanishes while the camera is
        // held. The run must end normally and not fault.
        Engine::Destroy(Floor(CatType::Nerd).gameObject());
        Seconds(2);
        EXPECT_TRUE(run.IsCompletedSuccessfully());
        EXPECT_EQ(Ownership->Count(), 0);
    }
    {
        SCOPED_TRACE("the runner goes mid-glide (its scene container is disposed)");
        auto dropped = std::make_unique<TreasureAcquireRunner>(Tower, Ownership);
        Engine::Task<void> run = dropped->RunAsync(TreasureKey(CatType::Normal, 2));
        Seconds(0.2);
        // The run still finishes and shows its treasure, so whatever it needs after a wait must
        // not be read through the runner object.
        dropped.reset();
        Seconds(2);
        EXPECT_TRUE(run.IsCompletedSuccessfully());
        EXPECT_EQ(Ownership->Count(), 0);
        EXPECT_TRUE(TreasureShown(CatType::Normal, 2));
    }
    {
        SCOPED_TRACE("no camera at all");
        TreasureAcquireRunner cameraless(Tower, nullptr);
        Engine::Task<void> run = cameraless.RunAsync(TreasureKey(CatType::Normal, 1));
        // 1.1 s covers the second between the toasts but not a 0.6 s glide before it, so without
        // an ownership the glide takes no time.
        Seconds(1.1);
        EXPECT_TRUE(run.IsCompletedSuccessfully());
        EXPECT_TRUE(TreasureShown(CatType::Normal, 1));
    }
}

TEST_F(TreasureAcquireTest, TheInstallerBindsTheServantOverTheTowerWhenAsked) {
    auto scene = Container->CreateSubContainer();
    scene->BindInstance(Data);
    scene->BindInstance(Tx);
    // The pointer shares an empty owner, so it points at the tower without owning it. The
    // container can drop it and the component stays with its GameObject.
    scene->BindInstance(std::shared_ptr<WorldObjects::TowerActor>(std::shared_ptr<void>{}, Tower));
    scene->BindInstance(Ownership);
    TowerScene::TreasureCardPopupInstaller installer;
    scene->Install(installer);
    // Resolved after the record, transactor, tower and ownership are bound, as the servant is put
    // together from them.
    auto servant = scene->Resolve<ITreasureCardPopupServant>();
    EXPECT_EQ(servant->GetTreasuresToPresent(CatType::Normal).size(), 3u) << "the shipped table";
    EXPECT_EQ(servant->GetTreasureInProgress(CatType::Normal), TreasureIndex{0});
    servant->RunTreasureAcquire(TreasureKey(CatType::Normal, 0));
    EXPECT_EQ(Ownership->Count(), 1) << "the tower's runner took the camera";
    Seconds(2);
    EXPECT_EQ(Ownership->Count(), 0);
    EXPECT_TRUE(TreasureShown(CatType::Normal, 0));

    TowerScene::TreasureCardPopupInstaller unbound;
    // Set before Install, which decides there whether to bind the servant.
    unbound.shouldBindServant = false;
    auto bare = Container->CreateSubContainer();
    bare->Install(unbound);
    EXPECT_FALSE(bare->HasBinding<ITreasureCardPopupServant>());
}

}  // namespace
