#pragma once
// The level controller: wires the board, the clues and the controls together when the
// level object starts, applies strokes through the rules, checks for completion each
// frame and plays the board's part of the completion. It is the rules' screen: every
// change the rules make reaches the board view, the clues and the controls here.
#include <memory>

#include "GameFeature.NonogramGame/NonogramGameContext.h"
#include "GameFeature.NonogramGame/NonogramRules.h"
#include "engine/Reactive/IDisposable.h"
#include "engine/Reactive/Disposable.h"
#include "engine/Scene/Component.h"

namespace Engine {
class RectTransform;
class Text;
}

namespace GameFeature::NonogramGame {

class BoardView;
class ClueLayer;
class ControlProvider;

class NonogramGame : public Engine::Component, public INonogramRulesOutput, public IColorChipsetChangeListener {
public:
    NonogramGameContext* _context = nullptr;
    Engine::RectTransform* _boardOrigin = nullptr;
    BoardView* _boardView = nullptr;
    ClueLayer* _clueLayer = nullptr;
    ControlProvider* _controlProvider = nullptr;
    Engine::Text* _mistakeText = nullptr;

    NonogramRules* Rules() const { return _rules.get(); }

    // INonogramRulesOutput.
    void Fill(GameBase::Nonogram::Coord coord, GameBase::Nonogram::FillState state) override;
    void PlayFadeIn(GameBase::Nonogram::Coord coord, float seconds) override;
    void PlayClueCompleted(GameBase::Nonogram::Lane lane, int blockOrdinal) override;
    void CompleteLane(GameBase::Nonogram::Lane lane) override;
    void PlayLaneCompleteEffect(GameBase::Nonogram::Lane lane, GameBase::Nonogram::Coord coord) override {}
    void PopWrongGuess(GameBase::Nonogram::Coord coord, GameBase::Nonogram::FillState mode) override {}
    void CancelControl() override;
    void RenewHintFocusTimer() override {}
    void StartCompletion() override;

protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    std::unique_ptr<NonogramRules> _rules;
    std::uint64_t _strokeSubscription = 0;
    Engine::DisposablePtr _wrongGuessSubscription;
};

}  // namespace GameFeature::NonogramGame
