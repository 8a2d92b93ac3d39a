#pragma once
// The level controller: wires the board, the clues, the controls, the hint button and
// the effects together when the level object starts, applies strokes through the rules,
// checks for completion each frame, plays the completion sequence that hands over to
// the result screen, and leaves, resets or restarts the level for the in-level menu.
// It is the rules' screen: every change the rules make reaches the board view, the
// clues, the bubbles, the effects and the controls here.
#include <memory>
#include <optional>
#include <vector>

#include "GameFeature.NonogramGame/LaneCompleteEffectPlayer.h"
#include "GameFeature.NonogramGame/NonogramGameContext.h"
#include "GameFeature.NonogramGame/NonogramGameInterfaces.h"
#include "GameFeature.NonogramGame/NonogramRules.h"
#include "engine/Reactive/Disposable.h"
#include "engine/Reactive/IDisposable.h"
#include "engine/Scene/Component.h"
#include "engine/Tasks/Task.h"

namespace Engine {
class CanvasGroup;
class RectTransform;
}

namespace GameFeature::NonogramGame {

class BoardView;
class ClueLayer;
class ControlProvider;
class HintButtonControl;
class Hinter;
class WrongGuessBubblePopper;

class NonogramGame : public Engine::Component,
                     public INonogramRulesOutput,
                     public IColorChipsetChangeListener,
                     public INonogramMenuDelegate {
public:
    static inline const Core::DebugLogger Logger{"NonogramGame"};

    NonogramGameContext* _context = nullptr;
    Engine::RectTransform* _boardOrigin = nullptr;
    BoardView* _boardView = nullptr;
    ClueLayer* _clueLayer = nullptr;
    ControlProvider* _controlProvider = nullptr;
    // Parent of the lane effects; it shares the board's origin and scale.
    Engine::RectTransform* _boardEffectRoot = nullptr;
    // The parts of the level screen that give way to the result.
    std::vector<Engine::CanvasGroup*> _fadeOutOnResult;
    // Parent of the result screen (with a canvas group).
    Engine::RectTransform* _resultRoot = nullptr;
    WrongGuessBubblePopper* _wrongGuessBubblePopper = nullptr;
    Hinter* _hinter = nullptr;
    HintButtonControl* _hintButtonControl = nullptr;

    NonogramRules* Rules() const { return _rules.get(); }

    // INonogramRulesOutput.
    void Fill(GameBase::Nonogram::Coord coord, GameBase::Nonogram::FillState state) override;
    void PlayFadeIn(GameBase::Nonogram::Coord coord, float seconds) override;
    void PlayClueCompleted(GameBase::Nonogram::Lane lane, int blockOrdinal) override;
    void CompleteLane(GameBase::Nonogram::Lane lane) override;
    void PlayLaneCompleteEffect(GameBase::Nonogram::Lane lane, GameBase::Nonogram::Coord coord) override;
    void PopWrongGuess(GameBase::Nonogram::Coord coord, GameBase::Nonogram::FillState mode) override;
    void CancelControl() override;
    void RenewHintFocusTimer() override;
    void StartCompletion() override;

    // INonogramMenuDelegate.
    NonogramGameContext& GameContext() override { return *_context; }
    GameBase::Nonogram::NonogramControlType ControlType() override;
    void ChangeControlType(GameBase::Nonogram::NonogramControlType type) override;
    void ResetGame() override { ExitGame(true, true); }
    void ExitGame() override { ExitGame(false, false); }

    // Saves the snapshot (a fresh one with reset) and leaves, or restarts from it.
    // Nothing once the level is won.
    void ExitGame(bool restart, bool reset);
    // The hint flow of the hint button (not awaited).
    void HandleOnClickHintButton();
    Engine::Task<void> HintFlowAsync();

    // Opens the skin selector; a chosen skin restarts the level from its current board.
    void HandleOnClickSkinButton();
    Engine::Task<void> SkinSelectorFlowAsync();

    // The completion sequence (once); the result presenter when it got that far.
    Engine::Task<void> TryStartCompleteBoardAsync();
    NonogramResultPresenter* ResultPresenter() const { return _resultPresenter; }

protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    std::unique_ptr<NonogramRules> _rules;
    std::optional<LaneCompleteEffectPlayer> _laneCompleteEffectPlayer;
    std::uint64_t _strokeSubscription = 0;
    bool _hintFlowRunning = false;
    bool _completionStarted = false;
    NonogramResultPresenter* _resultPresenter = nullptr;
};

}  // namespace GameFeature::NonogramGame
