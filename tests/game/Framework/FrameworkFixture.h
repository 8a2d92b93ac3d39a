#pragma once
// A clean engine and framework for each test (its own Engine::Runtime): the
// project-wide locks and back-key manager, a popup canvas with an event system, the
// framework's templates (popup animations skipped unless a test asks for them) and an
// installed SystemContainer.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "CoreScene/AddressableUtils.h"
#include "FrameworkScene/BackKeyHandler.h"
#include "FrameworkScene/BackKeyInputManager.h"
#include "Framework/BackKeyLock.h"
#include "FrameworkScene/GlobalPopups.h"
#include "FrameworkScene/InputLock.h"
#include "Framework/InterruptionLock.h"
#include "FrameworkScene/LoadingIndicator.h"
#include "FrameworkScene/PopupOpener.h"
#include "FrameworkScene/PopupStack.h"
#include "Framework/QuitPopupLock.h"
#include "FrameworkScene/SfxPlayer.h"
#include "FrameworkScene/SharedPopupBgManager.h"
#include "FrameworkScene/SystemContainer.h"
#include "FrameworkScene/TouchLock.h"
#include "GameUIBase/FrameworkTemplates.h"
#include "Localization/LangPackCache.h"
#include "Localization/LanguageManager.h"
#include "engine/Assets/Addressables.h"
#include "engine/Core/Application.h"
#include "engine/Core/FrameLoop.h"
#include "engine/Core/Log.h"
#include "engine/Core/Paths.h"
#include "engine/Core/PlayerPrefs.h"
#include "engine/DI/DiContainer.h"
#include "engine/Input/Input.h"
#include "engine/Input/TouchManager.h"
#include "engine/Platform/SystemLanguage.h"
#include "engine/Core/Screen.h"
#include "engine/Scene/GameObject.h"
#include "engine/Scene/RectTransform.h"
#include "engine/Scene/SceneManager.h"
#include "engine/Tasks/Tasks.h"
#include "engine/Tween/Tweens.h"
#include "engine/UI/Canvas.h"
#include "engine/UI/EventSystem.h"

namespace FrameworkTest {

// Records the addresses played.
class RecordingSfxPlayer final : public Framework::ISfxPlayer {
public:
    void LoadAndPlayAsync(const std::string& address) override { Played.push_back(address); }
    std::vector<std::string> Played;
};

class FrameworkFixture : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Screen::SetResolution(1080, 1920);
        Engine::PlayerPrefs::Use(std::make_shared<Engine::PreferenceStore>());
        Engine::SystemLocale::SetLanguageOverride(Engine::SystemLanguage::English);
        Engine::Paths::SetGeneratedAssetsFolder(std::string(ZEL_BINARY_DIR) + "/assets");
        // The frame's input runs once per frame of this test's loop, and the touch
        // routing listens to it.
        Engine::FrameLoop::Main().Add(Engine::FramePhase::Input, [] { Engine::Input::Update(); }, -1000);
        Engine::TouchManager::Install();
        Sfx = std::make_shared<RecordingSfxPlayer>();
        Framework::SfxPlayer::SetInstance(Sfx);
        Install();
    }
    void TearDown() override {
        if (Container) Container->Dispose();
        Container.reset();
        System.reset();
    }

    // The project container, the popup canvas and the framework's installation.
    void Install(float popupAnimationSeconds = 0) {
        Container = std::make_shared<Engine::DiContainer>();
        Framework::ProjectFrameworkInstaller project;
        Container->Install(project);
        PopupRoot = GameUIBase::FrameworkTemplates::CreatePopupCanvas();
        PopupRootRef = PopupRoot;
        Engine::GameObject::Create("EventSystem")->AddComponent<Engine::EventSystem>();
        System = std::make_shared<Framework::SystemContainer>();
        GameUIBase::FrameworkTemplateOptions options;
        options.popupAnimationSeconds = popupAnimationSeconds;
        GameUIBase::FrameworkTemplates::Register(System, options);
        Container->Install(*System);
        Container->Finalize(&Engine::FrameLoop::Main());
    }

    static void Frame(int frames = 1, double dt = 1.0 / 60) { Engine::FrameLoop::Main().StepFrames(frames, dt); }
    // The back key pressed in one frame and released in the next.
    static void PressBack() {
        Engine::Input::QueueKey(Engine::KeyCode::Escape, true);
        Frame();
        Engine::Input::QueueKey(Engine::KeyCode::Escape, false);
        Frame();
    }
    // A tap at a screen point (pixels, y up), down and up in one frame.
    static void Tap(Engine::Vector2 p) {
        Engine::Input::QueueMouseButton(0, true, p);
        Engine::Input::QueueMouseButton(0, false, p);
        Frame();
    }

    Framework::BackKeyInputManager& Manager() { return *System->BackKeyInputManager; }
    Framework::PopupStack& Stack() { return *System->PopupStack; }

    // Every counted hold of the framework is back at zero.
    void ExpectNothingHeld(const char* where) {
        SCOPED_TRACE(where);
        EXPECT_EQ(Framework::TouchLock::Count(), 0);
        EXPECT_EQ(System->BackKeyLock->Count(), 0);
        EXPECT_EQ(System->_loadingIndicator->Count(), 0);
        EXPECT_EQ(System->InterruptionLock->Count(), 0);
        EXPECT_EQ(System->SharedPopupBgManager->Count(), 0);
        EXPECT_EQ(System->QuitPopupLock->Count(), 0);
    }

public:
    std::shared_ptr<Engine::DiContainer> Container;
    std::shared_ptr<Framework::SystemContainer> System;
    std::shared_ptr<RecordingSfxPlayer> Sfx;
    Engine::RectTransform* PopupRoot = nullptr;
    Engine::Ref<Engine::RectTransform> PopupRootRef;
};

}  // namespace FrameworkTest
