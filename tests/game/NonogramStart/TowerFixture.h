#pragma once
// The tower scene entered from the title in a fresh runtime, with the data and cache
// folders emptied for each test and the screen drawn offscreen, and small helpers to
// step frames and reach the tower's services.
#include <gtest/gtest.h>

#include <exception>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "App/GameScenes.h"
#include "App/TitlePresenter.h"
#include "GameBase/SceneNames.h"
#include "TowerScene/TowerScenes.h"
#include "engine/Core/FrameLoop.h"
#include "engine/Core/Paths.h"
#include "engine/Core/Screen.h"
#include "engine/DI/DiContainer.h"
#include "engine/Input/Input.h"
#include "engine/Input/TouchManager.h"
#include "engine/DI/SceneContext.h"
#include "engine/Render/RenderPipeline.h"
#include "engine/Render/Renderer.h"
#include "engine/Render/Texture.h"
#include "engine/Scene/SceneManager.h"
#include "engine/Tasks/Tasks.h"

class TowerFixture : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        Root = std::filesystem::path(ZEL_BINARY_DIR) / "test-nonostart" / (std::string(info->test_suite_name()) + "_" + info->name());
        std::filesystem::remove_all(Root);
        std::filesystem::create_directories(Root / "data");
        PrepareRuntime();
    }
    // Points the runtime at the test's folders and the reference screen, with the input
    // polled, taps routed and a task's escaping exception kept as a failure (again after
    // a simulated relaunch).
    void PrepareRuntime() {
        Engine::Paths::SetDataFolder(Root / "data");
        Engine::Paths::SetCacheFolder(Root / "cache");
        Engine::Screen::SetResolution(1080, 1920);
        Engine::FrameLoop::Main().Add(Engine::FramePhase::Input, [] { Engine::Input::Update(); }, -1000);
        Engine::TouchManager::Install();
        Engine::Tasks::SetUnhandledExceptionHandler([this](std::exception_ptr e) {
            try {
                std::rethrow_exception(e);
            } catch (const std::exception& ex) {
                Failures.emplace_back(ex.what());
            } catch (...) {
                Failures.emplace_back("?");
            }
        });
    }
    void TearDown() override {
        Engine::Tasks::SetUnhandledExceptionHandler({});
        EXPECT_TRUE(Failures.empty()) << (Failures.empty() ? "" : Failures.front());
    }
    static void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) Engine::FrameLoop::Main().Step(1.0 / 60.0);
    }
    static void StepSeconds(double seconds) { Step(static_cast<int>(seconds * 60 + 0.5)); }
    static void EnterTowerFromTitle() {
        TowerScene::TowerScenes::Register();
        App::GameScenes::LoadTitle();
        Step(3);
        App::TitlePresenter::Instance()->HandleOnClick();
        StepSeconds(0.5);
        ASSERT_NE(Engine::SceneManager::GetSceneByName(GameBase::SceneNames::TowerScene), nullptr);
    }
    static Engine::DiContainer& Tower() {
        auto contexts = Engine::SceneContext::LiveContexts();
        if (contexts.empty()) throw std::runtime_error("no tower");
        return contexts.back()->Container();
    }
    template <class T>
    static std::shared_ptr<T> Get() {
        return Tower().Resolve<T>();
    }
    static void Click(Engine::Vector2 point) {
        Engine::Input::QueueMouseButton(0, true, point);
        Step();
        Engine::Input::QueueMouseButton(0, false, point);
        Step();
    }
    // A drag of the mouse from one point to another over `frames` frames.
    static void Drag(Engine::Vector2 from, Engine::Vector2 to, int frames = 12) {
        Engine::Input::QueueMouseButton(0, true, from);
        Step();
        for (int i = 1; i <= frames; ++i) {
            const float t = static_cast<float>(i) / static_cast<float>(frames);
            Engine::Input::QueueMouseMove({from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t});
            Step();
        }
        Engine::Input::QueueMouseButton(0, false, to);
        Step();
    }
    static void BackKey() {
        Engine::Input::QueueKey(Engine::KeyCode::Escape, true);
        Step();
        Engine::Input::QueueKey(Engine::KeyCode::Escape, false);
        Step();
    }
    std::filesystem::path Shot(const std::string& name) const {
        auto renderer = Engine::Renderer::CreateOffscreen(1080, 1920);
        Engine::RenderPipeline::RenderFrame(*renderer);
        auto out = std::filesystem::path(ZEL_BINARY_DIR) / name;
        EXPECT_TRUE(renderer->ReadPixels()->SavePng(out.string()));
        return out;
    }

    std::filesystem::path Root;
    std::vector<std::string> Failures;
};
