// Pictures of the tower to look at: one cat with the move-in box and the roof, seven
// cats scrolled by a drag to the middle of the tower, and a cat just tapped (squashed,
// with its heart). Written to the build folder as tower_1cat.png, tower_7cats_middle.png
// and tower_cat_tapped.png.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <vector>

#include "CameraHandlers/MainCameraHandler.h"
#include "CoreScene/CameraRegistry.h"
#include "Framework/CameraUpdateLock.h"
#include "FrameworkScene/CameraOwnership.h"
#include "GameBase/TowerLayoutCalculator.h"
#include "GameModels/CatModel.h"
#include "GameModels/CatRepo.h"
#include "WorldObjects/TowerActor.h"
#include "WorldObjects/TowerTemplates.h"
#include "WorldObjects/VornikController.h"
#include "engine/Core/FrameLoop.h"
#include "engine/Core/Random.h"
#include "engine/Core/Screen.h"
#include "engine/Render/Camera.h"
#include "engine/Render/RenderPipeline.h"
#include "engine/Render/Renderer.h"
#include "engine/Render/Texture.h"
#include "engine/Scene/GameObject.h"

namespace fs = std::filesystem;

namespace {

using GameBase::CatTypeUtils;

// Each picture is made in the same order. SetUp makes and registers the camera, BuildTower fills
// the tower and hands the camera to a MainCameraHandler, SetCameraY picks the view, Frames lets
// time pass and Shoot renders and saves. BuildTower relies on the Ownership made in SetUp, and
// Frames ticks that same Ownership.
class TowerScreenshotTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Screen::SetResolution(1080, 1920);
        Engine::FrameLoop::Main().ResetClocks();
        // A fixed seed, so draws from the engine's generator repeat from run to run.
        Engine::Random::InitState(7);
        WorldObjects::TowerTemplates::Register();
        auto* cameraObject = Engine::GameObject::Create("WorldCamera");
        Camera = cameraObject->AddComponent<Engine::Camera>();
        Camera->SetOrthographicSize(16);
        Camera->SetBackgroundColor({0.64f, 0.79f, 0.92f, 1});
        Core::CameraRegistry::RegisterCamera(Core::CameraType::World, Camera);
        Ownership = std::make_shared<Framework::CameraOwnership>(Camera, std::make_shared<Framework::CameraUpdateLock>());
    }
    // The registry is reached statically and outlives the fixture, so the camera registered in
    // SetUp is taken out again here.
    void TearDown() override { Core::CameraRegistry::UnregisterCamera(Core::CameraType::World, Camera); }

    // Cats in unlock order, each owning its first interiors.
    void BuildTower(int cats, bool moveInBox) {
        auto* go = Engine::GameObject::Create("TowerActor");
        go->transform()->SetPosition({0, GameBase::ConfigConstants::TowerBaseY, 0});
        Tower = go->AddComponent<WorldObjects::TowerActor>();
        Tower->MoveInBoxPrefab = WorldObjects::TowerTemplates::MakeMoveInBoxPrefab();
        Tower->BoxPrefabSource = [](GameBase::CatType cat) { return WorldObjects::TowerTemplates::MakeBoxPrefab(cat); };
        std::vector<GameModels::CatModel> list;
        for (int i = 0; i < cats; ++i) {
            // The index is not checked, so cats must not exceed the length of AllInUnlockOrder.
            auto m = GameModels::CatModel::CreateNewlyMovedIn(CatTypeUtils::AllInUnlockOrder[static_cast<std::size_t>(i)],
                                                              Core::StandardTime::Zero);
            // The mask has its lowest 2 + i % 5 bits set: i = 0 gives 3 (two bits), i = 4 gives 63
            // (six bits), and i = 5 starts again at 3. Neighbouring boxes therefore look
            // different.
            m.InteriorInven = GameModels::BoxInteriorInven(m.Type, (1u << (2 + i % 5)) - 1);
            m.TreasureInven = GameModels::BoxTreasureInven(m.Type, static_cast<std::uint8_t>(i % 4));
            list.push_back(m);
        }
        Tower->AddBoxes(GameModels::CatRepo(std::move(list)));
        // The box takes the level after the last cat: 2 for one cat, 8 for seven.
        if (moveInBox) Tower->AddMoveInBoxOnTop(GameBase::TowerLevel{static_cast<std::uint8_t>(cats + 1)}, false);
        auto* roof = Engine::GameObject::Create("RoofAnchor");
        Tower->RegisterRoofAndLobby(roof->transform());
        // The lambda reads Tower at each call, so the handler gets the current storey count. The
        // Watcher is shared with the test, which is how a simulated drag reaches the handler.
        Handler = std::make_shared<CameraHandlers::MainCameraHandler>(
            Camera, [this] { return Tower->StoreyCount(); }, Watcher, std::make_shared<Framework::CameraScrollLockFlag>(), 16.0f);
        Scope = Ownership->GiveOwnership(Handler);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            // One frame is a sixtieth of a second, so Frames(30) is half a second. The camera
            // ownership is ticked by hand after each step.
            Engine::FrameLoop::Main().Step(1.0 / 60);
            Ownership->Tick();
        }
    }
    void SetCameraY(float y) {
        // Only y changes; x and z stay as they were.
        Engine::Vector3 p = Camera->transform()->position();
        p.y = y;
        Camera->transform()->SetPosition(p);
    }
    void Shoot(const char* name) {
        auto renderer = Engine::Renderer::CreateOffscreen(1080, 1920);
        // A failed ASSERT leaves only Shoot, not the calling test, though the test is still marked
        // as failed.
        ASSERT_TRUE(renderer);
        Engine::RenderPipeline::RenderFrame(*renderer);
        auto shot = renderer->ReadPixels();
        ASSERT_TRUE(shot->SavePng((fs::path(ZEL_BINARY_DIR) / name).string()));
    }

    Engine::Camera* Camera = nullptr;
    std::shared_ptr<Framework::CameraOwnership> Ownership;
    WorldObjects::TowerActor* Tower = nullptr;
    std::shared_ptr<CameraHandlers::ScrollWatcher> Watcher = std::make_shared<CameraHandlers::ScrollWatcher>(nullptr);
    std::shared_ptr<CameraHandlers::MainCameraHandler> Handler;
    // Declared last, so it is destroyed first, while Handler and Ownership still exist.
    Framework::CameraOwnershipScope Scope;
};

TEST_F(TowerScreenshotTest, OneCat) {
    BuildTower(1, true);
    SetCameraY(GameBase::TowerLayoutCalculator::CalculateBoxWorldY(0) + 4);
    Frames(30);
    Shoot("tower_1cat.png");
}

TEST_F(TowerScreenshotTest, SevenCatsScrolledToTheMiddle) {
    BuildTower(7, true);
    SetCameraY(GameBase::TowerLayoutCalculator::CalculateBoxWorldY(0));
    // A drag upward on the screen: the finger moves down, the camera up.
    Watcher->HandleStateChanged(Engine::GestureState::Possible, 0);
    // The gesture begins with a zero delta, so the movement comes only from the loop below.
    Watcher->HandleStateChanged(Engine::GestureState::Changed, 0);
    for (int i = 0; i < 30; ++i) {
        // Thirty steps of -30 make -900 in all, one step per frame.
        Watcher->HandleStateChanged(Engine::GestureState::Changed, -30);
        Frames(1);
    }
    Watcher->HandleStateChanged(Engine::GestureState::Ended, 0);
    // Two seconds for the glide to run out before the position is read.
    Frames(120);
    // Index 3 is the middle of the seven boxes 0 to 6.
    const float middle = GameBase::TowerLayoutCalculator::CalculateBoxWorldY(3);
    EXPECT_NEAR(Camera->transform()->position().y, middle, 8.96f) << "the drag and the glide end near the middle";
    Shoot("tower_7cats_middle.png");
}

TEST_F(TowerScreenshotTest, ACatTapped) {
    BuildTower(2, true);
    SetCameraY(GameBase::TowerLayoutCalculator::CalculateBoxWorldY(0) + 3);
    Frames(10);
    auto* cat = (*Tower)[0].GetCatActor();
    // The tap handler is called directly, with no touch input involved.
    cat->GetComponent<WorldObjects::CatTapHandler>()->HandleOnTap();
    // A fifth of a second after the tap, while its effect is still to be seen.
    Frames(12);
    Shoot("tower_cat_tapped.png");
}

}  // namespace
