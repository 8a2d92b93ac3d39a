#pragma once
// The interpreter of stories. It loads the story's dialogue texts, runs the commands
// in order with flow control (nested lists, forward jumps to labels, choices), shows
// and hides the dialog panels under its dialog root, owns the dim layer, routes the
// back key to the dialog while a story runs (priority -50), and hands every command it
// does not know to the plug-in command players, asked in registration order.
//
// Every command that waits observes the story's skip token, the pointing-hand guide
// included (a skip dismisses it). Scene objects are found only through the object
// registry, and the preference command writes only keys of the allow-list.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Core/DebugLogger.h"
#include "GameData/MissionTable.h"
#include "Localization/TextArray.h"
#include "ScenarioPlayer/IScenarioPlayer.h"
#include "ScenarioPlayer/ScenarioCommand.h"
#include "engine/DI/DiContainer.h"
#include "engine/Tasks/CancellationToken.h"

namespace Engine {
class RectTransform;
}

namespace Framework {
class BackKeyHandler;
class BackKeyInputManager;
class GameObjectRegistry;
class InputLock;
class PointerGuideFactory;
}

namespace ScenarioPlayer {

class DialogPanelBase;
class IScenarioEventLogger;
class IScenarioMusicPlayer;
struct DialogTitleRibbonContent;

// The scene objects a story player works on: the rectangle the dialog panels live
// under and the full-screen dim layer.
struct ScenarioPlayerStage {
    Engine::RectTransform* DialogRoot = nullptr;
    Engine::RectTransform* DimmedLayer = nullptr;
};

class ScenarioPlayer final : public IScenarioPlayer, public std::enable_shared_from_this<ScenarioPlayer> {
public:
    static inline const Core::DebugLogger _logger{"ScenarioPlayer"};

    struct Dependencies {
        std::weak_ptr<Engine::DiContainer> Container;
        std::shared_ptr<Framework::InputLock> InputLock;
        std::shared_ptr<Framework::BackKeyInputManager> BackKeyInputManager;
        std::shared_ptr<Framework::GameObjectRegistry> GameObjectRegistry;    // optional
        std::shared_ptr<Framework::PointerGuideFactory> PointerGuideFactory;  // optional
        std::shared_ptr<IScenarioEventLogger> EventLogger;                    // optional
        std::shared_ptr<IScenarioMusicPlayer> Music;                          // optional
        ScenarioPlayerStage Stage;
        std::vector<std::shared_ptr<IScenarioCommandPlayer>> CommandPlayers;
        // Where a story's dialogue texts come from; the current language pack when empty.
        std::function<Localization::TextArray(const std::string& name)> TextSource;
    };

    explicit ScenarioPlayer(Dependencies dependencies);
    // Made by a container: the locks, the back-key manager, the stage and the optional
    // services from its bindings, and every bound IScenarioCommandPlayer in bind order.
    explicit ScenarioPlayer(Engine::InjectContext& context);
    ~ScenarioPlayer() override;

    void RegisterCustomCommandPlayer(std::shared_ptr<IScenarioCommandPlayer> player) override;
    void UnregisterCustomCommandPlayer(const std::shared_ptr<IScenarioCommandPlayer>& player) override;
    bool IsPlaying() const override { return _skipCts != nullptr; }
    Engine::Task<void> PlayAsync(Scenario scenario) override;
    void Skip() override;

    DialogPanelBase* CurrentDialogPanel() const { return _dialogPanel; }
    int CommandPlayerCount() const { return static_cast<int>(_customCommandPlayers.size()); }

private:
    Engine::Task<CommandControl> PlayCommandsAsync(const ScenarioCommandList& commands, Engine::CancellationToken token);
    Engine::Task<CommandControl> PlayCommandAsync(ScenarioCommandPtr command, Engine::CancellationToken token);
    Engine::Task<void> ShowDialogAsync(std::string address, std::optional<std::string> anchor,
                                       std::optional<DialogTitleRibbonContent> ribbon);
    Engine::Task<void> HideDialogAsync();
    Engine::Task<void> FingerGuideAsync(std::string id, Engine::CancellationToken token);
    Engine::Task<void> CharEnterAsync(std::shared_ptr<const ScenarioCommand> command);
    Engine::GameObject* RegisteredObject(const std::string& id) const;
    DialogPanelBase& RequirePanel(const Engine::CancellationToken& token) const;
    std::string Text(int index) const;

    Dependencies _deps;
    std::vector<std::shared_ptr<IScenarioCommandPlayer>> _customCommandPlayers;
    Localization::TextArray _textArray;
    bool _playing = false;
    DialogPanelBase* _dialogPanel = nullptr;
    std::shared_ptr<Engine::CancellationTokenSource> _skipCts;
    std::unique_ptr<Framework::BackKeyHandler> _backKeyHandler;
};

class ScenarioPlayerUtils {
public:
    static Engine::Task<void> PlayCatZoomScenarioAsync(IScenarioPlayer& player, std::string name, GameBase::CatType cat);
    static Engine::Task<void> PlayMissionAcceptAsync(IScenarioPlayer& player, const GameData::MissionInfo& mission);
    static Engine::Task<void> PlayMissionCompleteAsync(IScenarioPlayer& player, const GameData::MissionInfo& mission);
};

}  // namespace ScenarioPlayer
