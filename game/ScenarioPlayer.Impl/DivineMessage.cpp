/*
 * Plays a typed message on a view made from a loaded template. PlayAsync holds the input lock
 * while it loads the template and fades the view in, then releases it, registers the view for the
 * back key and waits for the typing. After that it unregisters the view and lets Exit fade it out.
 * Exit returns at once, so PlayAsync can finish before the view has disappeared.
 */
#include "ScenarioPlayer.Impl/DivineMessage.h"

#include "Core/Exceptions.h"
#include "CoreScene/AddressableUtils.h"
#include "CoreScene/GlobalStage.h"
#include "FrameworkScene/BackKeyInputManager.h"
#include "FrameworkScene/InputLock.h"
#include "ScenarioPlayer.Impl/ScenarioSeams.h"
#include "ScenarioPlayer.Impl/TypeWriter.h"
#include "engine/Scene/GameObject.h"
#include "engine/Scene/Ref.h"
#include "engine/Tasks/FrameWaits.h"
#include "engine/UI/Canvas.h"
#include "engine/UI/Tweens/UITweens.h"

namespace ScenarioPlayer {

void DivineMessageView::Enter() {
    if (_typeWriter) _typeWriter->Cleanup();
    if (_canvasGroup) {
        // Stops a fade-out left over from Exit, which would work against the new fade-in.
        Engine::Tweens::Kill(_canvasGroup);
        _canvasGroup->SetAlpha(0);
        Engine::DOFade(*_canvasGroup, 1, 0.3f);
    }
    // Activated after the alpha is set to 0, so the view does not flash at full strength.
    gameObject()->SetActive(true);
}

Engine::Task<void> DivineMessageView::PlayLineAsync(std::string line) {
    if (!_typeWriter) co_return;
    Engine::Ref<TypeWriter> writer(_typeWriter);
    co_await writer->TypeTextAsync(std::move(line), false);
}

Engine::Task<void> DivineMessageView::PlayLinesAsync(std::vector<std::string> lines) {
    Engine::Ref<DivineMessageView> self(this);
    for (auto& line : lines) {
        if (!self) co_return;
        co_await PlayLineAsync(std::move(line));
        co_await Engine::NextFrame();
    }
}

void DivineMessageView::Exit() {
    // The closure can run 0.3 s later, when the fade ends, so it holds a Ref and a copy of the
    // flag and does not use this.
    Engine::Ref<Engine::GameObject> go(gameObject());
    const bool destroy = _destroyOnExit;
    auto finish = [go, destroy] {
        if (!go) return;
        go->SetActive(false);
        if (destroy) Engine::Destroy(go.get());
    };
    if (!_canvasGroup) {
        finish();
        return;
    }
    Engine::Tweens::Kill(_canvasGroup);
    Engine::DOFade(*_canvasGroup, 0, 0.3f).OnComplete(finish);
}

bool DivineMessageView::Invoke() {
    if (_typeWriter) _typeWriter->Proceed();
    return true;
}

DivineMessagePlayer::DivineMessagePlayer(std::shared_ptr<Framework::InputLock> inputLock,
                                         std::shared_ptr<Framework::BackKeyInputManager> backKeyInputManager,
                                         std::shared_ptr<IScenarioMusicPlayer> music)
    : _inputLock(std::move(inputLock)), _backKeyInputManager(std::move(backKeyInputManager)), _music(std::move(music)) {
    // The silent player stands in for a missing one, so PlayAsync needs no null check.
    if (!_music) _music = std::make_shared<SilentScenarioMusicPlayer>();
}

Engine::Task<void> DivineMessagePlayer::PlayAsync(std::string line, bool ducking) {
    // The shared pointers are copied because this player may be destroyed while the coroutine is
    // suspended.
    auto inputLock = _inputLock;
    auto backKeys = _backKeyInputManager;
    auto music = _music;
    // Held as a scope: a template that fails to load gives the lock back.
    std::optional<Framework::InputLock::LockScope> lock(inputLock->Lock());
    std::shared_ptr<Engine::Prefab> prefab = co_await Core::AddressableUtils::LoadPrefabAsync(Address);
    if (!prefab) throw Core::InvalidOperationException("The divine message has no template.");
    auto* view = Core::GlobalStage::InstantiateThroughStageInactive<DivineMessageView>(*prefab, nullptr);
    if (!view) throw Core::InvalidOperationException("The divine message template has no view.");
    Engine::Ref<DivineMessageView> viewRef(view);
    if (ducking) music->ImposeDucking(0.5f, 1.0f);
    view->Enter();
    // Lasts as long as the fade in Enter, so input stays locked until the view is fully visible.
    co_await Engine::Delay(0.3);
    lock.reset();
    if (!viewRef) co_return;
    backKeys->Add(view, BackKeyPriority);
    try {
        co_await view->PlayLineAsync(std::move(line));
    } catch (...) {
        // The view leaves the back key list on failure too; a view that is already destroyed is
        // skipped.
        if (viewRef) backKeys->TryRemove(viewRef.get());
        if (ducking) music->LiftDucking(1.0f);
        throw;
    }
    if (viewRef) {
        backKeys->TryRemove(viewRef.get());
        viewRef->Exit();
    }
    if (ducking) music->LiftDucking(1.0f);
}

}  // namespace ScenarioPlayer
