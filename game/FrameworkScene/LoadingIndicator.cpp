/*
 * Turns counted holds into one input lock and one overlay. LoadingIndicator acts only when its
 * semaphore reports a change, then takes or returns the input lock and reaches the provider
 * through a handle carrying a token. The provider starts the prefab load in Prewarm, creates the
 * object in the first Show that finds the load done, and reuses it afterwards. Install has to run
 * before the overlay can appear, because a handle starts with token 0 while the provider's starts
 * at 1.
 */
#include "FrameworkScene/LoadingIndicator.h"

#include "FrameworkScene/InputLock.h"
#include "engine/Assets/Addressables.h"
#include "engine/Core/Runtime.h"
#include "engine/DI/DiContainer.h"
#include "engine/Scene/GameObject.h"
#include "engine/Scene/SceneManager.h"
#include "engine/Tween/Tweens.h"
#include "engine/UI/Canvas.h"
#include "engine/UI/Tweens/UITweens.h"

namespace Framework {

// --- scope --------------------------------------------------------------------------

LoadingIndicatorScope& LoadingIndicatorScope::operator=(LoadingIndicatorScope&& other) noexcept {
    if (this != &other) {
        Dispose();
        _indicator = std::exchange(other._indicator, nullptr);
        // Only the pointer marks a live hold, so the number left behind in the other scope has no
        // effect.
        _installation = other._installation;
    }
    return *this;
}

void LoadingIndicatorScope::Dispose() {
    LoadingIndicator* indicator = std::exchange(_indicator, nullptr);
    // A hold taken in installation 1 and disposed in installation 2 skips Unset, which would
    // otherwise take away a hold of the new semaphore.
    if (indicator && indicator->_installation == _installation) indicator->Unset();
}

// --- indicator ----------------------------------------------------------------------

void LoadingIndicator::InstallBindings(Engine::DiContainer& container) {
    container.BindInstance(shared_from_this());
    Install();
}

void LoadingIndicator::Install() {
    // Holds of the previous installation give back what they took, once.
    if (_semaphore.Count() > 0 && _inputLock) _inputLock->Unset();
    _semaphore = Core::Semaphore();
    ++_installation;
    LoadingIndicatorProvider::Prewarm();
    _indicatorHandle = LoadingIndicatorHandle{LoadingIndicatorProvider::InvalidateHandle()};
}

bool LoadingIndicator::Set() {
    // With two nested holds, only the first Set and the last Unset get past this check.
    if (!_semaphore.Set()) return false;
    if (_inputLock) _inputLock->Set();
    _indicatorHandle.Show();
    return true;
}

bool LoadingIndicator::Unset() {
    if (!_semaphore.Unset()) return false;
    _indicatorHandle.Hide();
    if (_inputLock) _inputLock->Unset();
    return true;
}

LoadingIndicatorScope LoadingIndicator::Scope() {
    Set();
    return LoadingIndicatorScope(this, _installation);
}

void LoadingIndicatorHandle::Show() const { LoadingIndicatorProvider::Show(_token); }
void LoadingIndicatorHandle::Hide() const { LoadingIndicatorProvider::Hide(_token); }

// --- provider -----------------------------------------------------------------------

namespace {
// The overlay of the current runtime.
struct ProviderState {
    Engine::AsyncOperationHandle<Engine::Prefab> resourceRequest;
    Engine::Ref<Engine::GameObject> inst;
    Engine::Ref<Engine::CanvasGroup> canvasGroup;
    Engine::Tweener<float> fadeInTween;
    // Show and Hide act only for a caller with this number.
    std::int32_t token = 1;
};
ProviderState& P() { return Engine::Runtime::Current().Get<ProviderState>(); }
}  // namespace

void LoadingIndicatorProvider::Prewarm() {
    ProviderState& s = P();
    // The overlay outlives a reinstall, so an existing one needs no second load.
    if (s.inst) return;
    s.resourceRequest = Engine::Addressables::LoadAssetAsync<Engine::Prefab>("LoadingIndicator");
    s.inst.reset();
    s.canvasGroup.reset();
    s.fadeInTween = {};
}

std::int32_t LoadingIndicatorProvider::InvalidateHandle() {
    ProviderState& s = P();
    // Runs while the old token still matches; after the increment this Hide would be ignored and
    // the overlay would stay up.
    Hide(s.token);
    return ++s.token;
}

void LoadingIndicatorProvider::Show(std::int32_t token) {
    ProviderState& s = P();
    if (token != s.token) return;
    if (Engine::GameObject* inst = s.inst.get()) {
        inst->SetActive(true);
        s.fadeInTween.Restart(true);
        return;
    }
    // Nothing waits for the load here: a hold taken too early goes without the overlay, and a
    // later Show tries again.
    if (!s.resourceRequest.IsDone()) return;
    std::shared_ptr<Engine::Prefab> prefab = s.resourceRequest.Result();
    if (!prefab) return;  // a failed load shows nothing; input stays blocked all the same
    Engine::GameObject* inst = Engine::Instantiate(*prefab);
    Engine::DontDestroyOnLoad(inst);
    s.resourceRequest = {};
    s.inst = inst;
    Engine::CanvasGroup* group = inst->GetComponent<Engine::CanvasGroup>();
    s.canvasGroup = group;
    if (!group) return;
    group->SetAlpha(0);
    s.fadeInTween = Engine::DOFade(*group, 1, 0.3f);
    // The fade starts 0.3 s after Show and ends at 0.6 s, so a shorter wait than 0.3 s shows
    // nothing. The tween is kept after it finishes because later calls restart it.
    s.fadeInTween.SetDelay(0.3f).SetAutoKill(false).SetUpdate(true);
}

void LoadingIndicatorProvider::Hide(std::int32_t token) {
    // A hold given back while the runtime goes (teardown) finds no overlay to hide.
    ProviderState* state = Engine::Runtime::FindCurrent<ProviderState>();
    if (!state) return;
    ProviderState& s = *state;
    if (token != s.token) return;
    if (Engine::GameObject* inst = s.inst.get()) {
        inst->SetActive(false);
        // Back to transparent, so that the next Show does not flash the old alpha during its
        // delay.
        if (auto* group = s.canvasGroup.get()) group->SetAlpha(0);
        s.fadeInTween.Pause();
    }
}

bool LoadingIndicatorProvider::IsReady() {
    ProviderState& s = P();
    // Show drops the request once the object exists, so the object itself has to count as ready
    // too.
    return s.inst || s.resourceRequest.IsDone();
}

Engine::GameObject* LoadingIndicatorProvider::GetInstance() { return P().inst.get(); }

float LoadingIndicatorProvider::Alpha() {
    ProviderState& s = P();
    auto* group = s.canvasGroup.get();
    return s.inst && s.inst->activeSelf() && group ? group->alpha() : 0.0f;
}

}  // namespace Framework
