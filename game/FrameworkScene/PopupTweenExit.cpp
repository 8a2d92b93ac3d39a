/*
 * Runs a popup's entrance when it is enabled and its exit when asked. Both share one slot, _tween,
 * and starting an animation first kills what the slot held. DoExitAsync hands out a task backed by
 * _done; completion, a kill from outside and FinishNow all end in Finish, which completes that
 * task once.
 */
#include "FrameworkScene/PopupTweenExit.h"

#include "engine/Scene/GameObject.h"
#include "engine/Tween/TransformTweens.h"
#include "engine/Tween/Tweens.h"
#include "engine/UI/Canvas.h"
#include "engine/UI/Tweens/UITweens.h"

namespace Framework {

void PopupTweenExit::OnEnable() {
    _exiting = false;
    if (Duration <= 0) {
        if (_panel) _panel->SetLocalScale({1, 1, 1});
        if (_canvasGroup) _canvasGroup->SetAlpha(1);
        return;
    }
    _tween.Kill(false);
    auto sequence = Engine::Tweens::Sequence();
    if (_panel) {
        _panel->SetLocalScale({0.85f, 0.85f, 1});
        sequence.Join(Engine::DOScale(*_panel, Engine::Vector3(1, 1, 1), Duration).SetEase(Engine::Ease::OutBack));
    }
    if (_canvasGroup) {
        _canvasGroup->SetAlpha(0);
        // The fade ends before the scaling: at the default 0.18 s it takes 0.144 s.
        sequence.Join(Engine::DOFade(*_canvasGroup, 1, Duration * 0.8f));
    }
    sequence.SetUpdate(true);
    _tween = sequence;
}

Engine::Task<void> PopupTweenExit::DoExitAsync() {
    _exiting = true;
    _tween.Kill(false);
    _done.emplace();
    // Taken before anything can call Finish, because Finish empties _done.
    Engine::Task<void> task = _done->Task();
    const float hold = HoldSeconds > 0 ? HoldSeconds : 0.0f;
    if (Duration <= 0 && hold <= 0) {
        Finish();
        return task;
    }
    auto sequence = Engine::Tweens::Sequence();
    const bool animates = Duration > 0 && (_panel || _canvasGroup);
    // With a hold of 0.5 and a duration of 0.18, both tweens start at 0.5 and end at 0.68.
    if (animates && _panel)
        sequence.Insert(hold, Engine::DOScale(*_panel, Engine::Vector3(0.9f, 0.9f, 1), Duration).SetEase(Engine::Ease::InQuad));
    if (animates && _canvasGroup) sequence.Insert(hold, Engine::DOFade(*_canvasGroup, 0, Duration));
    if (!animates) sequence.AppendInterval(hold + (Duration > 0 ? Duration : 0.0f));
    sequence.SetUpdate(true);
    Engine::Ref<PopupTweenExit> self(this);
    // Killed (the popup destroyed meanwhile) or completed: the exit ends either way.
    sequence.OnKill([self] {
        if (PopupTweenExit* exit = self.get()) exit->Finish();
    });
    _tween = sequence;
    return task;
}

void PopupTweenExit::Finish() {
    if (!_done) return;
    auto done = std::move(*_done);
    // Emptied before the result is set, so a second call returns at the guard.
    _done.reset();
    _exiting = false;
    if (DestroyOnExit) Engine::Destroy(gameObject());
    done.TrySetResult();
}

void PopupTweenExit::FinishNow() {
    if (!_exiting) return;
    // Completing the tween may already run Finish through its kill callback; the call below then
    // does nothing.
    if (_tween.IsActive()) _tween.Kill(true);
    Finish();
}

}  // namespace Framework
