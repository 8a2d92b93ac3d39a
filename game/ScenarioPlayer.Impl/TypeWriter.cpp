#include "ScenarioPlayer.Impl/TypeWriter.h"

#include "FrameworkScene/SfxPlayer.h"
#include "engine/Core/Random.h"
#include "engine/Scene/GameObject.h"
#include "engine/Scene/Ref.h"
#include "engine/Tasks/FrameWaits.h"

namespace ScenarioPlayer {

void TypeWriter::Awake() {
    if (_textTyper) _textTyper->EventListener = this;
    SetShown(_continueButton, false);
}

void TypeWriter::SetShown(Engine::GameObject* go, bool shown) {
    if (go && !go->IsDestroyed()) go->SetActive(shown);
}

void TypeWriter::OnPrintCharacter() {
    if (_sfxTyping.empty()) return;
    const int i = Engine::Random::Range(0, static_cast<int>(_sfxTyping.size()));
    Framework::SfxPlayer::SafePlay(_sfxTyping[static_cast<std::size_t>(i)]);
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
        co_await Engine::Delay(0.06, Engine::DelayType::Scaled, token);
        if (!self || step != _token) {
            endStep();
            co_return;
        }
        SetShown(_completeArrow, true);
        Engine::TaskCompletionSource<void> finish;
        _finishTCS = finish;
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
        auto finish = *_finishTCS;
        finish.TrySetResult();
    }
}

void TypeWriter::Cleanup() {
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
