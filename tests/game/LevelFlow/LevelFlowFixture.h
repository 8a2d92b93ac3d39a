/*
 * Runs a whole level in fixed steps of a sixtieth of a second, so a test decides exactly when time
 * passes and input arrives. SetUp puts the process-wide engine services and the game's seams in
 * place, Start opens a level on top of them, and Frame, Seconds and Click drive it through the
 * main frame loop. The results come back through members shared with the running game: the
 * player's record, the analytics sink, the messages of failed tasks and the calls made to the
 * replaced seams. Because the game holds references to these members, TearDown has to close the
 * level before they are destroyed.
 */
#pragma once
// Each test plays levels as `zelmora --level` does, in its own runtime: the framework's
// popups, the record, the result screen and the level's exit, with the data and cache
// folders in a fresh temporary folder, a 1080 x 1920 screen drawn offscreen, and input
// given by queued mouse presses and keys.
#include <gtest/gtest.h>

#include <exception>
#include <filesystem>
#include <string>
#include <vector>

#include "DemoLevel/DemoLevel.h"
#include "Framework/BackKeyLock.h"
#include "FrameworkScene/InputLock.h"
#include "FrameworkScene/SystemContainer.h"
#include "FrameworkScene/TouchLock.h"
#include "GameBase/Nonogram/CellType.h"
#include "GameFeature.NonogramGame/AnalyticsSink.h"
#include "GameFeature.NonogramGame/NonogramGameContext.h"
#include "GameFeature.NonogramGame/NonogramGameSeams.h"
#include "GameModels/UserData.h"
#include "engine/Core/Application.h"
#include "engine/Core/FrameLoop.h"
#include "engine/Core/Paths.h"
#include "engine/Core/PlayerPrefs.h"
#include "engine/Core/Random.h"
#include "engine/Core/Screen.h"
#include "engine/Input/Input.h"
#include "engine/Input/TouchManager.h"
#include "engine/Render/RenderPipeline.h"
#include "engine/Render/Renderer.h"
#include "engine/Scene/GameObject.h"
#include "engine/Scene/RectTransform.h"
#include "engine/Tasks/Tasks.h"
#include "engine/UI/Canvas.h"

class LevelFlowTest : public ::testing::Test {
protected:
    using Key = GameBase::Nonogram::NonogramLevelKey;

    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The suite and test names make the folder unique, so tests do not meet each other's
        // saves. It is wiped at the start and not at the end, so the files of a finished test stay
        // readable until its next run.
        Dir = std::filesystem::path(ZEL_BINARY_DIR) / "levelflow" / (std::string(info->test_suite_name()) + "_" + info->name());
        std::filesystem::remove_all(Dir);
        std::filesystem::create_directories(Dir / "data");
        std::filesystem::create_directories(Dir / "cache");
        Engine::Paths::SetDataFolder(Dir / "data");
        Engine::Paths::SetCacheFolder(Dir / "cache");
        Engine::Paths::SetGeneratedAssetsFolder(std::string(ZEL_BINARY_DIR) + "/assets");
        // A new store for each test, so a mute or a control scheme chosen in one does not carry
        // over into the next.
        Engine::PlayerPrefs::Use(std::make_shared<Engine::PreferenceStore>());
        // Queued presses and keys are taken in while a frame runs. This is why the helpers below
        // step a frame after each queued event.
        Engine::FrameLoop::Main().Add(Engine::FramePhase::Input, [] { Engine::Input::Update(); }, -1000);
        Engine::TouchManager::Install();
        Engine::Screen::SetResolution(1080, 1920);
        Engine::RenderPipeline::SetPreRender(&Engine::Canvas::UpdateAllRootLayouts);
        // The fixture owns the renderer and the engine only gets a raw pointer, which TearDown
        // clears before the member goes.
        Renderer = Engine::Renderer::CreateOffscreen(1080, 1920);
        Engine::Renderer::SetMain(Renderer.get());
        // Collects the message instead of failing at once: some tests provoke an error and count
        // it, the others expect the list to be empty at their end.
        Engine::Tasks::SetUnhandledExceptionHandler([this](std::exception_ptr e) {
            try {
                std::rethrow_exception(e);
            } catch (const std::exception& ex) {
                Failures.emplace_back(ex.what());
            } catch (...) {
                Failures.emplace_back("?");
            }
        });
        // The level gets this same object through Start. A test can therefore change the record
        // before starting and read the level's effect on it afterwards.
        Record = GameModels::UserData::CreateNewbie(Core::StandardTime(100));
        auto& seams = GameFeature::NonogramGame::NonogramGameSeams::Current();
        // Only notes the mode as a number and goes nowhere, so one entry stands for one trip to
        // the tower.
        seams.ExitToTower = [this](GameBase::Nonogram::NonogramGameExitMode mode, GameBase::Nonogram::NonogramLevelKey) {
            TowerExits.push_back(static_cast<int>(mode));
        };
        seams.OpenShareSheet = [this](const std::string& path, const std::string&, std::function<void(bool)> done) {
            SharedPaths.push_back(path);
            // Answers at once, inside the call, that the sharing succeeded.
            done(true);
        };
    }
    void TearDown() override {
        // The level goes first, while the renderer, the sink and the failure handler are still
        // there for whatever it does on its way out.
        App::DemoLevel::Shutdown();
        Engine::Renderer::SetMain(nullptr);
        Engine::Tasks::SetUnhandledExceptionHandler({});
    }

    // Returns the running level, or null when there is none. The expectation inside does not stop
    // the test, so callers assert the pointer before using it.
    GameFeature::NonogramGame::NonogramGameContext* Start(Key key, bool crossKeys = false) {
        App::DemoLevel::Options options;
        options.CrossKeys = crossKeys;
        options.Analytics = &Sink;
        options.Record = Record;
        // Popups open and close without an animation, so a few frames are enough to wait for one.
        options.PopupAnimationSeconds = 0;
        EXPECT_TRUE(App::DemoLevel::Start(key, options));
        Frame(2);
        return Level();
    }
    // Null once the level has been left, which the exit tests rely on.
    static GameFeature::NonogramGame::NonogramGameContext* Level() { return App::DemoLevel::CurrentLevel(); }
    static App::DemoLevel::Services& Services() { return App::DemoLevel::Current(); }
    static void Frame(int n = 1) { Engine::FrameLoop::Main().StepFrames(n, 1.0 / 60); }
    // Rounds to the nearest frame: 0.05 seconds are 3 frames and 0.7 are 42. The added half keeps
    // a product just below a whole number from losing a frame.
    static void Seconds(double s) { Frame(static_cast<int>(s * 60 + 0.5)); }

    // The screen point at the middle of a cell of the current level.
    static Engine::Vector2 CellPoint(int x, int y) {
        // Needs a running level. With cells of 100 and the board at (40, 300), cell (2, 0) gives
        // (290, 350) under touch control, and y grows upwards.
        auto* ctx = Level();
        const auto& cfg = ctx->BoardLayout.GetBoardSizeConfig();
        const float cell = ctx->BoardLayout.GetCellSize();
        // With the cross keys the point lies 40 higher, so the control scheme has to be settled
        // before a point is worked out.
        const float lift = ctx->ControlProvider.Get() == GameBase::Nonogram::NonogramControlType::Cross ? 40.0f : 0.0f;
        return {cfg.Position.x + (x + 0.5f) * cell, cfg.Position.y + lift + (y + 0.5f) * cell};
    }
    // The press and the release each get a frame of their own, so the game sees the button held
    // down before it is let go.
    static void Click(Engine::Vector2 point) {
        Engine::Input::QueueMouseButton(0, true, point);
        Frame();
        Engine::Input::QueueMouseButton(0, false, point);
        Frame();
    }
    // Clicks the middle of an object on the screen.
    static void Click(const Engine::GameObject* go) {
        // The transform's position serves as the screen point, so this suits objects whose pivot
        // is at their middle.
        const Engine::Vector3 p = go->transform()->position();
        Click(Engine::Vector2{p.x, p.y});
    }
    static void BackKey() {
        Engine::Input::QueueKey(Engine::KeyCode::Escape, true);
        Frame();
        Engine::Input::QueueKey(Engine::KeyCode::Escape, false);
        Frame();
    }
    // Taps every cell the solution fills, in row order, except those already filled.
    static void FillEverything(int leaveBlank = 0) {
        auto* ctx = Level();
        const int size = ctx->BoardLayout.Size();
        // The list is made before the first click, because every click changes the board that the
        // conditions look at.
        std::vector<std::pair<int, int>> cells;
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x)
                if (GameBase::Nonogram::CellTypeUtils::IsFill(ctx->LevelData()(x, y)) &&
                    ctx->BoardModel()(x, y) == GameBase::Nonogram::FillState::Blank)
                    cells.emplace_back(x, y);
        // Leaves the last leaveBlank cells of the list alone: with 12 cells and 2 to leave, it
        // clicks 0 to 9. Adding on the left avoids an unsigned subtraction going below zero when
        // there are fewer cells than that.
        for (std::size_t i = 0; i + leaveBlank < cells.size(); ++i) Click(CellPoint(cells[i].first, cells[i].second));
    }
    // The first cell the solution leaves empty that is still blank.
    static std::pair<int, int> EmptyBlankCell() {
        auto* ctx = Level();
        const int size = ctx->BoardLayout.Size();
        // Searches from the top row down, and left to right within a row. The pair (-1, -1) means
        // that no such cell is left.
        for (int y = size - 1; y >= 0; --y)
            for (int x = 0; x < size; ++x)
                if (!GameBase::Nonogram::CellTypeUtils::IsFill(ctx->LevelData()(x, y)) &&
                    ctx->BoardModel()(x, y) == GameBase::Nonogram::FillState::Blank)
                    return {x, y};
        return {-1, -1};
    }
    // Nothing of the level's flows holds a lock any more.
    static void ExpectNothingHeld() {
        EXPECT_FALSE(Framework::TouchLock::IsLocked()) << "touch lock count " << Framework::TouchLock::Count();
        // The back key lock lives in the system container, so it is only looked at while that
        // container exists.
        if (auto& system = Services().System) EXPECT_EQ(system->BackKeyLock->Count(), 0);
    }
    std::vector<std::string> EventNames() const {
        std::vector<std::string> names;
        for (const auto& e : Sink.Events) names.push_back(e.Name);
        return names;
    }
    // Searches from the newest event backwards and returns null when the name was not recorded.
    // The pointer leads into the sink's own list, so read it before the level runs on.
    const GameFeature::NonogramGame::AnalyticsEvent* LastEvent(const std::string& name) const {
        for (auto it = Sink.Events.rbegin(); it != Sink.Events.rend(); ++it)
            if (it->Name == name) return &*it;
        return nullptr;
    }
    std::filesystem::path Shot(const std::string& name) const {
        // Draws the current state without stepping time, so taking a picture does not move the
        // flow under test. The file goes beside the test folders, not into the one that SetUp
        // wipes.
        Engine::RenderPipeline::RenderFrame(*Renderer);
        auto out = std::filesystem::path(ZEL_BINARY_DIR) / name;
        EXPECT_TRUE(Renderer->SavePng(out.string()));
        return out;
    }

    std::filesystem::path Dir;
    std::unique_ptr<Engine::Renderer> Renderer;
    std::shared_ptr<GameModels::UserData> Record;
    // Handed to the level by address, so it has to outlive the level.
    GameFeature::NonogramGame::MemoryAnalyticsSink Sink;
    std::vector<std::string> Failures;
    std::vector<int> TowerExits;
    std::vector<std::string> SharedPaths;
};
