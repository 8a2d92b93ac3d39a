/*
 * Sets up the engine state a level screen needs and gives derived tests two tools: Canvas, the
 * parent to create the screen under, and Frame, which steps the main loop. A test queues input or
 * sends strokes, steps frames, and then reads the outcome.
 */
#pragma once
// Each test of the level screen runs in its own engine runtime: the frame's input, a
// full-screen canvas of the reference size with an event system, and a fresh preference
// store.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "GameFeature.NonogramGame/NonogramGameContext.h"
#include "GameFeature.NonogramGame/NonogramLevelScreen.h"
#include "engine/Core/Application.h"
#include "engine/Core/FrameLoop.h"
#include "engine/Core/Paths.h"
#include "engine/Core/PlayerPrefs.h"
#include "engine/Input/Input.h"
#include "engine/Input/TouchManager.h"
#include "engine/Render/RenderPipeline.h"
#include "engine/Core/Screen.h"
#include "engine/Scene/GameObject.h"
#include "engine/Scene/SceneManager.h"
#include "engine/Tasks/Tasks.h"
#include "engine/Tween/Tweens.h"
#include "engine/UI/Canvas.h"
#include "engine/UI/EventSystem.h"

class NonogramScreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::PlayerPrefs::Use(std::make_shared<Engine::PreferenceStore>());
        Engine::Paths::SetGeneratedAssetsFolder(std::string(ZEL_BINARY_DIR) + "/assets");
        // Queued input is processed by this callback, so a test has to step a frame after queueing
        // an event.
        Engine::FrameLoop::Main().Add(Engine::FramePhase::Input, [] { Engine::Input::Update(); }, -1000);
        Engine::TouchManager::Install();
        Engine::Screen::SetResolution(1080, 1920);
        // Layouts are brought up to date just before rendering, which the screenshot tests rely
        // on.
        Engine::RenderPipeline::SetPreRender(&Engine::Canvas::UpdateAllRootLayouts);
        auto* canvasGo = Engine::GameObject::CreateUI("LevelCanvas");
        canvasGo->SetLayer(5);
        canvasGo->AddComponent<Engine::Canvas>();
        canvasGo->AddComponent<Engine::CanvasScaler>();
        canvasGo->AddComponent<Engine::GraphicRaycaster>();
        Canvas = canvasGo->transform();
        Engine::GameObject::Create("EventSystem")->AddComponent<Engine::EventSystem>();
    }
    // Each frame counts as exactly 1/60 s, however fast the machine is: Frame(30) is half a
    // second.
    static void Frame(int n = 1) { Engine::FrameLoop::Main().StepFrames(n, 1.0 / 60); }

    Engine::Transform* Canvas = nullptr;
};
