/*
 * Runs a single nonogram level with the real game flow, outside the full game. Start loads or
 * creates the player's record, builds the framework and services around it, wires the starter,
 * exit and result objects together and starts the level on its own canvas, resuming a stored
 * snapshot if it fits. Changes to the record raise a save flag, which SaveIfDirty turns into a
 * file write; a component on the canvas polls it, and the quit listener and Shutdown call it once
 * more. It all hangs on one state per runtime.
 */
#include "DemoLevel/DemoLevel.h"

#include <cstdio>
#include <exception>
#include <memory>

#include "Framework/TransactionNotifier.h"
#include "FrameworkScene/Noticer.h"
#include "FrameworkScene/SystemContainer.h"
#include "GameBase/Nonogram/NonogramThemeCollection.h"
#include "GameBase/SaveFlag.h"
#include "GameFeature.NonogramGame/AnalyticsSink.h"
#include "GameFeature.NonogramGame/Controls.h"
#include "GameFeature.NonogramGame/NonogramGameContext.h"
#include "GameFeature.NonogramGame/NonogramGameFlow.h"
#include "GameFeature.NonogramGame/NonogramGameSeams.h"
#include "GameFeature.NonogramGame/NonogramLevelDataFactory.h"
#include "GameFeature.NonogramGame/NonogramLevelScreen.h"
#include "GameFeature.NonogramGame/NonogramMenu.h"
#include "GameFeature.NonogramGame/NonogramResult.h"
#include "GameModels/DisplayValues.h"
#include "GameModels/GameSnapshotIO.h"
#include "GameModels/UserData.h"
#include "GameServices/SessionStore.h"
#include "GameServices/Transactor.h"
#include "GameServices/UserDataIO.h"
#include "GameUIBase/FrameworkTemplates.h"
#include "engine/Core/Application.h"
#include "engine/Core/FrameLoop.h"
#include "engine/Core/Runtime.h"
#include "engine/DI/DiContainer.h"
#include "engine/Input/Input.h"
#include "engine/Scene/GameObject.h"
#include "engine/Scene/Ref.h"
#include "engine/UI/Canvas.h"
#include "engine/UI/EventSystem.h"

namespace App::DemoLevel {

namespace NG = GameBase::Nonogram;
namespace NGame = GameFeature::NonogramGame;

// Reads a letter and a number counted from 1: "N12" or "n12" is Normal with index 11. "N", "N0",
// "X3", "N1x" and numbers past the difficulty's last level give nullopt.
std::optional<NG::NonogramLevelKey> ParseLevelKey(const std::string& text) {
    if (text.size() < 2 || (text[0] != 'N' && text[0] != 'H' && text[0] != 'n' && text[0] != 'h')) return std::nullopt;
    int number = 0;
    for (std::size_t i = 1; i < text.size(); ++i) {
        // The limit is tested before the next digit is added, so number cannot exceed 1000009 and
        // the int cannot overflow, however long the text is.
        if (text[i] < '0' || text[i] > '9' || number > 100000) return std::nullopt;
        number = number * 10 + (text[i] - '0');
    }
    const auto difficulty = (text[0] == 'N' || text[0] == 'n') ? NG::NonogramDifficulty::Normal : NG::NonogramDifficulty::Hard;
    if (number < 1 || number - 1 > static_cast<int>(NG::NonogramThemeCollection::LastLevelIndex(difficulty))) return std::nullopt;
    return NG::NonogramLevelKey(difficulty, static_cast<NG::NonogramLevelIndex>(number - 1));
}

namespace {

// The level demonstration's services in the current runtime.
struct State {
    Services services;
    std::shared_ptr<Engine::DiContainer> container;
    std::shared_ptr<GameServices::SessionStore> session;
    std::shared_ptr<Framework::TransactionNotifier> notifier;
    std::shared_ptr<GameModels::DisplayValues> displayValues;
    std::shared_ptr<NGame::INonogramGameServant> servant;
    // The starter may be given this object's address, so it lives in the state and not in Start.
    NGame::FrameworkAnalyticsSink defaultSink;
    // A Ref and not a plain pointer, so CurrentLevel can tell when the canvas has been destroyed.
    Engine::Ref<Engine::Transform> canvas;
    // Zero means that no quit listener is registered.
    Engine::Application::ListenerId quitId = 0;
};
State& S() { return Engine::Runtime::Current().Get<State>(); }

// Switches the scheme with Tab (the in-level menu's choice) and writes the record on
// the frame after it changed, as the save system does.
class DemoLevelKeys : public Engine::Component {
protected:
    void Update() override {
        SaveIfDirty();
        NGame::NonogramGameContext* ctx = CurrentLevel();
        // A completed level no longer switches its scheme.
        if (Engine::Input::GetKeyDown(Engine::KeyCode::Tab) && ctx && !ctx->IsCompleted) {
            auto* provider = ctx->Activity->GetComponentInChildren<NGame::ControlProvider>();
            if (!provider) return;
            const auto next = provider->GetControlType() == NG::NonogramControlType::Touch ? NG::NonogramControlType::Cross
                                                                                          : NG::NonogramControlType::Touch;
            // The choice is stored in the context and also applied to the control provider;
            // changing just one would leave the two disagreeing.
            ctx->ControlProvider.Set(next);
            provider->ChangeControlType(next);
        }
    }
};

}  // namespace

Services& Current() { return S().services; }

NGame::NonogramGameContext* CurrentLevel() {
    State& s = S();
    if (!s.canvas) return nullptr;
    // Searches from the last child back, so the most recently added level wins when an old one is
    // still there. Objects already marked for destruction are passed over, as they can stay among
    // the children for a while.
    for (int i = s.canvas->childCount() - 1; i >= 0; --i) {
        auto* go = s.canvas->GetChild(i)->gameObject();
        if (go->IsDestroyRequested()) continue;
        if (auto* ctx = go->GetComponent<NGame::NonogramGameContext>()) return ctx;
    }
    return nullptr;
}

// Returns true only if the record was written. A missing record or flag, an unchanged record and a
// failed write all give false.
bool SaveIfDirty() {
    State& s = S();
    if (!s.services.Record || !s.services.Flag || !s.services.Flag->IsDirty) return false;
    try {
        GameServices::UserDataIO::Save(GameServices::UserDataIO::GetDefaultDataPath(), GameServices::UserDataIO::GetDefaultArchiveDir(),
                                       *s.services.Record);
        // Cleared only after Save has returned. If it throws, the flag stays set and the next call
        // tries again.
        s.services.Flag->IsDirty = false;
        ++s.services.Saves;
        return true;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "zelmora: the record could not be saved: %s\n", e.what());
        return false;
    }
}

// A shorthand that leaves the other options at their defaults.
bool Start(NG::NonogramLevelKey key, bool crossKeys) {
    Options options;
    options.CrossKeys = crossKeys;
    return Start(key, options);
}

bool Start(NG::NonogramLevelKey key, const Options& options) {
    State& s = S();
    NG::LevelData level;
    std::shared_ptr<GameModels::UserData> record = options.Record;
    // A record passed in the options is used as it is. Otherwise the stored one is read, and if
    // that fails or throws, a newcomer's record takes its place, so record is not null from here
    // on.
    if (!record) {
        try {
            if (!GameServices::UserDataIO::TryLoad(GameServices::UserDataIO::GetDefaultDataPath(),
                                                   GameServices::UserDataIO::GetDefaultArchiveDir(), record))
                record.reset();
        } catch (const std::exception& e) {
            std::fprintf(stderr, "zelmora: the record could not be read: %s\n", e.what());
            record.reset();
        }
        if (!record) record = GameModels::UserData::CreateNewbie(Core::StandardTime(0));
    }
    // Done before the container or the services are touched, so a level that cannot be loaded
    // returns false and leaves an earlier demonstration as it was.
    try {
        level = NGame::NonogramLevelDataFactory::Create(key, record->NonogramProgress->EasySwitchOffLevel());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "zelmora: level %s cannot be loaded: %s\n", key.ToString().c_str(), e.what());
        return false;
    }

    // The framework: popups, toasts, locks and the back key.
    if (s.container) s.container->Dispose();
    s.container = std::make_shared<Engine::DiContainer>();
    Framework::ProjectFrameworkInstaller project;
    s.container->Install(project);
    GameUIBase::FrameworkTemplates::CreatePopupCanvas();
    if (!Engine::EventSystem::current()) Engine::GameObject::Create("EventSystem")->AddComponent<Engine::EventSystem>();
    auto system = std::make_shared<Framework::SystemContainer>();
    GameUIBase::FrameworkTemplateOptions templateOptions;
    templateOptions.popupAnimationSeconds = options.PopupAnimationSeconds;
    // The framework's templates and the level's menu get the same animation time, so one option
    // controls both.
    GameUIBase::FrameworkTemplates::Register(system, templateOptions);
    NGame::NonogramMenuPopup::Register(options.PopupAnimationSeconds);
    NGame::NonogramResultScreen::Register();
    NGame::NonogramLevelScreen::Register();
    s.container->Install(*system);
    s.container->Finalize(&Engine::FrameLoop::Main());
    Framework::Noticer::Initialize();

    // The record and the transactions that change it.
    Services& sv = s.services;
    // Starts from empty services so that nothing from an earlier Start is mixed with the new
    // record, including the count of saves.
    sv = Services{};
    sv.System = system;
    sv.Record = record;
    sv.Flag = std::make_shared<GameBase::SaveFlag>();
    s.session = std::make_shared<GameServices::SessionStore>();
    // Uses the system's notifier if there is one, so that its listeners hear of these
    // transactions; otherwise a separate one is made for the transactor.
    s.notifier = system->TransactionNotifier ? system->TransactionNotifier : std::make_shared<Framework::TransactionNotifier>();
    sv.Transactor = std::make_shared<GameServices::Transactor>();
    sv.Transactor->Construct(record, s.notifier, s.session, sv.Flag);
    s.displayValues = std::make_shared<GameModels::DisplayValues>(record->Wallet, record->PencilState);

    // The level's flows.
    sv.ResultPanelManager = std::make_shared<NGame::NonogramResultPanelManager>();
    sv.ResultPanelManager->Servant = std::make_shared<NGame::NonogramResultServant>(sv.Transactor, record, nullptr);
    // Kept as the concrete type until its fields are set; the state then holds it through the
    // interface.
    auto servant = std::make_shared<NGame::NonogramGameServant>();
    servant->_system = system;
    servant->_transactor = sv.Transactor;
    servant->_resultPanelManager = sv.ResultPanelManager;
    s.servant = servant;
    sv.Exit = std::make_shared<NGame::NonogramGameExit>();
    sv.Starter = std::make_shared<NGame::NonogramGameStarter>();
    // Exit and starter refer to each other, so both are created first and linked afterwards; the
    // other half is starter._exit below.
    sv.Exit->_starter = sv.Starter;
    sv.Exit->_resultPanelManager = sv.ResultPanelManager;
    sv.Exit->_system = system;

    auto* canvasGo = Engine::GameObject::CreateUI("LevelCanvas");
    canvasGo->SetLayer(5);
    canvasGo->AddComponent<Engine::Canvas>()->SetSortingOrder(10);
    canvasGo->AddComponent<Engine::CanvasScaler>();
    canvasGo->AddComponent<Engine::GraphicRaycaster>();
    // Placed on the canvas and not on a level, so polling for saves goes on when one level
    // replaces another.
    canvasGo->AddComponent<DemoLevelKeys>();
    s.canvas = Engine::Ref<Engine::Transform>(canvasGo->transform());

    NGame::NonogramGameStarter& starter = *sv.Starter;
    // Levels are created under this canvas, which is where CurrentLevel looks for them.
    starter._activityRoot = canvasGo->transform();
    starter._userData = record;
    starter._sessionStore = s.session;
    starter._transactor = sv.Transactor;
    starter._displayValues = s.displayValues;
    starter._system = system;
    starter._exit = sv.Exit;
    starter._servant = servant;
    // A plain pointer: a sink passed in the options must stay alive as long as the starter uses
    // it.
    starter._analytics = options.Analytics ? options.Analytics : &s.defaultSink;
    if (options.CrossKeys) starter._controlType = NG::NonogramControlType::Cross;

    NGame::NonogramGameSeams& seams = NGame::NonogramGameSeams::Current();
    seams.SaveRecordNow = [] { SaveIfDirty(); };
    // Set only when empty, so a handler installed by the host beforehand is kept. SaveRecordNow
    // above is replaced on each Start.
    if (!seams.ExitToTower) {
        seams.ExitToTower = [](NG::NonogramGameExitMode mode, NG::NonogramLevelKey) {
            std::printf("zelmora: leaving for the tower (exit mode %d)\n", static_cast<int>(mode));
            Engine::Application::Quit();
        };
    }
    // Removes the listener of an earlier Start first, so that quitting does not run several of
    // them.
    if (s.quitId) Engine::Application::RemoveQuittingListener(s.quitId);
    s.quitId = Engine::Application::AddQuittingListener([] { SaveIfDirty(); });

    GameModels::GameSnapshot snapshot;
    std::optional<GameModels::GameSnapshot> resume;
    // A snapshot is resumed only if it loads and is valid for this level's data. The check has to
    // come before level is moved into StartGame.
    if (GameModels::GameSnapshotIO::TryLoad(key, snapshot) && snapshot.IsValid(level)) resume = snapshot;
    // Noted before resume is moved away, since the message below still needs it.
    const bool resumed = resume.has_value();
    NGame::NonogramGameContext* ctx = starter.StartGame(key, std::move(level), std::move(resume));
    std::printf("zelmora: playing %s (%dx%d)%s\n", key.ToString().c_str(), ctx->BoardLayout.Size(), ctx->BoardLayout.Size(),
                resumed ? ", resumed" : "");
    return true;
}

// Saves first, while record and flag are at hand. The exchange sets the id to zero, so a second
// call does not remove the listener again. The services stay in the state; only the container is
// released.
void Shutdown() {
    State& s = S();
    SaveIfDirty();
    if (s.quitId) Engine::Application::RemoveQuittingListener(std::exchange(s.quitId, 0));
    if (s.container) s.container->Dispose();
    s.container.reset();
}

}  // namespace App::DemoLevel
