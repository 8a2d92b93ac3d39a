/*
 * Finds blank cells the solution leaves empty, draws a random few and crosses them in model and
 * view behind animated markers; the rest drives a button that pulses after a wait. Sampling,
 * paying and applying do not call one another, so the caller orders them. The hint run is a
 * coroutine that checks its references again after each timed wait, because the screen can go away
 * meanwhile. The button's waits are not cancelled: each remembers a generation number and wakes
 * without effect once that number has moved on.
 */
#include "GameFeature.NonogramGame/Hinter.h"

#include <memory>

#include "Core/SmallNumberUtils.h"
#include "FrameworkScene/InputLock.h"
#include "FrameworkScene/SystemContainer.h"
#include "GameFeature.NonogramGame/BoardArt.h"
#include "GameFeature.NonogramGame/BoardModel.h"
#include "GameFeature.NonogramGame/BoardView.h"
#include "GameFeature.NonogramGame/CompleteEffect.h"
#include "GameFeature.NonogramGame/NonogramGameContext.h"
#include "GameModels/UserData.h"
#include "GameServices/Transactor.h"
#include "GameUIBase/UiKit.h"
#include "engine/Core/Random.h"
#include "engine/Scene/GameObject.h"
#include "engine/Scene/RectTransform.h"
#include "engine/Scene/Ref.h"
#include "engine/Tasks/Tasks.h"
#include "engine/Tween/TransformTweens.h"
#include "engine/Tween/Tweens.h"
#include "engine/UI/Canvas.h"
#include "engine/UI/Graphic.h"
#include "engine/UI/Text.h"
#include "engine/UI/Tweens/UITweens.h"

namespace GameFeature::NonogramGame {

using GameBase::Nonogram::CellType;
using GameBase::Nonogram::Coord;
using GameBase::Nonogram::FillState;

namespace {
bool IsCandidate(const GameBase::Nonogram::LevelData& level, const BoardModel& board, int x, int y) {
    return board(x, y) == FillState::Blank && level(x, y) == CellType::Empty;
}
}  // namespace

// Uses the same test as SampleHints, so true means that a sample with a positive maxCount appends
// at least one cell.
bool Hinter::IsHintLeft(const GameBase::Nonogram::LevelData& levelData, const BoardModel& board) {
    for (int y = 0; y < board.BoardSize; ++y)
        for (int x = 0; x < board.BoardSize; ++x)
            if (IsCandidate(levelData, board, x, y)) return true;
    return false;
}

bool Hinter::SampleHints(const GameBase::Nonogram::LevelData& levelData, const BoardModel& board, std::vector<Coord>& result,
                         int maxCount) {
    std::vector<Coord> buffer;
    buffer.reserve(128);
    for (int y = 0; y < board.BoardSize; ++y)
        for (int x = 0; x < board.BoardSize; ++x)
            if (IsCandidate(levelData, board, x, y)) buffer.emplace_back(x, y);
    int m = static_cast<int>(buffer.size());
    const int candidates = m;
    int n = maxCount;
    if (m > 0) {
        // The drawn slot takes the last entry and the range shrinks, so no cell is drawn twice.
        // With 2 candidates and maxCount 3, the second draw has m = 1 and breaks, giving two
        // cells.
        while (n > 0) {
            const int i = Engine::Random::Range(0, m);
            result.push_back(buffer[i]);
            buffer[i] = buffer[m - 1];
            --n;
            if (m < 2) break;
            --m;
        }
    }
    // Compares with the count before drawing, as m has shrunk by now; 3 candidates for a maxCount
    // of 3 give false.
    return maxCount < candidates;
}

bool Hinter::HasHintItem() const { return _context && _context->Record && _context->Record->Wallet->HintItem() != 0; }

bool Hinter::ConsumeHint() {
    if (!_context || !_context->Transactor) return false;
    return _context->Transactor->ExecuteNonogramUseHintItem();
}

// The cells come by value so that the coroutine owns them across its waits. The board is held by
// plain reference, so the caller must keep it alive until the task ends.
Engine::Task<void> Hinter::ApplyHintsWithEffectAsync(std::vector<Coord> cells, BoardModel& board, BoardView& boardView) {
    // The lock is given back on every way out, also when the level goes away meanwhile.
    Framework::InputLock::LockScope lock;
    if (_context && _context->System && _context->System->InputLock) lock = _context->System->InputLock->Lock();
    const Engine::Ref<Hinter> self(this);
    const Engine::Ref<BoardView> view(&boardView);
    const ColorChipset& chips = _context->ColorChipset();
    const Engine::Color cellColor = chips[ColorChip::Hint_Cell], iconColor = chips[ColorChip::Hint_Icon];
    std::vector<Engine::Ref<Engine::GameObject>> markers;
    for (Coord c : cells) {
        auto* marker = Engine::GameObject::CreateUI("HintMarker", transform());
        auto* rt = marker->rectTransform();
        rt->SetAnchorMin({0, 0});
        rt->SetAnchorMax({0, 0});
        rt->SetSizeDelta({100, 100});
        // The centre of the cell in units of 100 per cell: cell (2, 0) lands at (250, 50).
        rt->SetLocalPosition({c.X * 100.0f + 50, c.Y * 100.0f + 50, 0});
        auto* image = marker->AddComponent<Engine::Image>();
        image->SetSprite(GameUIBase::UiKit::RoundedSprite(22));
        image->SetType(Engine::Image::Type::Sliced);
        image->SetColor(cellColor);
        image->SetRaycastTarget(false);
        auto* icon = Engine::GameObject::CreateUI("Icon", marker->transform());
        GameUIBase::UiKit::Stretch(icon, {22, 22});
        auto* iconImage = icon->AddComponent<Engine::Image>();
        iconImage->SetSprite(BoardArt::CrossSprite());
        iconImage->SetColor(iconColor);
        iconImage->SetRaycastTarget(false);
        auto* group = marker->AddComponent<Engine::CanvasGroup>();
        group->SetAlpha(0);
        group->SetBlocksRaycasts(false);
        marker->transform()->SetLocalScale({0.7f, 0.7f, 1});
        Engine::DOScale(*marker->transform(), 1.0f, 0.2f).SetEase(Engine::Ease::OutBack);
        Engine::DOFade(*group, 1, 0.2f);
        PlayHaptic(NonogramHaptic::LightImpact);
        PlaySfx(NonogramSoundCatalog::Hint);
        markers.emplace_back(marker);
        // Staggers the markers: three of them take 0.36 s before the final 0.6 s pause. Leaving
        // here means the board has not been changed yet.
        co_await Engine::Delay(0.12);
        if (!self) co_return;
    }
    co_await Engine::Delay(0.6);
    if (!self || !view) co_return;
    // Model and view change with no wait in between, so no frame shows one without the other.
    for (Coord c : cells) {
        board.Fill(c, FillState::Negative);
        boardView.Fill(c, FillState::Negative);
    }
    std::vector<std::function<void()>> starts;
    for (auto& marker : markers) {
        if (!marker) continue;
        Engine::GameObject* go = marker.get();
        auto* group = go->GetComponent<Engine::CanvasGroup>();
        auto scale = Engine::DOScale(*go->transform(), 0.7f, 0.2f);
        auto fade = Engine::DOFade(*group, 0, 0.2f);
        // Both tweens are held back so that the markers shrink and fade together after the next
        // frame, not one by one as the loop reaches them.
        scale.Pause();
        fade.Pause();
        starts.push_back([scale, fade]() mutable {
            scale.Play();
            fade.Play();
        });
        // A detached task removes the marker well after its 0.2 s fade, so the input lock need not
        // wait for it. The marker is a parameter, not a capture, because the temporary lambda is
        // gone when the coroutine resumes.
        [](Engine::Ref<Engine::GameObject> m) -> Engine::Task<void> {
            co_await Engine::Delay(1.0);
            if (m) Engine::Destroy(m.get());
        }(marker).Forget();
    }
    co_await Engine::NextFrame();
    for (auto& start : starts) start();
}

// --- the hint button ---

void HintButtonControl::UpdateAmount() {
    // Without a record the count is 0, which hides the amount and shows the advert icon.
    const int n = (_context && _context->Record) ? _context->Record->Wallet->HintItem() : 0;
    if (_amountContainer) _amountContainer->SetActive(n > 0);
    if (_adIcon) _adIcon->SetActive(n == 0);
    if (_amountText) _amountText->SetText(Core::SmallNumberUtils::ToStringSmallNumber(n));
}

void HintButtonControl::SetActive(bool active) {
    // IsActive starts as true, so the flag lets a first SetActive(true) through to set the alpha
    // and start the timer.
    if (_isInitialized && IsActive == active) return;
    _isInitialized = true;
    IsActive = active;
    if (_canvasGroup) _canvasGroup->SetAlpha(active ? 1.0f : 0.7f);
    if (!active) {
        Deactivate();
        // Makes a wait already under way stale. On the other branch, a button hidden in the
        // hierarchy starts no wait; OnEnable does it later.
        StopRoutine();
    } else if (gameObject()->activeInHierarchy()) {
        StartRoutine();
    }
}

void HintButtonControl::RenewFocusTimer() {
    if (!IsActive) return;
    Deactivate();
    StopRoutine();
    StartRoutine();
}

void HintButtonControl::HandleOnClick() { RenewFocusTimer(); }

void HintButtonControl::ForceDisableFocus() {
    Deactivate();
    StopRoutine();
}

// Unlike RenewFocusTimer, this ignores IsActive and leaves a running pulse alone.
void HintButtonControl::ForceScheduleFocus() { StartRoutine(); }

void HintButtonControl::OnEnable() {
    UpdateAmount();
    if (IsActive) StartRoutine();
}

void HintButtonControl::OnDisable() {
    StopRoutine();
    Deactivate();
}

void HintButtonControl::StartRoutine() {
    // Example: a wait starts at 0 s with generation 1, and a renewal at 10 s stops (2) and starts
    // again (3). At 18 s the first wait finds 3 and does nothing; the second pulses at 28 s.
    const std::uint64_t generation = ++_routineGeneration;
    const Engine::Ref<HintButtonControl> self(this);
    [](Engine::Ref<HintButtonControl> button, std::uint64_t gen) -> Engine::Task<void> {
        co_await Engine::Delay(Hinter::FocusSeconds);
        if (button && button->_routineGeneration == gen) button->Activate();
    }(self, generation).Forget();
}

void HintButtonControl::Activate() {
    _focusing = true;
    if (!_focusTarget) return;
    // The old endless pulse must end before the scale is reset, or two tweens would drive the same
    // target.
    _pulse.Kill();
    _focusTarget->SetLocalScale({1, 1, 1});
    _pulse = Engine::DOScale(*_focusTarget, 1.12f, 0.45f).SetEase(Engine::Ease::InOutSine).SetLoops(-1, Engine::LoopType::Yoyo);
}

void HintButtonControl::Deactivate() {
    _focusing = false;
    _pulse.Kill();
    // A killed pulse can stop anywhere between 1 and 1.12, so the normal size is restored by hand.
    if (_focusTarget) _focusTarget->SetLocalScale({1, 1, 1});
}

}  // namespace GameFeature::NonogramGame
