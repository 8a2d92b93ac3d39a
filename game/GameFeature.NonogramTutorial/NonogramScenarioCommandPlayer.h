#pragma once
// The story commands that act on the level being played: waits until given cells are
// filled (only those cells take strokes meanwhile), the board and the clues blinking,
// and the tutorial effects started and stopped by the script's tokens. Made for one
// opening story and registered with the story player for its length; Cleanup (at the
// end of every story) switches the whitelist off, removes the blink canvases and stops
// every effect it started.
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Core/DebugLogger.h"
#include "ScenarioPlayer/IScenarioCommandPlayer.h"
#include "engine/Assets/AsyncOperationHandle.h"
#include "engine/Scene/Ref.h"

namespace Engine {
class GameObject;
}
namespace GameFeature::NonogramGame {
class BoardFill;
class BoardView;
class ClueLayer;
class NonogramGameContext;
}

namespace GameFeature::NonogramTutorial {

struct TutorialEffectCatalog;
class TutorialEffectPlayer;

class NonogramScenarioCommandPlayer final : public ScenarioPlayer::IScenarioCommandPlayer {
public:
    static inline const Core::DebugLogger _logger{"NonogramScenarioCommandPlayer"};
    static constexpr int BoardFillBlinkSortingOrder = 50;
    static constexpr int ClueBlinkBoardSortingOrder = 60;
    static constexpr int ClueBlinkClueSortingOrder = 50;

    explicit NonogramScenarioCommandPlayer(NonogramGame::NonogramGameContext& context);
    ~NonogramScenarioCommandPlayer() override;

    bool CanPlayCommand(const ScenarioPlayer::ScenarioCommand& command) override;
    Engine::Task<ScenarioPlayer::CommandControl> PlayCommandAsync(ScenarioPlayer::ScenarioCommandPtr command,
                                                                  Engine::DiContainer& container,
                                                                  Engine::CancellationToken token) override;
    void Cleanup() override;

    // The effects started by the story and not stopped yet, in start order.
    std::vector<std::string> Tokens() const;
    TutorialEffectPlayer* EffectPlayer() const { return _tutorialEffectPlayer.get(); }

private:
    Engine::Task<void> EnsureEffectPlayerAsync(Engine::CancellationToken token);
    Engine::Task<void> WaitCellsAsync(std::vector<GameBase::Nonogram::Coord> cells, Engine::CancellationToken token);
    void RequireFreeToken(const std::string& token) const;
    void AddStop(const std::string& token, std::function<void()> stop, bool replace);
    void StopToken(const std::string& token);
    void StopAll();
    void RemoveBlinkCanvases();
    NonogramGame::NonogramGameContext* Context() const;

    Engine::Ref<Engine::GameObject> _activity;
    NonogramGame::NonogramGameContext* _context;
    Engine::Ref<NonogramGame::BoardView> _boardView;
    Engine::Ref<NonogramGame::BoardFill> _boardFill;
    Engine::Ref<NonogramGame::ClueLayer> _clueLayer;
    std::vector<std::pair<std::string, std::function<void()>>> _tokenMap;
    Engine::AsyncOperationHandle<TutorialEffectCatalog> _catalogLoad;
    std::shared_ptr<TutorialEffectCatalog> _tutorialEffectCatalog;
    std::unique_ptr<TutorialEffectPlayer> _tutorialEffectPlayer;
};

}  // namespace GameFeature::NonogramTutorial
