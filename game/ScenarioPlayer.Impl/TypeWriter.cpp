/*
 * Runs a line of dialog as one step: it shows the continue button, lets the TextTyper type, pauses
 * briefly, then waits on a completion source that Proceed fulfils. The typer calls back for each
 * drawn grapheme, which plays a sound. A step counter, raised by a new step, a cleanup,
 * destruction and a step's own end, keeps an outdated step from hiding what a newer one shows.
 */
#include "ScenarioPlayer.Impl/TypeWriter.h"

#include "Core/DebugLogger.h"
#include "CoreScene/AddressableUtils.h"
#include "FrameworkScene/Audio/SoundAssets.h"
#include "FrameworkScene/SfxPlayer.h"
#include "engine/Core/Random.h"
#include "engine/Scene/GameObject.h"
#include "engine/Scene/Ref.h"
#include "engine/Tasks/FrameWaits.h"

namespace ScenarioPlayer {

void TypeWriter::Awake() {
    // Both fields must be wired before this runs; otherwise typing stays silent and the button
    // stays in view until a step ends.
    if (_textTyper) _textTyper->EventListener = this;
    SetShown(_continueButton, false);
}

void TypeWriter::SetShown(Engine::GameObject* go, bool shown) {
    if (go && !go->IsDestroyed()) go->SetActive(shown);
}

namespace {

const Core::DebugLogger g_logger("TypeWriter");

Engine::Task<void> LoadTypingGroup(Engine::Ref<TypeWriter> self, std::string address,
                                   std::shared_ptr<Framework::SfxDefGroup>* slot) {
    try {
        Framework::SoundAssets::Register();
        auto group = co_await Core::AddressableUtils::LoadAssetAsync<Framework::SfxDefGroup>(address);
        // The slot points into the component, so it may be written only while self is alive.
        if (self) *slot = std::move(group);
    } catch (const std::exception& e) {
        g_logger.Error("효과음을 불러올 수 없습니다: " + address);
        g_logger.Exception(e);
    }
}

}  // namespace

void TypeWriter::OnPrintCharacter() {
    if (_sfxTyping.empty()) return;
    if (!_typingGroup) {
        if (!_typingGroupRequested) {
            // Set before the load and never cleared, so the load starts once; if it fails, typing
            // stays silent.
            _typingGroupRequested = true;
            LoadTypingGroup(Engine::Ref<TypeWriter>(this), _sfxTyping, &_typingGroup).Forget();
        }
        return;
    }
    if (auto def = _typingGroup->Random()) Framework::SfxPlayer::Inst().Play(def);
}

Engine::Task<void> TypeWriter::TypeTextAsync(std::string text, bool autoFinish, Engine::CancellationToken token) {
    Engine::Ref<TypeWriter> self(this);
    const int step = ++_token;
    SetShown(_continueButton, true);
    SetShown(_completeArrow, false);
    // The end of the step, on every path: a stale step leaves the newer one alone.
    auto endStep = [this, self, step] {
        if (self && step == _token) {
            ++_token;
            SetShown(_continueButton, false);
        }
    };
    try {
        if (_textTyper) co_await _textTyper->TypeTextAsync(std::move(text), 0, token);
        if (!self || step != _token || autoFinish) {
            endStep();
            co_return;
        }
        // A tap in this gap finds neither typing nor a wait and is dropped, so a hasty second tap
        // does not skip the line.
        co_await Engine::Delay(0.06, Engine::DelayType::Scaled, token);
        if (!self || step != _token) {
            endStep();
            co_return;
        }
        SetShown(_completeArrow, true);
        Engine::TaskCompletionSource<void> finish;
        _finishTCS = finish;
        // Cancelling the token makes the wait below throw.
        auto registration = token.Register([finish]() mutable { finish.TrySetCanceled(); });
        try {
            co_await finish.Task();
        } catch (...) {
            if (self && step == _token) {
                _finishTCS.reset();
                SetShown(_completeArrow, false);
            }
            throw;
        }
        if (self && step == _token) {
            _finishTCS.reset();
            SetShown(_completeArrow, false);
        }
    } catch (...) {
        endStep();
        throw;
    }
    endStep();
}

void TypeWriter::Proceed() {
    if (_textTyper && _textTyper->IsTyping()) {
        _textTyper->Skip();
        return;
    }
    if (_finishTCS) {
        // A copy, because completing it may resume the step at once, and the step resets
        // _finishTCS.
        auto finish = *_finishTCS;
        finish.TrySetResult();
    }
}

void TypeWriter::Cleanup() {
    // Raised before the cancel, so the woken step leaves the button and the arrow alone; they are
    // hidden below instead.
    ++_token;
    if (_finishTCS) {
        auto finish = *_finishTCS;
        _finishTCS.reset();
        finish.TrySetCanceled();
    }
    if (_textTyper) _textTyper->Cleanup();
    SetShown(_continueButton, false);
    SetShown(_completeArrow, false);
}

void TypeWriter::OnDestroy() {
    ++_token;
    if (_finishTCS) {
        auto finish = *_finishTCS;
        _finishTCS.reset();
        finish.TrySetCanceled();
    }
}

}  // namespace ScenarioPlayer
