/*
 * Runs one level from the first frame to the result screen. Start builds the rules and dresses the
 * board from the shared context; strokes then travel from the controls over the event bus into the
 * rules, which call back into this object to update the views. Update polls the rules for a win,
 * and a win starts a one-time sequence that ends input, animates the board and hands over to the
 * result. Leaving, resetting and changing skin share one path that saves a snapshot first. The
 * longer flows are coroutines, so the level object may be gone when they resume.
 */
#include "GameFeature.NonogramGame/NonogramGame.h"

#include "Core/Chrono.h"
#include "Framework/BackKeyLock.h"
#include "FrameworkScene/InputLock.h"
#include "FrameworkScene/Noticer.h"
#include "FrameworkScene/SystemContainer.h"
#include "GameData/Texts.h"
#include "GameFeature.NonogramGame/BoardView.h"
#include "GameFeature.NonogramGame/ClueLayer.h"
#include "GameFeature.NonogramGame/CompleteEffect.h"
#include "GameFeature.NonogramGame/Controls.h"
#include "GameFeature.NonogramGame/Hinter.h"
#include "GameFeature.NonogramGame/NonogramResult.h"
#include "GameFeature.NonogramGame/NonogramSkinControllers.h"
#include "FrameworkScene/PopupOpener.h"
#include "GameFeature.NonogramGame/NonogramGameSeams.h"
#include "GameFeature.NonogramGame/NonogramTexts.h"
#include "GameFeature.NonogramGame/WrongGuessDisplay.h"
#include "GameModels/GameSnapshotIO.h"
#include "GameModels/UserData.h"
#include "engine/Scene/GameObject.h"
#include "engine/Scene/RectTransform.h"
#include "engine/Scene/Ref.h"
#include "engine/Tasks/Tasks.h"
#include "engine/Tween/TransformTweens.h"
#include "engine/Tween/TweenTask.h"
#include "engine/Tween/Tweens.h"
#include "engine/UI/Canvas.h"
#include "engine/UI/Tweens/UITweens.h"

namespace GameFeature::NonogramGame {

using GameBase::Nonogram::Coord;
using GameBase::Nonogram::FillState;
using GameBase::Nonogram::Lane;
using Mode = GameBase::Nonogram::NonogramGameExitMode;

const ColorChipset& NonogramGameContext::ColorChipset() const {
    // Static, because the method returns a reference that must stay valid after the call.
    static const ::GameFeature::NonogramGame::ColorChipset none;
    return Skin ? Skin->ColorChipset : none;
}

Engine::Task<void> NonogramGameContext::ExitAsync(Mode mode, std::any arg) {
    if (!Exit) co_return;
    co_await Exit->ExitAsync(Activity, mode, std::move(arg));
}

std::string ThemeProgressText(GameBase::Nonogram::NonogramThemeLevelKey key);

std::string NonogramGameContext::FormatThemeProgress() const { return ThemeProgressText(ThemeLevelKey); }

int NonogramGameContext::OldStarCount() const {
    if (!Record) return 0;
    const auto key = LevelKey();
    // The repository is chosen by difficulty, and the level index counts within it.
    return Record->GetNonogramResultRepo(key.Difficulty).GetStarCount(key.LevelIndex);
}

void NonogramGame::Start() {
    NonogramGameContext& c = *_context;
    if (c.Stopwatch) c.Stopwatch->StartOrResume(Core::Chrono::Now());
    // Built before the subscription below, whose handler uses _rules without a check. The rules
    // get this object as their output, so their effects come back through the overrides further
    // down.
    _rules = std::make_unique<NonogramRules>(*c.GameModel, c.FillWhitelist, c.CompleteBlockFlag, c.EventBus, this);
    // The handler captures this while the bus belongs to the context, so the returned id is kept
    // for OnDestroy to unsubscribe with.
    _strokeSubscription = c.EventBus.OnStroke.Add([this](FillState mode, Stroke stroke) { _rules->HandleStroke(mode, stroke); });
    const BoardSizeConfig& config = c.BoardLayout.GetBoardSizeConfig();
    _boardOrigin->SetAnchoredPosition(config.Position);
    _boardView->transform()->SetLocalScale({config.Scale, config.Scale, 1});
    _boardView->Initialize(c.BoardModel(), config, c.ColorChipset());
    _clueLayer->InstantiateClues(c.LevelData(), c.BoardLayout, c.ColorChipset());
    // Comes after InstantiateClues because it marks clues that must already exist; a level resumed
    // from a snapshot can start with finished blocks.
    _clueLayer->MarkCompletedBlocks(c.LevelData(), c.BoardModel());
    _controlProvider->ChangeControlType(c.ControlProvider.Get());
    if (_hintButtonControl) _hintButtonControl->SetActive(Hinter::IsHintLeft(c.LevelData(), c.BoardModel()));
    if (c.EventLogger) c.EventLogger->LogLevelStart(c.LevelKey());
    // Without an effect root the player stays empty and PlayLaneCompleteEffect does nothing.
    if (_boardEffectRoot) {
        const ColorChipset& chips = c.ColorChipset();
        _laneCompleteEffectPlayer.emplace(_boardEffectRoot, c.GameModel->LevelData,
                                          chips[ColorChip::Board_LaneCompleteEffect_Positive],
                                          chips[ColorChip::Board_LaneCompleteEffect_Negative]);
    }
    // A restored board may already be solved, with no stroke left to prompt a check, so one is
    // requested once everything is wired; Update does the polling.
    _rules->RequestCompletionCheck();
}

void NonogramGame::Update() {
    // _rules is null until Start has run.
    if (_rules) _rules->CheckGameComplete();
}

void NonogramGame::OnDestroy() {
    // Zero means Start never subscribed, so there is nothing to remove.
    if (_context && _strokeSubscription) _context->EventBus.OnStroke.Remove(_strokeSubscription);
}

void NonogramGame::Fill(Coord coord, FillState state) { _boardView->Fill(coord, state); }

void NonogramGame::PlayFadeIn(Coord coord, float seconds) { _boardView->PlayFadeIn(coord, seconds); }

void NonogramGame::PlayClueCompleted(Lane lane, int ordinal) { _clueLayer->PlayClueCompleted(lane, ordinal); }

void NonogramGame::CompleteLane(Lane lane) { _clueLayer->Complete(lane, true); }

void NonogramGame::PlayLaneCompleteEffect(Lane lane, Coord coord) {
    if (_laneCompleteEffectPlayer) _laneCompleteEffectPlayer->PlayAsync(lane, coord);
}

void NonogramGame::PopWrongGuess(Coord coord, FillState mode) {
    if (_wrongGuessBubblePopper) _wrongGuessBubblePopper->Pop(coord, mode);
}

void NonogramGame::CancelControl() {
    if (IControl* control = _controlProvider->GetControl()) control->Cancel();
}

void NonogramGame::RenewHintFocusTimer() {
    // The focus timer is left alone while the button is hidden in the hierarchy.
    if (_hintButtonControl && _hintButtonControl->gameObject()->activeInHierarchy()) _hintButtonControl->RenewFocusTimer();
}

GameBase::Nonogram::NonogramControlType NonogramGame::ControlType() { return _controlProvider->GetControlType(); }

void NonogramGame::ChangeControlType(GameBase::Nonogram::NonogramControlType type) {
    // Stores the choice where Start reads it from, then switches the live control, so the setting
    // and the screen agree.
    _context->ControlProvider.Set(type);
    _controlProvider->ChangeControlType(type);
}

// The rules call this synchronously and can't wait for the animation, so the task is left to run
// by itself.
void NonogramGame::StartCompletion() { TryStartCompleteBoardAsync().Forget(); }

// The completion sequence: the play time is finished and the win logged, the screen
// gives way, the rings turn the board into its picture, and the board flies into the
// result card. The back-key lock is held from the win until the result screen shows,
// and given back on every way out (a failure, the level destroyed meanwhile).
Engine::Task<void> NonogramGame::TryStartCompleteBoardAsync() {
    // The rules mark the level won before they ask for this; a direct call marks it here.
    if (_completionStarted) co_return;
    // Set before the first wait, so a second call made while the sequence is under way returns at
    // once.
    _completionStarted = true;
    _rules->TryBeginCompletion();
    NonogramGameContext& c = *_context;
    // The level can be destroyed during any wait below. This reference is tested after each one,
    // before members are touched again.
    const Engine::Ref<NonogramGame> self(this);
    // The completion event reads the stopwatch's yielded time, so the order of these two calls
    // decides what gets logged.
    if (c.Stopwatch) c.Stopwatch->StopAndDelete(Core::Chrono::Now());
    if (c.EventLogger) c.EventLogger->LogLevelComplete(c.LevelKey(), c.GameModel->WrongGuessCount().Value());
    // Raised before the listeners run: from here on ExitGame, the skin button and the hint button
    // refuse to act.
    c.IsCompleted = true;
    Framework::BackKeyLock::Scope backKeyLock;
    if (c.System && c.System->BackKeyLock) backKeyLock = c.System->BackKeyLock->Lock();
    c.EventBus.OnGameComplete.Invoke();
    if (IControl* control = _controlProvider->GetControl()) control->Stop();
    if (_hintButtonControl) _hintButtonControl->SetActive(false);
    for (Engine::CanvasGroup* group : _fadeOutOnResult) {
        // Input is cut at once, while the visible fade waits until after the delay.
        group->SetInteractable(false);
        group->SetBlocksRaycasts(false);
    }
    if (auto& duck = NonogramGameSeams::Current().DuckBgm) duck(0.7f, 1.0f);
    co_await Engine::Delay(0.3);
    if (!self) co_return;
    PlaySfx(NonogramSoundCatalog::Complete);
    for (Engine::CanvasGroup* group : _fadeOutOnResult) Engine::DOFade(*group, 0.5f, 0.15f);
    _boardView->PlayFadeOutGrid(1.8f);
    const int size = c.BoardLayout.Size();
    // The rings spread from the last stroke's cell, or from the middle when no stroke is recorded:
    // size 5 gives 5 / 2 = 2, the true centre (2, 2), and size 10 gives (5, 5).
    const Coord center = _rules->PrevStrokeLastCoord().value_or(Coord(size / 2, size / 2));
    co_await CompleteEffect::PlayAsync(gameObject(), c.GameModel->LevelData, _boardView, center);
    if (!self) co_return;
    // Second stage of the fade: the groups were dimmed to half before the rings, now they go to
    // zero and are switched off. The callback holds its own reference because the object may be
    // destroyed before the tween ends.
    for (Engine::CanvasGroup* group : _fadeOutOnResult) {
        const Engine::Ref<Engine::GameObject> go(group->gameObject());
        Engine::DOFade(*group, 0, 0.3f).OnComplete([go] {
            if (go) go->SetActive(false);
        });
    }
    _boardView->PlayFadeInBoardFrame();
    co_await Engine::Delay(0.15);
    // With no servant or no result root the sequence stops here, and the back-key lock is released
    // as the scope ends.
    if (!self || !c.Servant || !_resultRoot) co_return;
    auto* resultGroup = _resultRoot->gameObject()->GetComponent<Engine::CanvasGroup>();
    // Keeps the result invisible while it is prepared and while the board flies; the fade near the
    // end brings it in.
    if (resultGroup) resultGroup->SetAlpha(0);
    auto show = c.Servant->ShowResultAsync(_resultRoot, c);
    NonogramResultPresenter* presenter = co_await show;
    if (!self) co_return;
    _resultPresenter = presenter;
    // Released by hand because the function still has animations to wait for, and the back key
    // should work as soon as the result exists.
    backKeyLock.Dispose();
    // The board flies into the card's thumbnail frame, centred on its middle.
    Engine::RectTransform* view = _boardView->gameObject()->rectTransform();
    const float scale = c.BoardLayout.GetBoardSizeConfig().Scale;
    // Half of the board's scaled side, at 100 units per cell: scale 0.5 and size 10 give 0.5 * 10
    // * 0.5 * 100 = 250. Moving the position by this amount makes up for the pivot going from the
    // corner to the middle, so the board does not jump before it flies.
    const float half = scale * size * 0.5f * 100;
    view->SetPivot({0.5f, 0.5f});
    view->SetLocalPosition(view->localPosition() + Engine::Vector3(half, half, 0));
    if (presenter && presenter->LevelThumbnailFrame) {
        const Engine::Vector2 frame = presenter->LevelThumbnailFrame->sizeDelta();
        const Engine::Vector3 target = presenter->LevelThumbnailFrame->transform()->position();
        auto move = Engine::DOMove(*view, target, 0.6f).SetEase(Engine::Ease::OutSine);
        // The end scale is the frame's size over the board's unscaled side: with size 10 the side
        // is 1000, so a frame 250 wide gives 0.25. It replaces the layout's scale and is not
        // multiplied by it.
        Engine::DOScale(*view, Engine::Vector3(frame.x / (size * 100.0f), frame.y / (size * 100.0f), 1), 0.6f)
            .SetEase(Engine::Ease::OutSine);
        // Waiting for the move is enough, as the scaling has the same length and easing.
        co_await Engine::AwaitCompletion(move);
        if (!self) co_return;
    }
    PlaySfx(NonogramSoundCatalog::Tada);
    if (resultGroup) {
        auto fade = Engine::DOFade(*resultGroup, 1, 0.6f);
        co_await Engine::AwaitCompletion(fade);
        if (!self) co_return;
    }
    if (presenter) {
        // The card's proxy takes over the board's fill before the flying board is hidden, so the
        // picture stays on screen. Without a presenter the board is left visible.
        if (presenter->BoardFillProxy && _boardView->BoardFill) presenter->BoardFillProxy->Initialize(*_boardView->BoardFill);
        presenter->PlayFlowAsync().Forget();
        _boardView->gameObject()->SetActive(false);
    }
}

void NonogramGame::ExitGame(bool restart, bool reset) {
    NonogramGameContext& c = *_context;
    // Once won, or once on the way out, the level is not left again.
    if (c.IsCompleted || c.IsExiting) return;
    if (c.Stopwatch) c.Stopwatch->StopAndYield(Core::Chrono::Now());
    // A reset takes its snapshot from a new model built for the same level. The running model is
    // untouched, so the wrong guesses logged below are still those of the play being left.
    const GameModels::GameSnapshot snapshot =
        reset ? GameModel(c.LevelKey(), c.LevelData()).CreateSnapshot() : c.GameModel->CreateSnapshot();
    // Saved on every exit that gets this far, restarts included; a restart also hands the same
    // snapshot to the exit.
    GameModels::GameSnapshotIO::Save(c.LevelKey(), snapshot);
    if (c.EventLogger) c.EventLogger->LogLevelPaused(c.LevelKey(), c.GameModel->WrongGuessCount().Value());
    if (restart) c.ExitAsync(Mode::Restart, snapshot).Forget();
    else c.ExitAsync(c.IsReplayedFromGallery ? Mode::Gallery : Mode::Tower).Forget();
}

void NonogramGame::HandleOnClickSkinButton() { SkinSelectorFlowAsync().Forget(); }

Engine::Task<void> NonogramGame::SkinSelectorFlowAsync() {
    NonogramGameContext& c = *_context;
    if (c.IsCompleted || !c.System || !c.System->PopupOpener) co_return;
    const Engine::Ref<NonogramGame> self(this);
    auto open = c.System->PopupOpener->OpenAsync("NonogramSkinSelector");
    Engine::GameObject* popup = co_await open;
    if (!self || !popup) co_return;
    auto* selector = popup->GetComponentInChildren<ISkinSelector>(true);
    if (!selector) co_return;
    // The popup keeps this callback, so it holds a checked reference to the level and not a bare
    // pointer.
    selector->OnSelect = [self](GameBase::NonogramSkinKey key) {
        if (!self) return;
        // Stored before the exit so that the restart can pick it up. If the level was won while
        // the popup was open, the key is still stored but ExitGame returns without restarting.
        self->_context->ControlProvider.SetSelectedSkinKey(key);
        self->ExitGame(true, false);
    };
}

void NonogramGame::HandleOnClickHintButton() {
    if (_hintFlowRunning || !_context || _context->IsCompleted) return;
    HintFlowAsync().Forget();
}

// The hint flow. A hint whose transaction is refused takes nothing and shows nothing;
// with no item left the refill is offered and nothing is crossed this time.
Engine::Task<void> NonogramGame::HintFlowAsync() {
    struct Running {
        bool* flag;
        explicit Running(bool* f) : flag(f) { *flag = true; }
        ~Running() { *flag = false; }
    };
    NonogramGameContext& c = *_context;
    if (!_hinter || !_hintButtonControl) co_return;
    const Engine::Ref<NonogramGame> self(this);
    Running running(&_hintFlowRunning);
    HintButtonControl& button = *_hintButtonControl;
    // A button in the inactive state still receives clicks and answers them with a notice.
    if (!button.IsActive) {
        Framework::Noticer::Show(NText(Localization::NonogramGame::Noti_NoHintLeft));
        co_return;
    }
    // The number of cells one hint asks for: 3 on a board of size 5, 5 on other sizes.
    const int n = c.BoardLayout.Size() == 5 ? 3 : 5;
    std::vector<Coord> cells;
    cells.reserve(n);
    const bool remain = Hinter::SampleHints(c.LevelData(), c.BoardModel(), cells, n);
    if (cells.empty()) {
        Framework::Noticer::Show(NText(Localization::NonogramGame::Noti_NoHintLeft));
        button.SetActive(false);
        co_return;
    }
    const int wrong = c.GameModel->WrongGuessCount().Value();
    if (c.EventLogger) c.EventLogger->LogHintUseTried(c.LevelKey(), wrong);
    // Off while the item is spent and the effect plays. It comes back when the item is refused,
    // when a refill was offered, or when hints remain and the level is not won.
    button.SetActive(false);
    if (_hinter->HasHintItem()) {
        if (!_hinter->ConsumeHint()) {
            // Refused (another transaction is open): nothing was taken, nothing is shown.
            button.SetActive(true);
            co_return;
        }
        button.UpdateAmount();
        // The cells are moved into the task, so the local list must not be read after this.
        auto apply = _hinter->ApplyHintsWithEffectAsync(std::move(cells), c.BoardModel(), *_boardView);
        co_await apply;
        if (!self) co_return;
        // The hints themselves can win the level; the completion sequence has then switched the
        // button off and it must stay off.
        if (remain && !c.IsCompleted) button.SetActive(true);
        // The count is read again, since it may differ from the one taken before the effect.
        if (c.EventLogger) c.EventLogger->LogHintUsed(c.LevelKey(), c.GameModel->WrongGuessCount().Value());
        co_return;
    }
    // Stays false without a servant. The sampled cells are dropped on this path, so the next click
    // samples anew.
    bool refilled = false;
    if (c.Servant) {
        auto refill = c.Servant->RefillHintItemAsync();
        refilled = co_await refill;
    }
    if (!self) co_return;
    if (refilled) {
        // Empty unless the input lock exists; input is blocked just while the amount is refreshed,
        // until this block ends.
        Framework::InputLock::LockScope lock;
        if (c.System && c.System->InputLock) lock = c.System->InputLock->Lock();
        button.UpdateAmount();
    }
    button.SetActive(true);
}

}  // namespace GameFeature::NonogramGame
