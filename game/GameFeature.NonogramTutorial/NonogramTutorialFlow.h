#pragma once
// The tutorial of a level, a component of the level object. On a first play of the
// first two Normal levels it plays the opening story "NONOGRAM_INTRO_<n>" while only
// the cells the story asks for take strokes (with a skip button and the back key asking
// to skip), and the closing story "NONOGRAM_INTRO_<n>_DONE" after the reward; on a
// first play of the third Normal level, the action-button tour. Everything the opening
// story holds (the level's completion block, the fill whitelist, the back key, the
// story's command player) is released however it ends: run through, skipped, failed,
// or the level destroyed under it.
#include <memory>
#include <optional>
#include <vector>

#include "Core/DebugLogger.h"
#include "Core/GroupFlag.h"
#include "FrameworkScene/IBackKeyDelegate.h"
#include "engine/Scene/Component.h"
#include "engine/Scene/Ref.h"
#include "engine/Tasks/Task.h"

namespace Engine {
class CanvasGroup;
class DiContainer;
}
namespace Framework {
class BackKeyInputManager;
}
namespace ScenarioPlayer {
class IScenarioPlayer;
}
namespace GameFeature::NonogramGame {
class NonogramGameContext;
}

namespace GameFeature::NonogramTutorial {

class NonogramScenarioCommandPlayer;

// Dims and locks the level's action buttons and hides the objects the opening story
// does not want seen.
class TutorialLayoutSetup final : public Engine::Component {
public:
    std::vector<Engine::Ref<Engine::GameObject>> _hideGameObjects;
    Engine::Ref<Engine::CanvasGroup> _actionButtonContainer;

    void Apply();
    void Revert();
};

class NonogramTutorialFlow final : public Engine::Component, public Framework::IBackKeyDelegate {
public:
    enum class ETutorialMode : int { None = 0, ActionButtonTutorial = 1, ScenarioPlay = 2 };

    static inline const Core::DebugLogger _logger{"NonogramTutorialFlow"};
    static constexpr int BackKeyPriority = -80;
    static constexpr const char* ActionButtonTutorialAddress = "NonogramActionButtonTutorial";
    static constexpr const char* ActionButtonTutorialDoneKey = "_nonogramActionButtonTutorialDoneKey";

    NonogramGame::NonogramGameContext* _context = nullptr;
    TutorialLayoutSetup* _tutorialLayoutSetup = nullptr;
    Engine::Ref<Engine::GameObject> _skipButton;

    // Adds the flow, its layout set-up and its skip button to a level object.
    static NonogramTutorialFlow* AddTo(NonogramGame::NonogramGameContext& context);

    ETutorialMode SelectTutorialMode() const;
    void HandleOnClickSkipButton();
    bool Invoke() override;
    Engine::Task<void> TryRunActionButtonTutorialAsync(float delay);
    Engine::Task<void> PlayBeginningScenarioAsync();
    void PlayEndingScenario();
    Engine::Task<void> AskAndQuitTutorialAsync();

    bool IsPlayingBeginningScenario() const { return _isPlayingBeginningScenario; }
    // The opening story's command player while the story runs.
    const std::shared_ptr<NonogramScenarioCommandPlayer>& CommandPlayer() const { return _commandPlayer; }
    static bool IsActionButtonTutorialDone(std::uint32_t saveId);

protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    Engine::DiContainer* SceneContainer() const;
    std::shared_ptr<ScenarioPlayer::IScenarioPlayer> ResolveScenarioPlayer() const;
    std::string ScenarioName() const;
    // Undoes every hold of the opening story (once; later calls do nothing).
    void EndBeginningScenario();
    void SetSkipButtonShown(bool shown);

    bool _isPlayingBeginningScenario = false;
    std::shared_ptr<ScenarioPlayer::IScenarioPlayer> _scenarioPlayer;
    std::shared_ptr<NonogramScenarioCommandPlayer> _commandPlayer;
    std::optional<Core::GroupFlagScope> _completeBlock;
    std::shared_ptr<Framework::BackKeyInputManager> _backKeyInputManager;
    bool _backKeyRegistered = false;
    bool _whitelistOn = false;
};

}  // namespace GameFeature::NonogramTutorial
