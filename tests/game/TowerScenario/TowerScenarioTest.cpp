// The tower's story command players: camera focus on a point or a cat (a "$" variable
// of the story's container included), the release, the cleanup of a skipped story, a
// key acquired twice, the cat zoom's wait; cat seating by story; both players bound
// where the story player collects them.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "CameraHandlers/FocusCameraHandler.h"
#include "Core/Exceptions.h"
#include "Framework/CameraUpdateLock.h"
#include "GameModels/CatModel.h"
#include "GameModels/CatRepo.h"
#include "ScenarioPlayer/ScenarioCommand.h"
#include "TowerScenario/TowerScenarioCommandPlayers.h"
#include "WorldObjects/CatPoseAnimationController.h"
#include "WorldObjects/TowerActor.h"
#include "WorldObjects/TowerTemplates.h"
#include "WorldObjects/VornikController.h"
#include "engine/Core/FrameLoop.h"
#include "engine/DI/DiContainer.h"
#include "engine/Render/Camera.h"
#include "engine/Scene/GameObject.h"

namespace {

using namespace ScenarioPlayer;
using GameBase::CatType;
using GameBase::CatTypeUtils;
using TowerScenario::CameraScenarioCommandPlayer;
using TowerScenario::CatActorScenarioCommandPlayer;

// Plays story commands against a tower of three cats and a world camera, with time stepped by
// hand. SetUp builds the camera, its ownership and the tower, then installs the players into
// Container and takes them out through the interface that the story player uses. A test starts a
// command with Play, which hands it the Story sub-container for variables, and moves the camera on
// with Frames. Results are read from the returned task, from the top handler of Ownership and from
// the camera itself.
class TowerScenarioTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::FrameLoop::Main().ResetClocks();
        WorldObjects::TowerTemplates::Register();
        auto* cameraObject = Engine::GameObject::Create("WorldCamera");
        Camera = cameraObject->AddComponent<Engine::Camera>();
        Camera->SetOrthographicSize(16);
        Ownership = std::make_shared<Framework::CameraOwnership>(Camera, std::make_shared<Framework::CameraUpdateLock>(),
                                                                 Base);
        auto* go = Engine::GameObject::Create("TowerActor");
        go->transform()->SetPosition({0, GameBase::ConfigConstants::TowerBaseY, 0});
        Tower = go->AddComponent<WorldObjects::TowerActor>();
        // Set before AddBoxes below, which needs a source to make a box for each cat.
        Tower->BoxPrefabSource = [](CatType cat) { return WorldObjects::TowerTemplates::MakeBoxPrefab(cat); };
        std::vector<GameModels::CatModel> cats;
        for (int i = 0; i < 3; ++i) {
            auto m = GameModels::CatModel::CreateNewlyMovedIn(CatTypeUtils::AllInUnlockOrder[static_cast<std::size_t>(i)],
                                                              Core::StandardTime::Zero);
            m.InteriorInven = GameModels::BoxInteriorInven(m.Type, 0b1111111);
            cats.push_back(m);
        }
        Tower->AddBoxes(GameModels::CatRepo(std::move(cats)));

        // Bound before the players are resolved, so the camera player works on the same ownership
        // that the tests inspect.
        Container->BindInstance(Ownership);
        TowerScenario::TowerScenarioInstaller(Tower).InstallBindings(*Container);
        auto players = Container->ResolveAll<IScenarioCommandPlayer>();
        ASSERT_EQ(players.size(), 2u);
        // The order follows the installer's bindings: camera first, cat second. If it changed, the
        // casts would give null and the ASSERT below would stop the test.
        CameraPlayer = std::dynamic_pointer_cast<CameraScenarioCommandPlayer>(players[0]);
        CatPlayer = std::dynamic_pointer_cast<CatActorScenarioCommandPlayer>(players[1]);
        ASSERT_TRUE(CameraPlayer && CatPlayer);
    }
    Engine::Task<CommandControl> Play(IScenarioCommandPlayer& player, ScenarioCommandPtr c, Engine::CancellationToken t = {}) {
        return player.PlayCommandAsync(std::move(c), *Story, t);
    }
    // Advances n frames of 1/60 s, so 40 frames are about 0.67 s. Ownership is ticked by hand
    // after each step, because the frame loop does not know it; without the tick the camera would
    // not move.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            Engine::FrameLoop::Main().Step(1.0 / 60);
            Ownership->Tick();
        }
    }

    std::shared_ptr<Framework::ICameraHandler> Base = std::make_shared<CameraHandlers::IdleCameraHandler>();
    Engine::Camera* Camera = nullptr;
    std::shared_ptr<Framework::CameraOwnership> Ownership;
    WorldObjects::TowerActor* Tower = nullptr;
    std::shared_ptr<Engine::DiContainer> Container = std::make_shared<Engine::DiContainer>();
    // Made from Container, so it must stay declared after it: members are initialized in
    // declaration order.
    std::shared_ptr<Engine::DiContainer> Story = Container->CreateSubContainer();
    std::shared_ptr<CameraScenarioCommandPlayer> CameraPlayer;
    std::shared_ptr<CatActorScenarioCommandPlayer> CatPlayer;
};

TEST_F(TowerScenarioTest, EachPlayerTakesItsOwnCommands) {
    const auto focus = std::make_shared<CameraAcquireForFocusScenarioCommand>("K", 1, Engine::Vector2{}, 5, Engine::Ease::Linear);
    const auto attach = std::make_shared<CatActorAttachToAnchorScenarioCommand>(CatType::Normal, CatAnchorLocator::CreateRandom());
    const auto release = std::make_shared<CameraReleaseScenarioCommand>("K");
    const auto delay = std::make_shared<DelayScenarioCommand>(1);
    EXPECT_TRUE(CameraPlayer->CanPlayCommand(*focus));
    EXPECT_TRUE(CameraPlayer->CanPlayCommand(*release));
    EXPECT_FALSE(CameraPlayer->CanPlayCommand(*attach));
    EXPECT_FALSE(CameraPlayer->CanPlayCommand(*delay));
    EXPECT_TRUE(CatPlayer->CanPlayCommand(*attach));
    EXPECT_FALSE(CatPlayer->CanPlayCommand(*focus));
    // The error of an unsuitable command arrives in the task, not as an exception from the call,
    // so the test looks at IsFaulted.
    auto wrong = Play(*CatPlayer, delay);
    EXPECT_TRUE(wrong.IsFaulted());
    auto wrongCamera = Play(*CameraPlayer, delay);
    EXPECT_TRUE(wrongCamera.IsFaulted());
}

TEST_F(TowerScenarioTest, PointFocusEndsAtOnceAndReleaseGivesTheCameraBack) {
    auto t = Play(*CameraPlayer, std::make_shared<CameraAcquireForFocusScenarioCommand>(
                                     "FOCUS_PENCILSTORE", 0.5f, Engine::Vector2{3, 40}, 6, Engine::Ease::Linear));
    // The task is complete before any frame has run, so the story goes on while the camera is
    // still travelling. The 40 frames below outlast the 0.5 given for the move.
    ASSERT_TRUE(t.IsCompletedSuccessfully());
    EXPECT_TRUE(t.Result().IsDefault());
    EXPECT_NE(Ownership->Top(), Base.get());
    Frames(40);
    EXPECT_FLOAT_EQ(Camera->transform()->position().y, 40);
    EXPECT_FLOAT_EQ(Camera->orthographicSize(), 6);
    // The same key again without a release fails.
    auto twice = Play(*CameraPlayer, std::make_shared<CameraAcquireForFocusScenarioCommand>(
                                         "FOCUS_PENCILSTORE", 0.5f, Engine::Vector2{}, 6, Engine::Ease::Linear));
    EXPECT_TRUE(twice.IsFaulted());
    // Succeeds because the refused second acquire left the first one in place under its key.
    auto release = Play(*CameraPlayer, std::make_shared<CameraReleaseScenarioCommand>("FOCUS_PENCILSTORE"));
    EXPECT_TRUE(release.IsCompletedSuccessfully());
    EXPECT_EQ(Ownership->Top(), Base.get());
    // A key not held fails.
    EXPECT_TRUE(Play(*CameraPlayer, std::make_shared<CameraReleaseScenarioCommand>("FOCUS_PENCILSTORE")).IsFaulted());
}

TEST_F(TowerScenarioTest, CatZoomFollowsTheStoryVariableWaitsAndIsReleasedWhenTheStoryIsSkipped) {
    const CatType second = CatTypeUtils::AllInUnlockOrder[1];
    // The binding must exist before the command is played: the command carries just the id, and
    // the cat is looked up in the story's container.
    Story->BindInstance(second).WithId("$cat");
    auto command = std::make_shared<CameraAcquireForCatScenarioCommand>(
        "FOCUS_CAT", 0.6f, ScenarioVariable<CatType>::FromId("$cat"), Engine::Vector2{0, 1}, 5.4f);
    auto t = Play(*CameraPlayer, command);
    EXPECT_FALSE(t.IsCompleted());  // waits 0.4 s
    // 23 frames are about 0.383 s, just short of the 0.4 s wait, and 3 more make about 0.433 s,
    // just past it. The next 20 bring the total to about 0.77 s, beyond the 0.6 of the zoom, so
    // the camera has arrived.
    Frames(23);
    EXPECT_FALSE(t.IsCompleted());
    Frames(3);
    EXPECT_TRUE(t.IsCompletedSuccessfully());
    Frames(20);
    const Engine::Vector2 cat = (*Tower)[second].GetCatActor()->Position();
    // The command's offset of {0, 1} is added to the cat's position, hence one unit above it and
    // no shift in x.
    EXPECT_NEAR(Camera->transform()->position().y, cat.y + 1, 1e-3);
    EXPECT_NEAR(Camera->transform()->position().x, cat.x, 1e-3);
    EXPECT_FLOAT_EQ(Camera->orthographicSize(), 5.4f);

    // Skipped: the story's cleanup hands the camera back to the handler below.
    CameraPlayer->Cleanup();
    EXPECT_EQ(Ownership->Top(), Base.get());
    EXPECT_EQ(CameraPlayer->HeldCount(), 0);

    // A skip during the wait ends it early.
    Engine::CancellationTokenSource cts;
    auto waiting = Play(*CameraPlayer, command, cts.Token());
    EXPECT_FALSE(waiting.IsCompleted());
    // The cancelled wait has to end as a success, neither faulted nor cancelled, so that skipping
    // does not surface as an error. The frame after Cancel lets the task resume, and the closing
    // Cleanup gives back a camera that is still held.
    cts.Cancel();
    Frames(1);
    EXPECT_TRUE(waiting.IsCompletedSuccessfully());
    CameraPlayer->Cleanup();
}

TEST_F(TowerScenarioTest, CatActorPlayerSeatsByFixedOrRandomStoryAnchor) {
    const CatType first = CatTypeUtils::AllInUnlockOrder[0];
    WorldObjects::BoxActor& box = (*Tower)[first];
    auto* anchors = box.GetComponent<WorldObjects::VornikAnchorContainer>();
    // The cat is put on anchor 2 lying down on purpose: the random command that follows must then
    // change something visible.
    auto fixed = Play(*CatPlayer, std::make_shared<CatActorAttachToAnchorScenarioCommand>(
                                      first, CatAnchorLocator::CreateFixed(2, GameBase::CatPoseType::Lie)));
    ASSERT_TRUE(fixed.IsCompletedSuccessfully());
    EXPECT_EQ(box.GetCatActor()->transform()->parent(), anchors->GetAnchor(2).Transform);
    EXPECT_EQ(box.GetCatActor()->AnimationController->Pose(), GameBase::CatPoseType::Lie);
    auto random = Play(*CatPlayer, std::make_shared<CatActorAttachToAnchorScenarioCommand>(first, CatAnchorLocator::CreateRandom()));
    ASSERT_TRUE(random.IsCompletedSuccessfully());
    // Anchor 2 is a story anchor: the cat stays, in its first allowed pose of Sit, Lie, Bread.
    EXPECT_EQ(box.GetCatActor()->transform()->parent(), anchors->GetAnchor(2).Transform);
    // The parent is the same as before, so the change from Lie to Sit is what proves that the
    // second command acted on the cat.
    EXPECT_EQ(box.GetCatActor()->AnimationController->Pose(), GameBase::CatPoseType::Sit);
}

}  // namespace
