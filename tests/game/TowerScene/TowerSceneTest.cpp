// The tower scene entered from the title: its services in their order, the event
// handler made with the scene, the floors of the record and the move-in box, the camera
// at its resting floor, the enter sequence of a reload (touches and scrolling locked,
// the glide), each request served once by the new scene's handler, the focus sentinel,
// and a picture of the tower as the player sees it after the title.
#include <gtest/gtest.h>

#include "GameFeature.ChoreGame/ChoreRunner.h"
#include "GameFeature.NewCatLongtake/NewCatFlow.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "GameFeature.MissionFlow/MissionRunner.h"
#include "App/GameScenes.h"
#include "App/GameServiceContainer.h"
#include "App/SceneReloader.h"
#include "App/StartupHooks.h"
#include "App/TitlePresenter.h"
#include "CoreScene/CameraRegistry.h"
#include "Framework/CameraUpdateLock.h"
#include "FrameworkScene/TouchLock.h"
#include "GameBase/SceneNames.h"
#include "GameBase/TowerLayoutCalculator.h"
#include "GameModels/CatRepo.h"
#include "GameModels/UserData.h"
#include "GameFeature.NonogramGame/NonogramGameFlow.h"
#include "GameFeature.NonogramGame/NonogramResult.h"
#include "GameFeature.NonogramStart/NonogramGameStartFlow.h"
#include "GameServices/GameEventBus.h"
#include "GameServices/IChoreRunner.h"
#include "GameFeature.InteriorDeliveryFlow/InteriorDeliveryFlow.h"
#include "GameFeature.InteriorShop/InteriorPurchase.h"
#include "GameFeature.InteriorShop/InteriorShopServant.h"
#include "GameFeature.InteriorShop/InteriorShopStarter.h"
#include "GameServices/IInteriorShopStarter.h"
#include "GameServices/IMissionRunner.h"
#include "GameServices/INewCatFlow.h"
#include "GameFeature.NonogramGallery/NonogramGalleryPopupOpener.h"
#include "GameServices/INonogramGalleryPopupOpener.h"
#include "GameServices/INonogramGameStartFlow.h"
#include "GameUtils/MissionInfoPopupOpener.h"
#include "GameUtils/NotEnoughGoldFlow.h"
#include "GameUtils/TowerCameraPositionResolver.h"
#include "TowerScene/TowerEventHandler.h"
#include "TowerScene/TowerSceneInitializer.h"
#include "TowerScene/TowerScenes.h"
#include "WorldObjects/TowerActor.h"
#include "WorldObjects/WorldObjectEventBus.h"
#include "engine/Core/Application.h"
#include "engine/Core/FrameLoop.h"
#include "engine/Core/Paths.h"
#include "engine/Core/Screen.h"
#include "engine/DI/DiContainer.h"
#include "engine/DI/SceneContext.h"
#include "engine/Render/Camera.h"
#include "engine/Render/RenderPipeline.h"
#include "engine/Render/Renderer.h"
#include "engine/Render/Texture.h"
#include "engine/Scene/GameObject.h"
#include "engine/Scene/SceneManager.h"
#include "support/TestRuntime.h"

namespace fs = std::filesystem;

namespace {

// Unlike a fixture that enters the tower for every test, this one only prepares folders and
// screen. Each test calls EnterTowerFromTitle itself, which leaves room to install platform hooks
// before the title starts.
class TowerSceneTest : public ::testing::Test {
public:
    // The folder carries the test's name and is emptied first, so a test begins without the files
    // of an earlier run.
    void SetUp() override {
        _root = fs::path(ZEL_BINARY_DIR) / "test-towerscene" / ::testing::UnitTest::GetInstance()->current_test_info()->name();
        fs::remove_all(_root);
        fs::create_directories(_root / "data");
        Engine::Paths::SetDataFolder(_root / "data");
        Engine::Paths::SetCacheFolder(_root / "cache");
        Engine::Screen::SetResolution(1080, 1920);
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(_root, ec);
    }
    static void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) Engine::FrameLoop::Main().Step(1.0 / 60.0);
    }
    // Adding 0.5 before the cast rounds to the nearest frame, so a product that lands just below a
    // whole number loses no frame: 0.5 s gives 30 frames, 1.8 s gives 108.
    static void StepSeconds(double seconds) { Step(static_cast<int>(seconds * 60 + 0.5)); }
    // The title, its three start-up frames, the tap and the tower's load.
    static void EnterTowerFromTitle() {
        // The tower's scenes have to be registered before the tap, since the tap is what leads to
        // the tower.
        TowerScene::TowerScenes::Register();
        App::GameScenes::LoadTitle();
        Step(3);
        App::TitlePresenter::Instance()->HandleOnClick();
        StepSeconds(0.5);
        // A failed assertion returns from this helper only, not from the test that called it.
        ASSERT_NE(Engine::SceneManager::GetSceneByName(GameBase::SceneNames::TowerScene), nullptr);
    }
    // Looks the context up on each call, so after a reload it yields the new scene's container. A
    // container kept from before the reload would be the old scene's.
    static Engine::DiContainer& Tower() {
        auto contexts = Engine::SceneContext::LiveContexts();
        if (contexts.empty()) throw std::runtime_error("no tower");
        return contexts.back()->Container();
    }
    template <class T>
    static T* FindComponent() {
        // Walks the roots in order and returns the first match. The argument true includes
        // inactive objects, so a component is found even while it is switched off. The tower scene
        // must be loaded.
        for (Engine::GameObject* go : Engine::SceneManager::GetSceneByName(GameBase::SceneNames::TowerScene)->GetRootGameObjects())
            if (T* c = go->GetComponentInChildren<T>(true)) return c;
        return nullptr;
    }
    static float CameraY() { return Core::CameraRegistry::World()->transform()->position().y; }

    fs::path _root;
};

TEST_F(TowerSceneTest, TheTowerSceneBindsItsServicesInTheirOrder) {
    EnterTowerFromTitle();
    Engine::DiContainer& tower = Tower();
    // The list follows the order of binding, which is what the search below relies on.
    const std::vector<Engine::TypeId> bound = tower.BoundConcreteTypes();
    // Only the relative order is fixed here: other services may be bound between two of these.
    const std::vector<Engine::TypeId> order = {
        Engine::TypeId::Of<App::GameServiceContainer>(),
        Engine::TypeId::Of<GameUtils::NotEnoughGoldFlow>(),
        Engine::TypeId::Of<GameUtils::MissionInfoPopupOpener>(),
        Engine::TypeId::Of<WorldObjects::WorldObjectEventBus>(),
        Engine::TypeId::Of<GameFeature::NewCatLongtake::NewCatFlow>(),
        Engine::TypeId::Of<GameFeature::NonogramGame::NonogramResultPanelManager>(),
        Engine::TypeId::Of<GameFeature::NonogramGame::NonogramGameStarter>(),
        Engine::TypeId::Of<GameFeature::NonogramStart::NonogramGameStartFlow>(),
        Engine::TypeId::Of<GameFeature::NonogramGame::NonogramGameServant>(),
        Engine::TypeId::Of<GameFeature::NonogramGame::NonogramGameExit>(),
        Engine::TypeId::Of<GameFeature::InteriorShop::InteriorShopStarter>(),
        Engine::TypeId::Of<GameFeature::InteriorShop::InteriorShopServant>(),
        Engine::TypeId::Of<GameFeature::InteriorDeliveryFlow::InteriorDeliveryFlowStarter>(),
        Engine::TypeId::Of<GameFeature::InteriorShop::InteriorPurchasePopupOpener>(),
        Engine::TypeId::Of<GameFeature::InteriorShop::InteriorPurchaseInitiator>(),
        Engine::TypeId::Of<GameFeature::MissionFlow::MissionRunner>(),
        Engine::TypeId::Of<GameFeature::ChoreGame::ChoreRunner>(),
        Engine::TypeId::Of<GameUtils::TowerCameraPositionResolver>(),
        Engine::TypeId::Of<TowerScene::TowerEventHandler>(),
        Engine::TypeId::Of<GameFeature::NonogramGallery::NonogramGalleryPopupOpener>(),
        Engine::TypeId::Of<App::SceneReloader>(),
    };
    // Index at which the next search begins. If one type is found at index 4, the next is looked
    // for from 5 on, so a service bound too early is not found and fails even though it is bound.
    std::size_t at = 0;
    for (const Engine::TypeId& type : order) {
        auto it = std::find(bound.begin() + static_cast<std::ptrdiff_t>(at), bound.end(), type);
        ASSERT_NE(it, bound.end()) << type.Name() << " is bound after the services before it";
        at = static_cast<std::size_t>(it - bound.begin()) + 1;
    }
    // The search above stops at the first match and would not notice a second binding.
    EXPECT_EQ(std::count(bound.begin(), bound.end(), Engine::TypeId::Of<App::SceneReloader>()), 1) << "bound once";

    // The flows are reached through their interfaces only.
    EXPECT_NE(tower.TryResolve<GameServices::INewCatFlow>(), nullptr);
    EXPECT_NE(tower.TryResolve<GameServices::INonogramGameStartFlow>(), nullptr);
    EXPECT_NE(tower.TryResolve<GameServices::IInteriorShopStarter>(), nullptr);
    EXPECT_NE(tower.TryResolve<GameServices::IMissionRunner>(), nullptr);
    EXPECT_NE(tower.TryResolve<GameServices::IChoreRunner>(), nullptr);
    EXPECT_NE(tower.TryResolve<GameServices::INonogramGalleryPopupOpener>(), nullptr);
    // The concrete type is in the list of bound types yet cannot be asked for; callers have to go
    // through the interface.
    EXPECT_FALSE(tower.HasBinding<GameFeature::NewCatLongtake::NewCatFlow>());
    EXPECT_FALSE(tower.HasBinding<TowerScene::TowerEventHandler>()) << "the handler is disposable only";
    // ...yet it exists with the scene: the bus's requests are served.
    auto bus = tower.Resolve<GameServices::GameEventBus>();
    // The handler itself cannot be resolved, so the filled request slots are the evidence that it
    // was created.
    EXPECT_TRUE(bus->RequestNonogramPlayLevel && bus->RequestNonogramAutoPlayLevel && bus->RequestNonogramReplayLevel &&
                bus->RequestInteriorShopStart && bus->RequestRunMissionAccept && bus->RequestRunMissionComplete);
    EXPECT_TRUE(tower.Resolve<WorldObjects::WorldObjectEventBus>()->OnClickMoveInBox);
}

TEST_F(TowerSceneTest, EnteringFromTheTitleBuildsTheFloorsAndRestsTheCameraAtOnce) {
    EnterTowerFromTitle();
    auto record = Tower().Resolve<GameModels::UserData>();
    auto* actor = FindComponent<WorldObjects::TowerActor>();
    ASSERT_NE(actor, nullptr);
    EXPECT_EQ(actor->Count(), record->CatRepo->Count()) << "one floor per owned cat";
    ASSERT_NE(actor->MoveInBox(), nullptr) << "a newbie has a cat left to move in";
    // With n cats the floors take the indexes 0 to n-1 and the move-in box takes n, directly above
    // the last floor.
    EXPECT_FLOAT_EQ((*actor)[0].transform()->position().y, GameBase::TowerLayoutCalculator::CalculateBoxWorldY(0));
    EXPECT_FLOAT_EQ(actor->MoveInBox()->transform()->position().y,
                    GameBase::TowerLayoutCalculator::CalculateBoxWorldY(record->CatRepo->Count()));

    auto* init = FindComponent<TowerScene::TowerSceneInitializer>();
    ASSERT_NE(init, nullptr);
    EXPECT_TRUE(init->EnteredAtOnce()) << "the title just showed this roof";
    // The resting height is asked from the same resolver the scene binds, then compared with where
    // the camera really is and with the height of floor 0.
    const float rest = Tower().Resolve<GameUtils::TowerCameraPositionResolver>()->ResolveY();
    EXPECT_FLOAT_EQ(CameraY(), rest);
    EXPECT_FLOAT_EQ(rest, GameBase::TowerLayoutCalculator::CalculateBoxWorldY(0)) << "the first mission's requester";
    // The counterpart of the reload test, where the enter sequence does hold the touches at this
    // point.
    EXPECT_EQ(Framework::TouchLock::Count(), 0) << "no touch lock when entering at once";

    // What the player sees once the title has gone.
    StepSeconds(1.5);
    auto renderer = Engine::Renderer::CreateOffscreen(1080, 1920);
    ASSERT_TRUE(renderer);
    Engine::RenderPipeline::RenderFrame(*renderer);
    auto shot = renderer->ReadPixels();
    // Written beside the test folders and not inside _root, because TearDown removes _root and the
    // picture is there to be looked at.
    ASSERT_TRUE(shot->SavePng((fs::path(ZEL_BINARY_DIR) / "tower_scene_entered.png").string()));
}

TEST_F(TowerSceneTest, AReloadPlaysTheEnterSequenceAndTheNewHandlerServesEachRequestOnce) {
    EnterTowerFromTitle();
    StepSeconds(1.5);
    auto reloader = Tower().Resolve<App::SceneReloader>();
    // The reload does its work over the following frames, so the task is checked only after the
    // loop has been stepped.
    auto reload = reloader->ReloadAsync();
    // The reloader belongs to the scene being replaced. Letting go of it before the frames run
    // keeps the test from holding an old service across the change.
    reloader.reset();
    StepSeconds(1.0);
    ASSERT_TRUE(reload.IsCompletedSuccessfully());
    // Searched after the reload, so this is the new scene's initializer; a pointer from before
    // would belong to the old scene.
    auto* init = FindComponent<TowerScene::TowerSceneInitializer>();
    ASSERT_NE(init, nullptr);
    EXPECT_FALSE(init->EnteredAtOnce()) << "the same roof again: the enter sequence";

    EXPECT_GT(Framework::TouchLock::Count(), 0) << "touches locked by the enter sequence";
    // Resolved from the new container for the same reason: the old scene's flag says nothing about
    // this glide.
    auto scrollLock = Tower().Resolve<Framework::CameraScrollLockFlag>();
    const float rest = Tower().Resolve<GameUtils::TowerCameraPositionResolver>()->ResolveY();
    EXPECT_TRUE(scrollLock->IsLocked()) << "no scrolling while the camera glides";
    // The camera has to come down to its resting floor, so during the glide its height is above
    // the resting one.
    EXPECT_GT(CameraY(), rest) << "the glide starts at the roof";
    // Together with the second stepped before, this makes 2.8 s since the reload was asked for,
    // which is past both the glide and the hold on touches.
    StepSeconds(1.8);
    EXPECT_FLOAT_EQ(CameraY(), rest);
    EXPECT_FALSE(scrollLock->IsLocked()) << "released when the glide ends";
    EXPECT_EQ(Framework::TouchLock::Count(), 0) << "touches come back after 1.9 s";

    // One live handler: a move-in box tap answers once, from the new scene.
    auto world = Tower().Resolve<WorldObjects::WorldObjectEventBus>();
    // The handler's answer comes back as the return value of the raise, so this also shows that a
    // handler is attached to the new scene's bus.
    EXPECT_EQ(world->RaiseClickMoveInBox(static_cast<GameBase::TowerLevel>(200)), WorldObjects::MoveInBoxActionType::LockAnimation);
    // The old scene's context must be gone. If it stayed, its handler could still be alive next to
    // the new one.
    EXPECT_EQ(Engine::SceneContext::LiveContexts().size(), 1u);
}

// The app quits within the enter sequence's input hold after a reload: the hold's task
// goes with the runtime after the project container that owns the lock (the sanitizer
// sees any use of the freed lock).
TEST_F(TowerSceneTest, TheRuntimeEndingDuringTheEnterSequencesInputHoldDropsTheHold) {
    EnterTowerFromTitle();
    StepSeconds(1.5);
    // The reloader is a temporary here and is released at the end of the statement, before any
    // frame runs.
    auto reload = Tower().Resolve<App::SceneReloader>()->ReloadAsync();
    StepSeconds(1.0);
    ASSERT_TRUE(reload.IsCompletedSuccessfully());
    // The test means something only while the hold is pending, so it stops here if the touches are
    // already free.
    ASSERT_GT(Framework::TouchLock::Count(), 0) << "the enter sequence holds the input";
    // This has to be the last use of the game in the test. TearDown afterwards touches only the
    // file system.
    ZelTest::EndTestRuntime();
}

TEST_F(TowerSceneTest, LosingAndRegainingTheFocusSchedulesAndCancelsTheReminder) {
    std::vector<std::string> calls;
    // A reference into the current hooks, so the assignments below take effect in place. They are
    // made before the title loads, since its start-up already calls some of them.
    App::PlatformHooks& platform = App::StartupHooks::Current().Platform;
    platform.ReservePencilRefillNotification = [&](const GameModels::UserData&) { calls.push_back("reserve"); };
    platform.DeleteAllNotifications = [&] { calls.push_back("cancel"); };
    platform.SetCrashReportingEnabled = [&](bool on) { calls.push_back(on ? "crash on" : "crash off"); };
    // With this answer fixed to true, the foreground log has to receive true as its second
    // argument, which the recorded text shows.
    platform.LaunchedFromNotification = [] { return true; };
    platform.LogApplicationForeground = [&](const GameModels::UserData&, bool fromNotification) {
        calls.push_back(fromNotification ? "foreground (notification)" : "foreground");
    };
    platform.LogApplicationBackground = [&](const GameModels::UserData&) { calls.push_back("background"); };
    EnterTowerFromTitle();
    calls.clear();  // the title's start-up cancels notifications too
    // Two rounds show that a return of the focus leaves things ready for the next loss and that no
    // listener is added twice. The loss comes first because the app starts out focused.
    for (int i = 0; i < 2; ++i) {
        Engine::Application::NotifyFocusChanged(false);
        Engine::Application::NotifyFocusChanged(true);
    }
    // The first three come from losing the focus, the last three from regaining it.
    const std::vector<std::string> once = {"reserve", "crash off", "background", "cancel", "crash on", "foreground (notification)"};
    std::vector<std::string> twice = once;
    twice.insert(twice.end(), once.begin(), once.end());
    // Comparing the whole list of twelve entries catches a missing call, an extra one and a wrong
    // order alike.
    EXPECT_EQ(calls, twice);
}

}  // namespace
