/*
 * Builds the gallery popup from its prefab with hand-made services in place of a whole game, and
 * steps frames by hand. SetUp prepares the engine and creates the services but opens nothing. A
 * test first shapes the player's record through Clear, ClearTheme, Data and Snapshots, then calls
 * Open, which hands those same objects to the popup. After that it acts on the presenters and
 * calls Frame to let time pass. Because record, notifier, save flag and transactor are shared with
 * the popup, a test sees their changes directly.
 */
#pragma once
// Each gallery test runs in its own runtime: a reference-size canvas with an event
// system, the shipped tables, a snapshot folder of its own, a new player's record with
// a transactor, a game event bus, and the gallery popup made from its template with
// those services set.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "Framework/TransactionNotifier.h"
#include "GameBase/Nonogram/NonogramThemeCollection.h"
#include "GameBase/SaveFlag.h"
#include "GameData/Tables.h"
#include "GameFeature.NonogramGallery/NonogramGalleryContext.h"
#include "GameFeature.NonogramGallery/NonogramGalleryExit.h"
#include "GameFeature.NonogramGallery/NonogramGalleryInnerPresenter.h"
#include "GameFeature.NonogramGallery/NonogramGalleryLobbyPresenter.h"
#include "GameFeature.NonogramGallery/NonogramGalleryPresenter.h"
#include "GameFeature.NonogramGallery/NonogramGalleryTemplate.h"
#include "GameModels/UserData.h"
#include "GameServices/GameEventBus.h"
#include "GameServices/SessionStore.h"
#include "GameServices/Transactor.h"
#include "engine/Core/FrameLoop.h"
#include "engine/Core/Paths.h"
#include "engine/Core/PlayerPrefs.h"
#include "engine/Core/Screen.h"
#include "engine/Input/Input.h"
#include "engine/Input/TouchManager.h"
#include "engine/Render/RenderPipeline.h"
#include "engine/Scene/GameObject.h"
#include "engine/Scene/Prefab.h"
#include "engine/UI/Canvas.h"
#include "engine/UI/EventSystem.h"

namespace GalleryTest {

using namespace GameFeature::NonogramGallery;
using namespace GameBase::Nonogram;

class GalleryFixture : public ::testing::Test {
protected:
    void SetUp() override {
        // A fresh preference store, so that nothing saved by another test is read here.
        Engine::PlayerPrefs::Use(std::make_shared<Engine::PreferenceStore>());
        Engine::Paths::SetGeneratedAssetsFolder(std::string(ZEL_BINARY_DIR) + "/assets");
        // The folder is named after the running test and emptied both before and after, so files
        // left by an interrupted run do not reach the next one.
        _cache = std::filesystem::path(ZEL_BINARY_DIR) / "test-cache-gallery" /
                 ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::filesystem::remove_all(_cache);
        Engine::Paths::SetCacheFolder(_cache);
        GameData::Tables::Install(GameData::Tables::LoadForTests(std::string(ZEL_SOURCE_DIR) + "/assets/Addressables/Tables"));
        // Reads queued keys and scrolls as part of each stepped frame. Input queued by a test
        // therefore takes effect at the next Frame.
        Engine::FrameLoop::Main().Add(Engine::FramePhase::Input, [] { Engine::Input::Update(); }, -1000);
        Engine::TouchManager::Install();
        Engine::Screen::SetResolution(1080, 1920);
        // Canvases are laid out before each render, so positions and sizes are up to date after a
        // stepped frame.
        Engine::RenderPipeline::SetPreRender(&Engine::Canvas::UpdateAllRootLayouts);
        auto* canvasGo = Engine::GameObject::CreateUI("PopupCanvas");
        canvasGo->SetLayer(5);
        canvasGo->AddComponent<Engine::Canvas>();
        canvasGo->AddComponent<Engine::CanvasScaler>();
        canvasGo->AddComponent<Engine::GraphicRaycaster>();
        Canvas = canvasGo->transform();
        Engine::GameObject::Create("EventSystem")->AddComponent<Engine::EventSystem>();

        Data = GameModels::UserData::CreateNewbie(Core::StandardTime(1000u));
        Notifier = std::make_shared<Framework::TransactionNotifier>();
        Flag = std::make_shared<GameBase::SaveFlag>();
        Tx = std::make_shared<GameServices::Transactor>();
        // The transactor works on the same record, notifier and flag that the tests hold, which is
        // how they can count transactions and watch the dirty flag.
        Tx->Construct(Data, Notifier, std::make_shared<GameServices::SessionStore>(), Flag);
        Bus = std::make_shared<GameServices::GameEventBus>();
    }
    void TearDown() override { std::filesystem::remove_all(_cache); }

    // Each frame lasts 1/60 s, whatever the real time: Frame(90) is 1.5 seconds.
    static void Frame(int n = 1) { Engine::FrameLoop::Main().StepFrames(n, 1.0 / 60); }

    // Opens the popup (optionally at a theme's level) and runs its first frames.
    void Open(std::optional<NonogramThemeLevelKey> at = std::nullopt) {
        // The services are set in the callback, while the prefab is being instantiated, so they
        // are in place by the time Instantiate returns. Root is not assigned until then, which is
        // why the callback works on its own parameter.
        Root = Engine::Instantiate(NonogramGalleryTemplate::Prefab(), Canvas, [&](Engine::GameObject& root) {
            auto* context = root.GetComponent<NonogramGalleryContext>();
            context->InitialThemeLevelKey = at;
            context->EventLogger.emplace(*Data);
            auto* presenter = root.GetComponent<NonogramGalleryPresenter>();
            presenter->_userData = Data;
            presenter->_lobby->_userData = Data;
            presenter->_lobby->_transactor = Tx;
            presenter->_inner->_userData = Data;
            // Looks into Snapshots at each question, so a test marks a level as saved by inserting
            // its flat key and needs no snapshot file.
            presenter->_inner->_hasSnapshot = [this](NonogramLevelKey key) { return Snapshots.count(key.Flat()) != 0; };
            context->Exit->_eventBus = Bus;
        });
        Frame(2);
    }
    // Needs Root, so this and the two accessors below are for use after Open and while the popup
    // still exists.
    NonogramGalleryPresenter* Presenter() const { return Root->GetComponent<NonogramGalleryPresenter>(); }
    NonogramGalleryLobbyPresenter* Lobby() const { return Presenter()->_lobby; }
    NonogramGalleryInnerPresenter* Inner() const { return Presenter()->_inner; }

    // Clears a level with stars through the record's own repositories (as a win does).
    void Clear(NonogramThemeKey theme, int level, int stars) {
        // The level counts from 1 within its theme. It is turned into the difficulty and index
        // under which the results are stored. Progress and reward badges are set by the tests
        // themselves.
        const NonogramLevelKey key = NonogramGalleryRules::ToLevelKey(theme, level);
        Data->GetNonogramResultRepo(key.Difficulty).SetCompleted(key.LevelIndex, stars);
    }
    void ClearTheme(NonogramThemeKey theme, int stars) {
        for (int l = 1; l <= NonogramThemeKeyUtils::LevelCount(theme); ++l) Clear(theme, l, stars);
    }

    Engine::Transform* Canvas = nullptr;
    Engine::GameObject* Root = nullptr;
    std::shared_ptr<GameModels::UserData> Data;
    std::shared_ptr<Framework::TransactionNotifier> Notifier;
    std::shared_ptr<GameBase::SaveFlag> Flag;
    std::shared_ptr<GameServices::Transactor> Tx;
    std::shared_ptr<GameServices::GameEventBus> Bus;
    std::set<std::uint16_t> Snapshots;

private:
    std::filesystem::path _cache;
};

}  // namespace GalleryTest
