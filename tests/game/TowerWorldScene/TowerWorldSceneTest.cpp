// The tower's world in the tower scene entered from the title: the drag-scrolling main
// camera handler owns the camera, a mouse drag on the world scrolls the tower and the
// wheel pushes it, a click on a cat answers with its heart, and the story command
// players are bound where the story player collects them.
#include <gtest/gtest.h>

#include <filesystem>

#include "App/GameScenes.h"
#include "App/TitlePresenter.h"
#include "CameraHandlers/MainCameraHandler.h"
#include "CoreScene/CameraRegistry.h"
#include "FrameworkScene/CameraOwnership.h"
#include "GameBase/SceneNames.h"
#include "ScenarioPlayer/IScenarioCommandPlayer.h"
#include "TowerScenario/TowerScenarioCommandPlayers.h"
#include "TowerScene/TowerScenes.h"
#include "WorldObjects/TowerActor.h"
#include "WorldObjects/TowerWorldObjects.h"
#include "WorldObjects/VornikController.h"
#include "engine/Core/FrameLoop.h"
#include "engine/Core/Paths.h"
#include "engine/Core/Screen.h"
#include "engine/DI/DiContainer.h"
#include "engine/DI/SceneContext.h"
#include "engine/Input/Input.h"
#include "engine/Render/Camera.h"
#include "engine/Render/RenderPipeline.h"
#include "engine/Render/Renderer.h"
#include "engine/Render/Texture.h"
#include "engine/Scene/GameObject.h"
#include "engine/Scene/SceneManager.h"
#include "engine/UI/Canvas.h"

namespace fs = std::filesystem;

namespace {

class TowerWorldSceneTest : public ::testing::Test {
public:
    void SetUp() override {
        _root = fs::path(ZEL_BINARY_DIR) / "test-towerworld" / ::testing::UnitTest::GetInstance()->current_test_info()->name();
        fs::remove_all(_root);
        fs::create_directories(_root / "data");
        Engine::Paths::SetDataFolder(_root / "data");
        Engine::Paths::SetCacheFolder(_root / "cache");
        Engine::Screen::SetResolution(1080, 1920);
        // Input and touches each frame, as the game runs.
        Engine::Presentation::Install(Engine::FrameLoop::Main());
        TowerScene::TowerScenes::Register();
        App::GameScenes::LoadTitle();
        Step(3);
        App::TitlePresenter::Instance()->HandleOnClick();
        StepSeconds(1.5);
        ASSERT_NE(Engine::SceneManager::GetSceneByName(GameBase::SceneNames::TowerScene), nullptr);
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(_root, ec);
    }
    static void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) Engine::FrameLoop::Main().Step(1.0 / 60.0);
    }
    static void StepSeconds(double seconds) { Step(static_cast<int>(seconds * 60 + 0.5)); }
    static Engine::DiContainer& Tower() { return Engine::SceneContext::LiveContexts().back()->Container(); }
    template <class T>
    static T* FindComponent() {
        for (Engine::GameObject* go : Engine::SceneManager::GetSceneByName(GameBase::SceneNames::TowerScene)->GetRootGameObjects())
            if (T* c = go->GetComponentInChildren<T>(true)) return c;
        return nullptr;
    }
    static Engine::Camera* Camera() { return Core::CameraRegistry::World(); }
    static float CameraY() { return Camera()->transform()->position().y; }
    static Engine::Vector2 ScreenOf(Engine::Vector3 world) {
        const Engine::Vector3 s = Camera()->WorldToScreenPoint(world);
        return {s.x, s.y};
    }

    fs::path _root;
};

TEST_F(TowerWorldSceneTest, DragAndWheelScrollTheTowerAndACatAnswersAClick) {
    auto ownership = Tower().Resolve<Framework::CameraOwnership>();
    ASSERT_NE(dynamic_cast<CameraHandlers::MainCameraHandler*>(ownership->Top()), nullptr);
    auto* tower = FindComponent<WorldObjects::TowerActor>();
    ASSERT_NE(tower, nullptr);

    // A drag down the screen over the sky beside the tower moves the camera up.
    const float before = CameraY();
    Engine::Vector2 p{60, 900};
    Engine::Input::QueueMouseButton(0, true, p);
    Step();
    for (int i = 0; i < 20; ++i) {
        p.y -= 30;
        Engine::Input::QueueMouseMove(p);
        Step();
    }
    Engine::Input::QueueMouseButton(0, false, p);
    Step();
    EXPECT_GT(CameraY(), before + 5) << "the camera follows the finger";
    StepSeconds(3);
    const float rested = CameraY();
    EXPECT_GT(rested, before);

    // The wheel pushes it on.
    Engine::Input::QueueScroll({0, -2});
    StepSeconds(1);
    EXPECT_LT(CameraY(), rested);

    // Back at the first floor, a click on its cat: the cat sound, the heart.
    Engine::Vector3 cam = Camera()->transform()->position();
    WorldObjects::CatActor* cat = (*tower)[0].GetCatActor();
    cam.y = cat->Position().y + 3;
    Camera()->transform()->SetPosition(cam);
    StepSeconds(1);
    const int meows = tower->Servant()->MeowCount();
    const Engine::Vector2 at = ScreenOf({cat->Position().x, cat->Position().y + 1.5f, 0});
    Engine::Input::QueueMouseButton(0, true, at);
    Step();
    Engine::Input::QueueMouseButton(0, false, at);
    Step(12);
    EXPECT_EQ(tower->Servant()->MeowCount(), meows + 1);
    EXPECT_NE(Engine::GameObject::Find("HeartParticle"), nullptr);

    auto renderer = Engine::Renderer::CreateOffscreen(1080, 1920);
    ASSERT_TRUE(renderer);
    Engine::RenderPipeline::RenderFrame(*renderer);
    ASSERT_TRUE(renderer->ReadPixels()->SavePng((fs::path(ZEL_BINARY_DIR) / "tower_scene_cat_tapped.png").string()));
}

TEST_F(TowerWorldSceneTest, StoryCommandPlayersAreBoundForTheStoryPlayer) {
    auto players = Tower().ResolveAll<ScenarioPlayer::IScenarioCommandPlayer>();
    int camera = 0, cat = 0;
    for (auto& p : players) {
        camera += dynamic_cast<TowerScenario::CameraScenarioCommandPlayer*>(p.get()) != nullptr;
        cat += dynamic_cast<TowerScenario::CatActorScenarioCommandPlayer*>(p.get()) != nullptr;
    }
    EXPECT_EQ(camera, 1);
    EXPECT_EQ(cat, 1);
    // The tower and its covers are there for the features that aim at floors.
    auto tower = Tower().Resolve<WorldObjects::TowerActor>();
    EXPECT_EQ(tower.get(), FindComponent<WorldObjects::TowerActor>());
    auto covers = Tower().Resolve<WorldObjects::BoxCoverManager>();
    ASSERT_NE(covers, nullptr);
    covers->Sync(*tower);
    EXPECT_NE(covers->Cover((*tower)[0].CatType()), nullptr);
}

}  // namespace
