#pragma once
// A story player on a screen of the reference size: the framework's services, the
// story templates, a stage, an object registry, dialogue texts given by the test, and
// frames stepped by hand.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "FrameworkScene/BackKeyInputManager.h"
#include "FrameworkScene/GameObjectRegistry.h"
#include "FrameworkScene/InputLock.h"
#include "FrameworkScene/SystemContainer.h"
#include "GameUIBase/FrameworkTemplates.h"
#include "ScenarioPlayer.Impl/ScenarioPlayer.h"
#include "ScenarioPlayer.Impl/ScenarioTemplates.h"
#include "ScenarioPlayer/ScenarioLoader.h"
#include "engine/Core/FrameLoop.h"
#include "engine/Core/Paths.h"
#include "engine/Core/PlayerPrefs.h"
#include "engine/Core/Screen.h"
#include "engine/Input/Input.h"
#include "engine/Input/TouchManager.h"
#include "engine/Render/RenderPipeline.h"
#include "engine/Scene/GameObject.h"
#include "engine/Tasks/Tasks.h"
#include "engine/UI/Canvas.h"
#include "engine/UI/EventSystem.h"

namespace StoryTests {

using namespace ScenarioPlayer;

class StoryTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::PlayerPrefs::Use(std::make_shared<Engine::PreferenceStore>());
        Engine::Paths::SetGeneratedAssetsFolder(std::string(ZEL_BINARY_DIR) + "/assets");
        Engine::FrameLoop::Main().Add(Engine::FramePhase::Input, [] { Engine::Input::Update(); }, -1000);
        Engine::TouchManager::Install();
        Engine::Screen::SetResolution(1080, 1920);
        Engine::RenderPipeline::SetPreRender(&Engine::Canvas::UpdateAllRootLayouts);
        Engine::GameObject::Create("EventSystem")->AddComponent<Engine::EventSystem>();

        Container = std::make_shared<Engine::DiContainer>();
        Framework::ProjectFrameworkInstaller project;
        Container->Install(project);
        GameUIBase::FrameworkTemplates::CreatePopupCanvas();
        System = std::make_shared<Framework::SystemContainer>();
        GameUIBase::FrameworkTemplateOptions options;
        options.popupAnimationSeconds = 0;
        GameUIBase::FrameworkTemplates::Register(System, options);
        Container->Install(*System);
        Container->Finalize(&Engine::FrameLoop::Main());
        ScenarioTemplates::Register();
        Registry = std::make_shared<Framework::GameObjectRegistry>();
        Stage = ScenarioTemplates::CreateStage();
    }
    void TearDown() override {
        Player.reset();
        if (Container) Container->Dispose();
    }

    std::shared_ptr<ScenarioPlayer::ScenarioPlayer> MakePlayer(std::vector<std::shared_ptr<IScenarioCommandPlayer>> plugins = {}) {
        ScenarioPlayer::ScenarioPlayer::Dependencies d;
        d.Container = Container;
        d.InputLock = System->InputLock;
        d.BackKeyInputManager = System->BackKeyInputManager;
        d.GameObjectRegistry = Registry;
        d.PointerGuideFactory = System->PointerGuideFactory;
        d.Stage = Stage;
        d.CommandPlayers = std::move(plugins);
        d.TextSource = [this](const std::string&) { return Localization::TextArray(Texts); };
        Player = std::make_shared<ScenarioPlayer::ScenarioPlayer>(std::move(d));
        return Player;
    }

    static void Frame(int n = 1, double dt = 1.0 / 60) { Engine::FrameLoop::Main().StepFrames(n, dt); }
    // Steps frames until the task ends (at most `limit`); true when it did.
    static bool RunUntilDone(const Engine::Task<void>& task, int limit = 2000) {
        for (int i = 0; i < limit && !task.IsCompleted(); ++i) Frame();
        return task.IsCompleted();
    }
    void BackKey() { System->BackKeyInputManager->Invoke(); }
    static ScenarioCommandList Script(const char* text) { return ScenarioLoader::Parse(text); }

    std::shared_ptr<Engine::DiContainer> Container;
    std::shared_ptr<Framework::SystemContainer> System;
    std::shared_ptr<Framework::GameObjectRegistry> Registry;
    std::shared_ptr<ScenarioPlayer::ScenarioPlayer> Player;
    ScenarioPlayerStage Stage;
    std::vector<std::string> Texts{"Hello there.", "Second line.", "Pick one?", "Yes", "No", "You said yes.", "You said no."};
};

}  // namespace StoryTests
