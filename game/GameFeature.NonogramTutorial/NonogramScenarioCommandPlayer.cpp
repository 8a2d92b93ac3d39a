/*
 * Carries out tutorial scenario commands on an open nonogram level. PlayCommandAsync first makes
 * sure the effect player exists, then picks a branch by the command's type: waits limit filling to
 * a whitelist and poll the board, blinks raise and fade parts of the board, and effects are
 * started with a stop callback stored in _tokenMap. A later stop command or Cleanup runs those
 * callbacks. The level can vanish while a command waits, so code asks Context() again after
 * waiting and treats null as cancellation.
 */
#include "GameFeature.NonogramTutorial/NonogramScenarioCommandPlayer.h"

#include <algorithm>

#include "Core/Exceptions.h"
#include "GameAsset/Catalogs.h"
#include "GameBase/Nonogram/CellType.h"
#include "GameFeature.NonogramGame/BoardModel.h"
#include "GameFeature.NonogramGame/BoardView.h"
#include "GameFeature.NonogramGame/ClueLayer.h"
#include "GameFeature.NonogramGame/NonogramBoardContainerMaterialSetter.h"
#include "GameFeature.NonogramGame/NonogramGameContext.h"
#include "GameFeature.NonogramTutorial/TutorialEffects.h"
#include "ScenarioPlayer/CommandControl.h"
#include "ScenarioPlayer/ScenarioCommand.h"
#include "engine/Assets/Addressables.h"
#include "engine/Scene/GameObject.h"
#include "engine/Scene/RectTransform.h"
#include "engine/Tasks/CancellationToken.h"
#include "engine/Tasks/FrameWaits.h"
#include "engine/Tween/Tweens.h"
#include "engine/UI/Canvas.h"
#include "engine/UI/Tweens/UITweens.h"

namespace GameFeature::NonogramTutorial {

namespace NG = GameBase::Nonogram;
namespace SP = ScenarioPlayer;
using NonogramGame::BoardFill;
using NonogramGame::BoardView;
using NonogramGame::ClueLayer;

namespace {

template <class T>
const T* As(const SP::ScenarioCommand& c) {
    return dynamic_cast<const T*>(&c);
}

// Lets a start command be repeated without stacking a second component on the object.
template <class T>
T* GetOrAdd(Engine::GameObject* go) {
    T* c = go->GetComponent<T>();
    return c ? c : go->AddComponent<T>();
}

template <class T>
void RemoveIfAny(Engine::GameObject* go) {
    if (!go) return;
    // Removed at once and not at the end of the frame, so a GetOrAdd that follows cannot pick up a
    // component about to disappear.
    if (T* c = go->GetComponent<T>()) Engine::DestroyImmediate(c);
}

// The object named name at or below root (inactive ones included).
Engine::RectTransform* FindNamed(Engine::Transform* root, const std::string& name) {
    if (!root) return nullptr;
    if (root->gameObject()->GetName() == name) return root->gameObject()->rectTransform();
    // Depth first in child order: with several objects of the same name, the first one met wins.
    for (int i = 0; i < root->childCount(); ++i)
        if (auto* found = FindNamed(root->GetChild(i), name)) return found;
    return nullptr;
}

}  // namespace

// Looks up the board, its fill and the clues once, inactive ones included. Any of them may be
// missing; the commands test each before use.
NonogramScenarioCommandPlayer::NonogramScenarioCommandPlayer(NonogramGame::NonogramGameContext& context)
    : _activity(context.Activity), _context(&context) {
    if (Engine::GameObject* activity = context.Activity) {
        _boardView = activity->GetComponentInChildren<BoardView>(true);
        if (BoardView* view = _boardView.get()) _boardFill = view->gameObject()->GetComponentInChildren<BoardFill>(true);
        _clueLayer = activity->GetComponentInChildren<ClueLayer>(true);
    }
    // Loading starts here without waiting, and EnsureEffectPlayerAsync waits for the rest of it
    // when the first command needs the effects.
    _catalogLoad = Engine::Addressables::LoadAssetAsync<TutorialEffectCatalog>(TutorialEffectCatalog::Address);
}

NonogramScenarioCommandPlayer::~NonogramScenarioCommandPlayer() = default;

// _context is a plain pointer that says nothing about whether the level still exists, so the
// activity is tested in its place. Use the result only until the next co_await and then ask again.
NonogramGame::NonogramGameContext* NonogramScenarioCommandPlayer::Context() const { return _activity ? _context : nullptr; }

// Keep this list in step with the branches of PlayCommandAsync: a type accepted here without a
// branch there ends in NotSupportedException.
bool NonogramScenarioCommandPlayer::CanPlayCommand(const SP::ScenarioCommand& c) {
    return As<SP::NonogramWaitLaneToBeCompleteScenarioCommand>(c) || As<SP::NonogramWaitCoordsToBeCompleteScenarioCommand>(c) ||
           As<SP::NonogramBlinkBoardFillStartScenarioCommand>(c) || As<SP::NonogramBlinkBoardFillEndScenarioCommand>(c) ||
           As<SP::NonogramBlinkClueStartScenarioCommand>(c) || As<SP::NonogramBlinkClueEndScenarioCommand>(c) ||
           As<SP::NonogramPlayLaneHighlightScenarioCommand>(c) || As<SP::NonogramPlayLaneArrowScenarioCommand>(c) ||
           As<SP::NonogramPlayBlockHighlightScenarioCommand>(c) || As<SP::NonogramPlayCellHighlightScenarioCommand>(c) ||
           As<SP::NonogramPlayTouchGuideScenarioCommand>(c) || As<SP::NonogramStopEffectScenarioCommand>(c) ||
           As<SP::ScreenDimmedStartCommand>(c) || As<SP::ScreenDimmedEndCommand>(c);
}

Engine::Task<void> NonogramScenarioCommandPlayer::EnsureEffectPlayerAsync(Engine::CancellationToken token) {
    // Made once and then reused by later commands.
    if (_tutorialEffectPlayer) co_return;
    // Checks once per frame. The token goes into the frame wait, so a cancelled scenario does not
    // stay here until the load ends.
    while (!_catalogLoad.IsDone()) {
        auto frame = Engine::NextFrame(token);
        co_await frame;
    }
    _tutorialEffectCatalog = _catalogLoad.Result();
    if (!_tutorialEffectCatalog) throw Core::InvalidOperationException("TutorialEffectCatalog could not be loaded.");
    // Asked only after the wait, since the level may have been left while the catalog was loading.
    NonogramGame::NonogramGameContext* context = Context();
    if (!context) throw Engine::OperationCanceledException();
    Engine::RectTransform* root = FindNamed(context->Activity->transform(), "BoardEffectRoot");
    if (!root) throw Core::InvalidOperationException("There is no BoardEffectRoot on the level.");
    // The board size is handed over at this point, so the player belongs to this one level.
    _tutorialEffectPlayer = std::make_unique<TutorialEffectPlayer>(root, _tutorialEffectCatalog, context->BoardModel().BoardSize);
}

// Returns once all the given cells are filled, with those cells on the fill whitelist in the
// meantime. At least one frame passes even when they are filled already. On success and on
// cancellation the whitelist is cleared again.
Engine::Task<void> NonogramScenarioCommandPlayer::WaitCellsAsync(std::vector<NG::Coord> cells, Engine::CancellationToken token) {
    NonogramGame::NonogramGameContext* context = Context();
    if (!context) throw Engine::OperationCanceledException();
    for (const NG::Coord& c : cells) context->FillWhitelist.Add(c);
    while (true) {
        // Waits without the token on purpose: a cancelled frame wait would throw right here and
        // skip the clearing below.
        auto frame = Engine::NextFrame();
        co_await frame;
        context = Context();
        // If the level is gone its whitelist went with it, so only a living context is cleared
        // before the cancellation is thrown.
        if (!context || token.IsCancellationRequested()) {
            if (context) context->FillWhitelist.Clear();
            throw Engine::OperationCanceledException();
        }
        if (NonogramGame::BoardModelExtension::IsAllPositive(context->BoardModel(), cells)) {
            context->FillWhitelist.Clear();
            co_return;
        }
    }
}

Engine::Task<SP::CommandControl> NonogramScenarioCommandPlayer::PlayCommandAsync(SP::ScenarioCommandPtr command, Engine::DiContainer&,
                                                                                Engine::CancellationToken token) {
    // The reference stays valid across the waits because the coroutine holds its own copy of the
    // command pointer.
    const SP::ScenarioCommand& c = *command;
    // These two finish at once, before the effect player is needed. The other commands go through
    // EnsureEffectPlayerAsync, even those that show no effect.
    if (As<SP::ScreenDimmedStartCommand>(c) || As<SP::ScreenDimmedEndCommand>(c)) co_return SP::CommandControl();
    {
        auto ensure = EnsureEffectPlayerAsync(token);
        co_await ensure;
    }
    NonogramGame::NonogramGameContext* context = Context();
    if (!context) throw Engine::OperationCanceledException();
    const NG::LevelData& level = context->LevelData();

    if (const auto* wait = As<SP::NonogramWaitLaneToBeCompleteScenarioCommand>(c)) {
        // Only cells the solution fills are waited for: in a lane of size 5 with cells 1, 2 and 4
        // filled, the list gets three coordinates.
        std::vector<NG::Coord> cells;
        for (int i = 0; i < level.Size; ++i)
            if (level.IsFill(wait->Lane, i)) cells.push_back(wait->Lane.GetCoord(i));
        auto run = WaitCellsAsync(std::move(cells), token);
        co_await run;
    } else if (const auto* waitCoords = As<SP::NonogramWaitCoordsToBeCompleteScenarioCommand>(c)) {
        // Indexes outside the lane and cells the solution leaves empty are dropped without an
        // error. With size 5, Indexes 0, 2 and 7 and only cell 2 of those filled, the wait is for
        // cell 2 alone.
        std::vector<NG::Coord> cells;
        for (int i : waitCoords->Indexes)
            if (i >= 0 && i < level.Size && level.IsFill(waitCoords->Lane, i)) cells.push_back(waitCoords->Lane.GetCoord(i));
        auto run = WaitCellsAsync(std::move(cells), token);
        co_await run;
    } else if (As<SP::NonogramBlinkBoardFillStartScenarioCommand>(c)) {
        if (BoardView* view = _boardView.get()) {
            auto* canvas = GetOrAdd<Engine::Canvas>(view->gameObject());
            // Without the override the canvas would keep its parent's sorting and the order set
            // next would have no effect.
            canvas->SetOverrideSorting(true);
            canvas->SetSortingOrder(BoardFillBlinkSortingOrder);
        }
        if (BoardFill* fill = _boardFill.get()) {
            auto* group = GetOrAdd<Engine::CanvasGroup>(fill->gameObject());
            // A repeated start would otherwise leave two endless fades working on the same group.
            // The new one starts from alpha 1 and swings to 0.5 and back, 0.25 s each way, until
            // it is killed.
            Engine::Tweens::Kill(group);
            group->SetAlpha(1);
            (void)Engine::DOFade(*group, 0.5f, 0.25f).SetEase(Engine::Ease::InOutExpo).SetLoops(-1, Engine::LoopType::Yoyo);
        }
    } else if (As<SP::NonogramBlinkBoardFillEndScenarioCommand>(c)) {
        // Without its own canvas the board falls back into its parent's sorting.
        if (BoardView* view = _boardView.get()) RemoveIfAny<Engine::Canvas>(view->gameObject());
        if (BoardFill* fill = _boardFill.get()) {
            // The endless fade goes first, so that it does not outlive the group it changes.
            if (auto* group = fill->gameObject()->GetComponent<Engine::CanvasGroup>()) Engine::Tweens::Kill(group);
            RemoveIfAny<Engine::CanvasGroup>(fill->gameObject());
        }
    } else if (As<SP::NonogramBlinkClueStartScenarioCommand>(c)) {
        if (BoardView* view = _boardView.get()) {
            // The fill blink uses this same canvas on the board: the later start decides its
            // order, and the end of either blink removes it.
            auto* canvas = GetOrAdd<Engine::Canvas>(view->gameObject());
            canvas->SetOverrideSorting(true);
            canvas->SetSortingOrder(ClueBlinkBoardSortingOrder);
        }
        if (ClueLayer* clues = _clueLayer.get()) {
            // The clues get a canvas of their own, so they can be sorted apart from the board
            // while they blink.
            auto* canvas = GetOrAdd<Engine::Canvas>(clues->gameObject());
            canvas->SetOverrideSorting(true);
            canvas->SetSortingOrder(ClueBlinkClueSortingOrder);
            clues->PlayBlink();
            // The clues blink on backgrounds that multiply with the board beneath.
            auto materials = NonogramGame::NonogramBoardContainerMaterialSetter::Catalog();
            clues->SetBackgroundMaterial(materials ? materials->UIMultiplyMaterial.get() : nullptr);
        }
    } else if (As<SP::NonogramBlinkClueEndScenarioCommand>(c)) {
        if (BoardView* view = _boardView.get()) RemoveIfAny<Engine::Canvas>(view->gameObject());
        if (ClueLayer* clues = _clueLayer.get()) {
            RemoveIfAny<Engine::Canvas>(clues->gameObject());
            clues->StopBlink();
            clues->UnsetBackgroundMaterial();
        }
    } else if (const auto* lane = As<SP::NonogramPlayLaneHighlightScenarioCommand>(c)) {
        // A highlight under a token in use replaces the old one, which is stopped first:
        // left alone, its dimming would stay on the board with no way to stop it.
        if (std::any_of(_tokenMap.begin(), _tokenMap.end(), [&](const auto& e) { return e.first == lane->Token; }))
            StopToken(lane->Token);
        // A lane highlight has two parts, one on the clue layer and one from the effect player;
        // the stop callback below ends both.
        if (ClueLayer* clues = _clueLayer.get()) clues->StartHighlightLane(lane->Lane);
        const TutorialEffectToken effect = _tutorialEffectPlayer->PlayLaneHighlight(lane->Lane);
        AddStop(lane->Token, [this, effect] {
            // The clue layer is looked up when the callback runs, because it may have gone since
            // the highlight began.
            if (ClueLayer* clues = _clueLayer.get()) clues->StopHighlightLane();
            _tutorialEffectPlayer->Stop(effect);
        }, true);
    } else if (const auto* arrow = As<SP::NonogramPlayLaneArrowScenarioCommand>(c)) {
        const TutorialEffectToken effect = _tutorialEffectPlayer->PlayLaneArrow(arrow->Lane);
        // The command brings no token, so a name is made from the effect's number: effect 3 is
        // stored as "TutorialEffect_3". That keeps the arrow within reach of StopAll.
        AddStop("TutorialEffect_" + std::to_string(effect), [this, effect] { _tutorialEffectPlayer->Stop(effect); }, true);
    } else if (const auto* block = As<SP::NonogramPlayBlockHighlightScenarioCommand>(c)) {
        RequireFreeToken(block->Token);
        const TutorialEffectToken effect =
            _tutorialEffectPlayer->PlayBlockHighlight(block->Lane, block->Block, block->Reverse, block->ColorIndex);
        AddStop(block->Token, [this, effect] { _tutorialEffectPlayer->Stop(effect); }, false);
    } else if (const auto* cell = As<SP::NonogramPlayCellHighlightScenarioCommand>(c)) {
        RequireFreeToken(cell->Token);
        const TutorialEffectToken effect = _tutorialEffectPlayer->PlayCellHighlight(cell->Coord);
        AddStop(cell->Token, [this, effect] { _tutorialEffectPlayer->Stop(effect); }, false);
    } else if (const auto* guide = As<SP::NonogramPlayTouchGuideScenarioCommand>(c)) {
        RequireFreeToken(guide->Token);
        const TutorialEffectToken effect =
            _tutorialEffectPlayer->PlayTouchGuide(guide->Lane.GetCoord(guide->FromIndex), guide->Lane.GetCoord(guide->ToIndex));
        AddStop(guide->Token, [this, effect] { _tutorialEffectPlayer->Stop(effect); }, false);
    } else if (const auto* stop = As<SP::NonogramStopEffectScenarioCommand>(c)) {
        // A missing or empty token means stop everything. A named token must be playing, or
        // StopToken throws.
        if (stop->Token && !stop->Token->empty()) StopToken(*stop->Token);
        else StopAll();
    } else {
        throw Core::NotSupportedException("NonogramScenarioCommandPlayer: " + c.ToString());
    }
    co_return SP::CommandControl();
}

void NonogramScenarioCommandPlayer::RequireFreeToken(const std::string& token) const {
    // Checked before the effect is made, so that a refused command leaves nothing behind.
    if (std::any_of(_tokenMap.begin(), _tokenMap.end(), [&](const auto& e) { return e.first == token; }))
        throw Core::ArgumentException("An effect with this token is already playing: " + token, "token");
}

// With replace set, the old callback is overwritten and not run, so a caller must stop the old
// effect itself beforehand, as the lane highlight does. The replaced entry keeps its place in the
// order.
void NonogramScenarioCommandPlayer::AddStop(const std::string& token, std::function<void()> stop, bool replace) {
    auto it = std::find_if(_tokenMap.begin(), _tokenMap.end(), [&](const auto& e) { return e.first == token; });
    if (it != _tokenMap.end()) {
        if (!replace) throw Core::ArgumentException("An effect with this token is already playing: " + token, "token");
        it->second = std::move(stop);
        return;
    }
    _tokenMap.emplace_back(token, std::move(stop));
}

void NonogramScenarioCommandPlayer::StopToken(const std::string& token) {
    auto it = std::find_if(_tokenMap.begin(), _tokenMap.end(), [&](const auto& e) { return e.first == token; });
    // Stopping a token twice is therefore an error, not a silent repeat.
    if (it == _tokenMap.end()) throw Core::KeyNotFoundException("No effect plays with the token " + token);
    // Taken out of the map before it runs, so the token is free again even if the callback throws.
    auto stop = std::move(it->second);
    _tokenMap.erase(it);
    stop();
}

void NonogramScenarioCommandPlayer::StopAll() {
    // The callbacks run from a local copy while the map is already empty, so nothing they do to
    // the map can disturb this loop.
    auto all = std::move(_tokenMap);
    _tokenMap.clear();
    for (auto& [token, stop] : all) {
        // Caught one by one, so a failing effect does not keep the ones after it running.
        try {
            stop();
        } catch (const std::exception& e) {
            // An effect whose objects went with the level: nothing left to stop.
            _logger.Warning(std::string("효과를 멈추지 못했습니다: ") + token + " " + e.what());
        }
    }
}

// Ends both kinds of blink without knowing which was started; where no component was added, the
// removals do nothing.
void NonogramScenarioCommandPlayer::RemoveBlinkCanvases() {
    if (BoardView* view = _boardView.get()) RemoveIfAny<Engine::Canvas>(view->gameObject());
    if (BoardFill* fill = _boardFill.get()) {
        // As in the blink's own end command, the fade is killed before its group is removed.
        if (auto* group = fill->gameObject()->GetComponent<Engine::CanvasGroup>()) Engine::Tweens::Kill(group);
        RemoveIfAny<Engine::CanvasGroup>(fill->gameObject());
    }
    if (ClueLayer* clues = _clueLayer.get()) {
        RemoveIfAny<Engine::Canvas>(clues->gameObject());
        clues->StopBlink();
    }
}

// Puts the level back after a scenario, also one broken off halfway. With the level gone the
// whitelist is skipped, and the rest copes with missing objects. Calling it again finds no entries
// left to stop.
void NonogramScenarioCommandPlayer::Cleanup() {
    if (NonogramGame::NonogramGameContext* context = Context()) {
        context->FillWhitelist.Clear();
        // Clearing alone empties the list; this also switches the restriction off, so that filling
        // is not limited after the tutorial.
        context->FillWhitelist.SetEnabled(false);
    }
    RemoveBlinkCanvases();
    StopAll();
}

// A copy in the order the entries were first added, including the names made up for lane arrows.
std::vector<std::string> NonogramScenarioCommandPlayer::Tokens() const {
    std::vector<std::string> out;
    for (const auto& e : _tokenMap) out.push_back(e.first);
    return out;
}

}  // namespace GameFeature::NonogramTutorial
