#pragma once
// The rules of play of one level, free of the engine: strokes fill or cross cells, a
// move against the solution is a wrong guess that ends the stroke and leaves the cell
// blank, filling the last cell of a run lights its clue, completing a lane crosses
// its remaining cells, and the level is won when no cell to fill is blank. What the
// rules cause on screen goes through INonogramRulesOutput, so the rules run the same
// with the level screen or with a recording substitute.
#include <optional>
#include <utility>
#include <vector>

#include "Core/DebugLogger.h"
#include "Core/Toggle.h"
#include "GameBase/Nonogram/Coord.h"
#include "GameBase/Nonogram/FillState.h"
#include "GameBase/Nonogram/Lane.h"
#include "GameFeature.NonogramGame/FillWhitelist.h"
#include "GameFeature.NonogramGame/GameCompleteBlockFlag.h"
#include "GameFeature.NonogramGame/GameModel.h"
#include "GameFeature.NonogramGame/NonogramEventBus.h"
#include "GameFeature.NonogramGame/Stroke.h"

namespace GameFeature::NonogramGame {

// What the rules ask of the level screen, in the order the rules call it.
class INonogramRulesOutput {
public:
    virtual ~INonogramRulesOutput() = default;
    // The board view shows the cell in the state.
    virtual void Fill(GameBase::Nonogram::Coord coord, GameBase::Nonogram::FillState state) = 0;
    // The board view fades an automatically crossed cell in.
    virtual void PlayFadeIn(GameBase::Nonogram::Coord coord, float seconds) = 0;
    // The clue of the run with that ordinal has just been filled.
    virtual void PlayClueCompleted(GameBase::Nonogram::Lane lane, int blockOrdinal) = 0;
    // The lane has just become complete (animated).
    virtual void CompleteLane(GameBase::Nonogram::Lane lane) = 0;
    // The lane-complete effect starts (not awaited).
    virtual void PlayLaneCompleteEffect(GameBase::Nonogram::Lane lane, GameBase::Nonogram::Coord coord) = 0;
    // The wrong-guess bubble pops at the cell with the attempted mode.
    virtual void PopWrongGuess(GameBase::Nonogram::Coord coord, GameBase::Nonogram::FillState mode) = 0;
    // The current control drops the touch or the held buttons.
    virtual void CancelControl() = 0;
    // The hint button restarts its attention timer (when it is shown).
    virtual void RenewHintFocusTimer() = 0;
    // The level has just been won: the completion sequence starts (once).
    virtual void StartCompletion() = 0;
};

class NonogramRules {
public:
    static inline const Core::DebugLogger Logger{"NonogramGame"};
    using Coord = GameBase::Nonogram::Coord;
    using FillState = GameBase::Nonogram::FillState;
    using Lane = GameBase::Nonogram::Lane;

    // The references must outlive the rules; output may be changed later.
    NonogramRules(GameModel& model, FillWhitelist& whitelist, GameCompleteBlockFlag& completeBlock,
                  NonogramEventBus& eventBus, INonogramRulesOutput* output);

    void SetOutput(INonogramRulesOutput* output) { _output = output; }

    // Applies a stroke in a mode (Positive fills, Negative crosses).
    void HandleStroke(FillState mode, const Stroke& stroke);
    // True, after counting and showing the wrong guess, when the move contradicts the solution.
    bool CheckIfWrongAndAlert(Coord coord, FillState mode);
    // Sets a blank cell in the model and the view; false when it was not blank.
    bool Fill(Coord coord, FillState state);
    // Clues, lane crossing and events after a cell took its mode.
    void ProcessAfterFill(FillState mode, Coord coord);
    // The completed runs (lane, ordinal) and lanes through the cell: column first, then row.
    void GetCompletedBlocksAndLanes(Coord coord, std::vector<std::pair<Lane, int>>& blocks, std::vector<Lane>& lanes) const;

    // Asks the next completion check to test the board.
    void RequestCompletionCheck() { _shouldCheckGameComplete.On(); }
    // The check of each frame; true when it started the completion.
    bool CheckGameComplete();
    // Marks the level won; false when it already was.
    bool TryBeginCompletion() { return _isCompleted.On(); }
    bool IsCompleted() const { return static_cast<bool>(_isCompleted); }
    bool IsCompletionCheckPending() const { return static_cast<bool>(_shouldCheckGameComplete); }
    // The last cell filled positive, if any (the centre of the completion effect).
    std::optional<Coord> PrevStrokeLastCoord() const { return _prevStrokeLastCoord; }

    GameModel& Model() const { return _model; }

private:
    GameModel& _model;
    FillWhitelist& _whitelist;
    GameCompleteBlockFlag& _completeBlock;
    NonogramEventBus& _eventBus;
    INonogramRulesOutput* _output;
    Core::Toggle _isCompleted;
    Core::Toggle _shouldCheckGameComplete;
    std::optional<Coord> _prevStrokeLastCoord;

    // Reused by each positive fill (cleared first), so that a fill allocates nothing.
    std::vector<std::pair<Lane, int>> _completedBlockBuffer;
    std::vector<Lane> _completedLaneBuffer;
};

}  // namespace GameFeature::NonogramGame
