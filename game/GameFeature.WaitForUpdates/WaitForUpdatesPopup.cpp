/*
 * Runs a scripted talk as one coroutine: TalkAsync alternates between typing a line and waiting
 * for its answer, and ends by showing the final buttons. Submit is the input side; it either
 * completes the pending answer, which resumes the coroutine, or hurries the typewriter. A short
 * touch block covers each new set of buttons. The popup can be destroyed during any wait, so each
 * coroutine holds a ref to it and checks that after resuming.
 */
#include "GameFeature.WaitForUpdates/WaitForUpdatesPopup.h"

#include "FrameworkScene/SfxPlayer.h"
#include "GameData/Texts.h"
#include "Localization/TextKeys.h"
#include "ScenarioPlayer.Impl/TypeWriter.h"
#include "engine/Platform/LinkOpener.h"
#include "engine/Scene/GameObject.h"
#include "engine/Tasks/FrameWaits.h"
#include "engine/Tween/TransformTweens.h"
#include "engine/Tween/Tweens.h"
#include "engine/UI/Text.h"

namespace GameFeature::WaitForUpdates {

using Keys = Localization::WaitForUpdatesPopup;

void WaitForUpdatesPopup::SetShown(const Engine::Ref<Engine::GameObject>& go, bool shown) {
    if (go) go->SetActive(shown);
}

void WaitForUpdatesPopup::Awake() {
    SetShown(_speechBubble, false);
    SetShown(_blush, false);
    SetShown(_tear, false);
    SetShown(_buttonSingleGroup, false);
    SetShown(_buttonDoubleGroup, false);
    // Input stays blocked until TalkAsync lifts it.
    SetShown(_touchBlock, true);
}

void WaitForUpdatesPopup::Start() { TalkAsync().Forget(); }

Engine::Task<void> WaitForUpdatesPopup::TalkAsync() {
    const Engine::Ref<WaitForUpdatesPopup> self(this);
    SetShown(_touchBlock, false);
    PlayTween();
    _step = 1;
    // The delay comes before the bubble, and the bubble's own 0.26 s before the typing: the first
    // line begins after 0.56 s, later ones after 0.41 s.
    co_await TypeTextAsync(Keys::Speech_1, 0.3);
    if (!self) co_return;
    co_await WaitForClickSingleButtonAsync(Keys::Answer_1);
    if (!self) co_return;
    _step = 2;
    SetShown(_tear, true);
    co_await TypeTextAsync(Keys::Speech_2, 0.15);
    if (!self) co_return;
    co_await WaitForClickSingleButtonAsync(Keys::Answer_2);
    if (!self) co_return;
    _step = 3;
    SetShown(_tear, false);
    SetShown(_blush, true);
    co_await TypeTextAsync(Keys::Speech_3, 0.15);
    if (!self) co_return;
    co_await WaitForClickSingleButtonAsync(Keys::Answer_3);
    if (!self) co_return;
    _step = 4;
    SetShown(_blush, false);
    co_await TypeTextAsync(Keys::Speech_4, 0.15);
    if (!self) co_return;
    // No completion source is made for the final pair, so IsAnswerPending stays false and the talk
    // ends without waiting for a choice.
    TurnOnTouchBlockForShortTime();
    SetShown(_buttonDoubleGroup, true);
    _step = 5;
}

Engine::Task<void> WaitForUpdatesPopup::TypeTextAsync(Localization::TextKey key, double delay) {
    const Engine::Ref<WaitForUpdatesPopup> self(this);
    // Clears the previous line before the bubble is shown again.
    if (_typeWriter) _typeWriter->Cleanup();
    SetShown(_speechBubble, false);
    co_await Engine::Delay(delay);
    if (!self) co_return;
    SetShown(_speechBubble, true);
    co_await Engine::Delay(BubbleShowSeconds);
    if (!self) co_return;
    PlayTween();
    if (_typeWriter) {
        co_await _typeWriter->TypeTextAsync(GameData::Texts::Get(key), /*autoFinish=*/true);
        if (!self) co_return;
    }
    PauseAndRewindTween();
}

Engine::Task<void> WaitForUpdatesPopup::WaitForClickSingleButtonAsync(Localization::TextKey key) {
    const Engine::Ref<WaitForUpdatesPopup> self(this);
    // Raised before the button appears, so the button's first 0.4 s are covered.
    TurnOnTouchBlockForShortTime();
    if (_buttonSingleText) _buttonSingleText->SetText(GameData::Texts::Get(key));
    SetShown(_buttonSingleGroup, true);
    _buttonClickTcs.emplace();
    // The task is taken out before waiting, because Submit moves the source away and empties the
    // optional before completing it.
    auto click = _buttonClickTcs->Task();
    co_await std::move(click);
    if (!self) co_return;
    _buttonClickTcs.reset();
    SetShown(_buttonSingleGroup, false);
    SetShown(_speechBubble, false);
}

void WaitForUpdatesPopup::Submit(Engine::GameObject* sender) {
    // While an answer is pending, any sender but the continue area counts as the answer. With none
    // pending, every sender falls through to the typewriter.
    if (sender != _continueButton.get() && _buttonClickTcs) {
        // Taken out first: the awaiting talk resumes inside SetResult.
        auto tcs = std::move(*_buttonClickTcs);
        _buttonClickTcs.reset();
        tcs.TrySetResult();
        return;
    }
    // A tap on the continue area completes a typing line; while an answer is pending
    // the line is already shown, so it changes nothing.
    if (_typeWriter) _typeWriter->Proceed();
}

void WaitForUpdatesPopup::TurnOnTouchBlockForShortTime() {
    SetShown(_touchBlock, true);
    // With blocks raised at 0 and 0.3 s, the first timer wakes at 0.4 s holding token 1 against a
    // current 2 and does nothing; the second lifts the block at 0.7 s.
    const int token = ++_touchBlockToken;
    const Engine::Ref<WaitForUpdatesPopup> self(this);
    // The ref and token are parameters, not captures: parameters are copied into the coroutine's
    // frame, while captures would die with this temporary lambda at the first suspension.
    [](Engine::Ref<WaitForUpdatesPopup> popup, int mine) -> Engine::Task<void> {
        co_await Engine::Delay(TouchBlockSeconds);
        // A later block extends the time; only the newest one lifts it.
        if (popup && popup->_touchBlockToken == mine) popup->SetShown(popup->_touchBlock, false);
    }(self, token)
        .Forget();
}

void WaitForUpdatesPopup::HandleOnClickSubscribe() {
    if (!Engine::LinkOpener::Open(CommunityUrl)) Logger.Warning("the community page could not be opened");
}

void WaitForUpdatesPopup::PlayTween() {
    if (!_speaker) return;
    if (_tween) _tween.Kill(false);
    // The previous tween may have been stopped in mid-squash, so the scale is reset before a new
    // loop is built on it.
    _speaker->SetLocalScale({1, 1, 1});
    Engine::Transform* speaker = _speaker.get();
    const Engine::Ref<Engine::Transform> ref(speaker);
    _tween = Engine::Tweens::Sequence();
    _tween.Append(Engine::DOScale(*speaker, Engine::Vector3{1.04f, 0.96f, 1}, 0.18f).SetEase(Engine::Ease::InOutSine));
    _tween.Append(Engine::DOScale(*speaker, Engine::Vector3{1, 1, 1}, 0.18f).SetEase(Engine::Ease::InOutSine));
    // One cycle takes 0.36 s and repeats without end, so it has to be killed when the line is
    // finished or the popup goes.
    _tween.SetLoops(-1).SetTarget(speaker, [ref] { return static_cast<bool>(ref); });
}

// Kills the tween instead of pausing it and resets the scale by hand; the next PlayTween builds a
// new one.
void WaitForUpdatesPopup::PauseAndRewindTween() {
    if (_tween) _tween.Kill(false);
    _tween = {};
    if (_speaker) _speaker->SetLocalScale({1, 1, 1});
}

void WaitForUpdatesPopup::OnDestroy() {
    if (_tween) _tween.Kill(false);
    Framework::SfxPlayer::SafePlay("Sfx_Applause");
}

}  // namespace GameFeature::WaitForUpdates
