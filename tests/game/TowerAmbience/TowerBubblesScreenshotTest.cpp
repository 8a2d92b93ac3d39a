// A picture to look at: four floors of the tower with a mission bubble, a chore bubble,
// a speech balloon and a completed-room bubble above their cats, and a cat's thought.
// Written to the build folder as tower_bubbles.png.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <vector>

#include "CoreScene/CameraRegistry.h"
#include "GameBase/TowerLayoutCalculator.h"
#include "GameFeature.CatBubble/BubbleServiceContainer.h"
#include "GameFeature.CatBubble/CatBubbleGameObjectManager.h"
#include "GameFeature.CatBubble/CatBubbleManager.h"
#include "GameFeature.CatBubble/CatBubbleResourceCatalog.h"
#include "GameModels/CatModel.h"
#include "GameModels/CatRepo.h"
#include "TowerAmbience/TowerAmbience.h"
#include "WorldObjects/TowerActor.h"
#include "WorldObjects/TowerTemplates.h"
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

using namespace GameFeature::CatBubble;
using GameBase::CatTypeUtils;

// Builds a four-floor tower with working bubble services, runs the frame loop until a cat has a
// random thought, and saves one offscreen frame as a picture. Two cats get their bubbles reserved
// before the thought daemon starts, which leaves the other two for the thought; the speech balloon
// follows once the thought is up. The checks cover only that the thought still shows and that the
// file was written, so the look itself is judged by eye.
TEST(TowerBubblesScreenshotTest, BubblesAndAThoughtOverTheCats) {
    Engine::Screen::SetResolution(1080, 1920);
    Engine::FrameLoop::Main().ResetClocks();
    // A fixed seed repeats the engine's random draws, so pictures from two runs can be compared.
    Engine::Random::InitState(3);
    WorldObjects::TowerTemplates::Register();
    auto* camera = Engine::GameObject::Create("WorldCamera")->AddComponent<Engine::Camera>();
    camera->SetOrthographicSize(16);
    camera->SetBackgroundColor({0.64f, 0.79f, 0.92f, 1});
    Core::CameraRegistry::RegisterCamera(Core::CameraType::World, camera);

    auto* go = Engine::GameObject::Create("TowerActor");
    go->transform()->SetPosition({0, GameBase::ConfigConstants::TowerBaseY, 0});
    auto* tower = go->AddComponent<WorldObjects::TowerActor>();
    tower->MoveInBoxPrefab = WorldObjects::TowerTemplates::MakeMoveInBoxPrefab();
    tower->BoxPrefabSource = [](GameBase::CatType cat) { return WorldObjects::TowerTemplates::MakeBoxPrefab(cat); };
    std::vector<GameModels::CatModel> list;
    for (int i = 0; i < 4; ++i) {
        auto m = GameModels::CatModel::CreateNewlyMovedIn(CatTypeUtils::AllInUnlockOrder[static_cast<std::size_t>(i)],
                                                          Core::StandardTime::Zero);
        // Sets the lowest 3 + i bits: 7 for the first cat, then 15, 31 and 63, so each floor is
        // furnished with one item more than the one before.
        m.InteriorInven = GameModels::BoxInteriorInven(m.Type, (1u << (3 + i)) - 1);
        list.push_back(m);
    }
    tower->AddBoxes(GameModels::CatRepo(std::move(list)));
    tower->RegisterRoofAndLobby(Engine::GameObject::Create("RoofAnchor")->transform());
    camera->transform()->SetPosition({0, GameBase::TowerLayoutCalculator::CalculateBoxWorldY(1) + 4.5f, -10});

    auto services = std::make_shared<BubbleServiceContainer>();
    services->Cats = std::make_shared<WorldObjects::CatActorProvider>(tower);
    auto* root = Engine::GameObject::Create("CatBubbles");
    // services->Cats has to be filled before this line, because the view manager is handed its
    // present value. The container pointer is empty.
    services->CatBubbleManager = std::make_shared<CatBubbleManager>(std::make_shared<CatBubbleGameObjectManager>(
        std::weak_ptr<Engine::DiContainer>{}, root->transform(), services->Cats, std::make_shared<CatBubbleResourceCatalog>()));
    auto& manager = *services->CatBubbleManager;
    // Turns a floor index into the type of the cat living there, since the bubble manager is keyed
    // by type.
    const auto cat = [&](int i) { return (*tower)[i].CatType(); };
    manager.Reserve(cat(1), CatBubbleType::Chore);
    manager.Reserve(cat(3), CatBubbleType::CatRelationshipMaxEvent);

    auto* ambience = Engine::GameObject::Create("Ambience");
    ambience->SetActive(false);
    auto* thoughts = ambience->AddComponent<TowerAmbience::CatRandomThoughtDaemon>();
    thoughts->_bubbleServices = services;
    thoughts->BuildThoughtObject();
    ambience->SetActive(true);
    // A thought over one of the two free cats, then a balloon over the first floor's cat.
    for (int i = 0; i < 20000 && !thoughts->IsShowing(); ++i) Engine::FrameLoop::Main().Step(0.1);
    manager.ShowSpeechBubbleImmediate(cat(0), "Could you help me with my room?", 100);
    // 40 frames are about 0.67 s: time for the thought to rise and fade in, yet well short of the
    // roughly 2 s it stays up. LateTick is called by hand after each frame, so the bubbles follow
    // the state of that frame.
    for (int i = 0; i < 40; ++i) {
        Engine::FrameLoop::Main().Step(1.0 / 60);
        manager.LateTick();
    }
    EXPECT_TRUE(thoughts->IsShowing());

    auto renderer = Engine::Renderer::CreateOffscreen(1080, 1920);
    ASSERT_TRUE(renderer);
    Engine::RenderPipeline::RenderFrame(*renderer);
    auto shot = renderer->ReadPixels();
    ASSERT_TRUE(shot->SavePng((fs::path(ZEL_BINARY_DIR) / "tower_bubbles.png").string()));
    Core::CameraRegistry::UnregisterCamera(Core::CameraType::World, camera);
}

}  // namespace
