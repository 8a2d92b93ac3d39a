// Pictures to look at: the title with three cats seated on the roof (title_roof_cats.png),
// the same cats on the tower's roof the moment the tower has loaded
// (tower_roof_cats.png), and that roof once they have left (tower_roof_left.png); the
// real cat clips, the title and the tower as the game builds them.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "App/GameScenes.h"
#include "App/TitlePresenter.h"
#include "App/TitleUtils.h"
#include "CoreScene/CameraRegistry.h"
#include "GameBase/SceneNames.h"
#include "GameModels/CatModel.h"
#include "GameModels/CatRepo.h"
#include "GameModels/UserData.h"
#include "GameServices/UserDataIO.h"
#include "TowerScene/TowerScenes.h"
#include "engine/Animation/VectorAnimation.h"
#include "engine/Core/FrameLoop.h"
#include "engine/Core/Paths.h"
#include "engine/Core/Random.h"
#include "engine/Core/Screen.h"
#include "engine/Render/Camera.h"
#include "engine/Render/RenderPipeline.h"
#include "engine/Render/Renderer.h"
#include "engine/Render/Texture.h"
#include "engine/Scene/GameObject.h"
#include "engine/Scene/SceneManager.h"
#include "support/TestRuntime.h"

namespace fs = std::filesystem;

namespace {

void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) Engine::FrameLoop::Main().Step(1.0 / 60.0);
}

void Shoot(Engine::Renderer& renderer, const char* name) {
    Engine::RenderPipeline::RenderFrame(renderer);
    ASSERT_TRUE(renderer.ReadPixels()->SavePng((fs::path(ZEL_BINARY_DIR) / name).string()));
}

TEST(RoofCatsScreenshotTest, CatsOnTheTitleRoofThenOnTheTowerRoofThenGone) {
    const fs::path root = ZelTest::FreshTestFolder("test-roofcats-shots");
    Engine::Paths::SetDataFolder(root / "data");
    Engine::Paths::SetCacheFolder(root / "cache");
    fs::create_directories(root / "data");
    Engine::Screen::SetResolution(1080, 1920);
    auto record = GameModels::UserData::CreateNewbie(Core::StandardTime(1'700'000'000u));
    for (std::size_t i = 1; i < 6; ++i)
        record->CatRepo->Add(GameModels::CatModel::CreateNewlyMovedIn(GameBase::CatTypeUtils::AllInUnlockOrder[i],
                                                                      Core::StandardTime(1'700'000'000u)));
    GameServices::UserDataIO::SaveAsIs(GameServices::UserDataIO::GetDefaultDataPath(), *record);

    TowerScene::TowerScenes::Register();
    // A seed that seats three cats.
    std::uint32_t seed = 1;
    for (; seed < 100; ++seed) {
        Engine::Random::InitState(seed);
        if (App::TitleUtils::SampleCatsOnRoof(*record->CatRepo).size() == 3) break;
    }
    Engine::Random::InitState(seed);
    App::GameScenes::LoadTitle();
    Step(3);
    App::TitlePresenter* title = App::TitlePresenter::Instance();
    ASSERT_NE(title, nullptr);
    ASSERT_EQ(title->CatsOnRoof().size(), 3u);
    std::vector<Engine::Ref<Engine::GameObject>> cats;
    for (const auto& cat : title->CatsOnRoof()) {
        ASSERT_NE(cat.first->GetComponent<Engine::VectorClip>()->asset(), nullptr) << "the cat's own clip";
        cats.push_back(cat.first);
    }
    Step(72);  // every pop is over
    for (const auto& cat : cats) EXPECT_TRUE(cat->activeInHierarchy());

    auto renderer = Engine::Renderer::CreateOffscreen(1080, 1920);
    ASSERT_TRUE(renderer);
    Shoot(*renderer, "title_roof_cats.png");

    title->HandleOnClick();
    int frames = 0;
    while (!Engine::SceneManager::GetSceneByName(GameBase::SceneNames::TowerScene) && frames++ < 120) Step();
    ASSERT_NE(Engine::SceneManager::GetSceneByName(GameBase::SceneNames::TowerScene), nullptr);
    // The tower has taken the roof; look at it before the cats leave.
    Engine::Camera* camera = Core::CameraRegistry::World();
    ASSERT_NE(camera, nullptr);
    const Engine::Vector3 rest = camera->transform()->position();
    App::TitleUtils::ResetCameraProperties(*camera, App::TitleUtils::CalculateRoofY(*record));
    Engine::Vector3 p = camera->transform()->position();
    p.y -= 6;  // the roof's top floor in view
    camera->transform()->SetPosition(p);
    for (const auto& cat : cats) ASSERT_TRUE(cat.alive());
    Shoot(*renderer, "tower_roof_cats.png");

    camera->transform()->SetPosition(rest);
    Step(36);
    for (const auto& cat : cats) EXPECT_FALSE(cat.alive()) << "the cats have left the tower's roof";
    camera->transform()->SetPosition(p);
    Shoot(*renderer, "tower_roof_left.png");
    std::error_code ec;
    fs::remove_all(root, ec);
}

}  // namespace
