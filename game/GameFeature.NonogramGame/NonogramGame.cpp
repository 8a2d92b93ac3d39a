#include "GameFeature.NonogramGame/NonogramGame.h"

#include "Core/Chrono.h"
#include "GameFeature.NonogramGame/BoardView.h"
#include "GameFeature.NonogramGame/ClueLayer.h"
#include "GameFeature.NonogramGame/Controls.h"
#include "engine/Scene/GameObject.h"
#include "engine/Scene/RectTransform.h"
#include "engine/UI/Text.h"

namespace GameFeature::NonogramGame {

using GameBase::Nonogram::Coord;
using GameBase::Nonogram::FillState;
using GameBase::Nonogram::Lane;

const ColorChipset& NonogramGameContext::ColorChipset() const {
    static const ::GameFeature::NonogramGame::ColorChipset none;
    return Skin ? Skin->ColorChipset : none;
}

void NonogramGame::Start() {
    NonogramGameContext& c = *_context;
    if (c.Stopwatch) c.Stopwatch->StartOrResume(Core::Chrono::Now());
    _rules = std::make_unique<NonogramRules>(*c.GameModel, c.FillWhitelist, c.CompleteBlockFlag, c.EventBus, this);
    _strokeSubscription = c.EventBus.OnStroke.Add([this](FillState mode, Stroke stroke) { _rules->HandleStroke(mode, stroke); });
    const BoardSizeConfig& config = c.BoardLayout.GetBoardSizeConfig();
    _boardOrigin->SetAnchoredPosition(config.Position);
    _boardView->transform()->SetLocalScale({config.Scale, config.Scale, 1});
    _boardView->Initialize(c.BoardModel(), config, c.ColorChipset());
    _clueLayer->InstantiateClues(c.LevelData(), c.BoardLayout, c.ColorChipset());
    _clueLayer->MarkCompletedBlocks(c.LevelData(), c.BoardModel());
    _controlProvider->ChangeControlType(c.ControlProvider.Get());
    if (c.EventLogger) c.EventLogger->LogLevelStart(c.LevelKey());
    if (_mistakeText)
        _wrongGuessSubscription = c.GameModel->WrongGuessCount().Subscribe(
            [text = _mistakeText, life = _mistakeText->LifeToken()](const int& n) {
                if (!life->destroyed) text->SetText(std::to_string(n));
            });
    _rules->RequestCompletionCheck();
}

void NonogramGame::Update() {
    if (_rules) _rules->CheckGameComplete();
}

void NonogramGame::OnDestroy() {
    if (_wrongGuessSubscription) _wrongGuessSubscription->Dispose();
    if (_context && _strokeSubscription) _context->EventBus.OnStroke.Remove(_strokeSubscription);
}

void NonogramGame::Fill(Coord coord, FillState state) { _boardView->Fill(coord, state); }

void NonogramGame::PlayFadeIn(Coord coord, float seconds) { _boardView->PlayFadeIn(coord, seconds); }

void NonogramGame::PlayClueCompleted(Lane lane, int ordinal) { _clueLayer->PlayClueCompleted(lane, ordinal); }

void NonogramGame::CompleteLane(Lane lane) { _clueLayer->Complete(lane, true); }

void NonogramGame::CancelControl() {
    if (IControl* control = _controlProvider->GetControl()) control->Cancel();
}

// The board's part of the completion: the play time is finished, the win logged, the
// controls stopped, the grids fade away and the frame shows. The result screen follows.
void NonogramGame::StartCompletion() {
    NonogramGameContext& c = *_context;
    if (c.Stopwatch) c.Stopwatch->StopAndDelete(Core::Chrono::Now());
    if (c.EventLogger) c.EventLogger->LogLevelComplete(c.LevelKey(), c.GameModel->WrongGuessCount().Value());
    c.IsCompleted = true;
    c.EventBus.OnGameComplete.Invoke();
    if (IControl* control = _controlProvider->GetControl()) control->Stop();
    _boardView->PlayFadeOutGrid(1.8f);
    _boardView->PlayFadeInBoardFrame();
}

}  // namespace GameFeature::NonogramGame
