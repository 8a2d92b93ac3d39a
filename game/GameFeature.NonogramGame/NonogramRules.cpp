/*
 * Turns strokes into board changes, wrong guesses and, in the end, the win. HandleStroke takes a
 * stroke cell by cell: a cell that passes the checks is filled, then its column and row are
 * examined for finished runs and lanes. A finished lane only raises a request, which
 * CheckGameComplete picks up later, so the win never starts in the middle of a stroke. The output
 * may be null; the model and the events work the same without it.
 */
#include "GameFeature.NonogramGame/NonogramRules.h"

namespace GameFeature::NonogramGame {

using GameBase::Nonogram::CellTypeUtils;
using GameBase::Nonogram::LaneAxis;

NonogramRules::NonogramRules(GameModel& model, FillWhitelist& whitelist, GameCompleteBlockFlag& completeBlock,
                             NonogramEventBus& eventBus, INonogramRulesOutput* output)
    : _model(model), _whitelist(whitelist), _completeBlock(completeBlock), _eventBus(eventBus), _output(output) {
    // One cell touches one column and one row, so at most two entries go into each buffer and
    // neither has to grow.
    _completedBlockBuffer.reserve(4);
    _completedLaneBuffer.reserve(4);
}

void NonogramRules::HandleStroke(FillState mode, const Stroke& stroke) {
    if (_isCompleted || stroke.Length < 1) return;
    const BoardModel& board = _model.BoardModel;
    bool changed = false;
    for (int i = 0; i < stroke.Length; ++i) {
        const Coord c = stroke[i];
        // Producers keep strokes on the board; a cell off it is skipped rather than
        // read out of bounds.
        if (!c.IsInSize(board.BoardSize)) continue;
        // Also skips cells that an earlier cell of this stroke crossed by completing a lane, so
        // they cannot count as wrong guesses.
        if (!BoardModelExtension::IsBlank(board, c)) continue;
        if (!_whitelist.Check(c)) continue;
        // Cells filled before the wrong one stay: if the third of five is wrong, two are kept.
        // This return also skips the timer and the stroke event below.
        if (CheckIfWrongAndAlert(c, mode)) return;
        Fill(c, mode);
        ProcessAfterFill(mode, c);
        changed = true;
    }
    if (!changed) return;
    if (_output) _output->RenewHintFocusTimer();
    _eventBus.AfterFillCellWithStroke.Invoke(stroke);
}

bool NonogramRules::CheckIfWrongAndAlert(Coord coord, FillState mode) {
    const bool wantsFill = mode == FillState::Positive;
    // Wrong in both directions: filling a cell that should stay empty, and crossing one that
    // should be filled.
    if (wantsFill == CellTypeUtils::IsFill(_model.LevelData[coord])) return false;
    _model.IncreaseWrongGuessCount();
    if (_output) {
        _output->PopWrongGuess(coord, mode);
        _output->CancelControl();
    }
    return true;
}

bool NonogramRules::Fill(Coord coord, FillState state) {
    BoardModel& board = _model.BoardModel;
    if (!BoardModelExtension::IsBlank(board, coord)) return false;
    board.Fill(coord, state);
    if (_output) _output->Fill(coord, state);
    return true;
}

void NonogramRules::ProcessAfterFill(FillState mode, Coord coord) {
    // Crosses cannot finish a run, so they need no further work.
    if (mode != FillState::Positive) return;
    _prevStrokeLastCoord = coord;
    _completedBlockBuffer.clear();
    _completedLaneBuffer.clear();
    GetCompletedBlocksAndLanes(coord, _completedBlockBuffer, _completedLaneBuffer);
    if (_output)
        for (const auto& [lane, ordinal] : _completedBlockBuffer) _output->PlayClueCompleted(lane, ordinal);
    const int size = _model.BoardModel.BoardSize;
    for (const Lane lane : _completedLaneBuffer) {
        if (_output) _output->CompleteLane(lane);
        // Calls Fill directly, so these crosses trigger no further lane checks. Fill refuses cells
        // that are not blank, which protects the filled ones.
        for (const Coord c : lane.EachCoord(size))
            if (Fill(c, FillState::Negative) && _output) _output->PlayFadeIn(c, 0.15f);
        if (_output) _output->PlayLaneCompleteEffect(lane, coord);
    }
    if (!_completedLaneBuffer.empty()) _shouldCheckGameComplete.On();
    // Sent after the crossing, so listeners see the finished lanes.
    _eventBus.AfterFillCell.Invoke(coord);
    if (!_completedLaneBuffer.empty()) _eventBus.AfterCompleteLanes.Invoke(_completedLaneBuffer, coord);
}

void NonogramRules::GetCompletedBlocksAndLanes(Coord coord, std::vector<std::pair<Lane, int>>& blocks,
                                               std::vector<Lane>& lanes) const {
    const BoardModel& board = _model.BoardModel;
    const auto& level = _model.LevelData;
    const Lane column = Lane::Vertical(coord.X);
    const Lane row = Lane::Horizontal(coord.Y);
    for (const auto& [lane, position] : {std::pair{column, coord.Y}, std::pair{row, coord.X}}) {
        const auto [span, ordinal] = level.GetContainingBlock(lane, position);
        // A lane with this run unfinished cannot be complete, so its test is skipped too.
        if (!BoardModelExtension::IsPositive(board, lane, span)) continue;
        blocks.emplace_back(lane, ordinal);
        if (BoardModelExtension::IsLaneCompleted(board, level, lane)) lanes.push_back(lane);
    }
}

bool NonogramRules::CheckGameComplete() {
    // Comes before the request is taken, so a request made while blocked stays pending.
    if (_completeBlock.IsBlocked()) return false;
    // Uses up the request. If the board turns out unfinished, it is tested again only after
    // another lane completes or RequestCompletionCheck is called.
    if (!_shouldCheckGameComplete.Off()) return false;
    if (_isCompleted) {
        Logger.Error("이미 게임이 완료된 상태인데, 게임완료 체크 요청이 들어왔습니다.");
        return false;
    }
    if (!CompletedLaneAnalyzer::IsComplete(_model.BoardModel, _model.LevelData)) return false;
    if (!TryBeginCompletion()) return false;
    if (_output) _output->StartCompletion();
    return true;
}

}  // namespace GameFeature::NonogramGame
