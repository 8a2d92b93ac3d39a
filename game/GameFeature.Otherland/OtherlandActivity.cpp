/*
 * Takes the player into the area and back out behind a veil. Both ways lock input, fade the music,
 * wait until the veil has closed, swap the scene content while it is covered, and then lift the
 * veil. The starter also prepares the context that is injected into the activity; the activity
 * itself leaves through Invoke, which starts the exit once. Objects can vanish during the waits,
 * so the coroutines hold Refs and shared pointers across them.
 */
#include "GameFeature.Otherland/OtherlandActivity.h"

#include <utility>

#include "App/BgmPlayerUtils.h"
#include "CoreScene/AddressableUtils.h"
#include "Framework/BackKeyLock.h"
#include "FrameworkScene/ActivityStarter.h"
#include "FrameworkScene/Audio/BgmPlayer.h"
#include "FrameworkScene/BackKeyHandler.h"
#include "FrameworkScene/BackKeyHandlerUtils.h"
#include "FrameworkScene/BackKeyInputManager.h"
#include "FrameworkScene/InputLock.h"
#include "FrameworkScene/SfxPlayer.h"
#include "FrameworkScene/SystemContainer.h"
#include "GameBase/HUDWidgetHideFlag.h"
#include "GameFeature.Otherland/OtherlandTotemZone.h"
#include "GameModels/UserData.h"
#include "GameServices/Transactor.h"
#include "GameServicesScene/MoneyEarnEffect.h"
#include "ScenarioPlayer.Impl/DivineMessage.h"
#include "engine/Animation/Animator.h"
#include "engine/Assets/Addressables.h"
#include "engine/Core/Runtime.h"
#include "engine/DI/DiContainer.h"
#include "engine/Scene/GameObject.h"
#include "engine/Scene/Prefab.h"
#include "engine/Tasks/FrameWaits.h"

namespace GameFeature::Otherland {

namespace {

// The veil's template, loaded once per run.
struct TransitionTemplate {
    std::shared_ptr<Engine::Prefab> Prefab;
};

// Fades the music out, as both ways through the veil begin. (Loaded assets are freed
// by their last holder here, so there is nothing unreferenced to unload.)
void ReleaseAndFadeOutMusic() {
    if (auto* bgm = Framework::BgmPlayer::Inst()) bgm->FadeOutAndStopAll();
}

}  // namespace

// ---- veil ----

Engine::Task<OtherlandTransition*> OtherlandTransition::InstantiateAsync() {
    auto& cache = Engine::Runtime::Current().Get<TransitionTemplate>();
    if (!cache.Prefab) {
        auto load = Core::AddressableUtils::LoadPrefabAsync(Address);
        std::shared_ptr<Engine::Prefab> prefab = co_await load;
        // Two callers may have been loading at the same time; the cache is looked up again after
        // the wait, and the template stored first stays.
        auto& again = Engine::Runtime::Current().Get<TransitionTemplate>();
        if (!again.Prefab) again.Prefab = std::move(prefab);
    }
    auto& held = Engine::Runtime::Current().Get<TransitionTemplate>();
    // A load that gave nothing leaves the cache empty, so this call throws to its awaiter but a
    // later one tries the load again.
    if (!held.Prefab) throw std::runtime_error("OtherlandTransition template missing");
    auto* veil = Engine::Instantiate<OtherlandTransition>(*held.Prefab, nullptr);
    // Closing starts at once, so that the wait below sees "Enter" from the first frame.
    if (veil && veil->_animator) {
        veil->_animator->Play(EnterState);
        // An update of zero time makes the state current at once, without moving the animation on.
        veil->_animator->Update(0);
    }
    co_return veil;
}

Engine::Task<void> OtherlandTransition::WaitUntilVeiledAsync() {
    // The veil can be destroyed between frames, so the Ref is tested before the animator member is
    // read. With no animator the wait ends at once.
    const Engine::Ref<OtherlandTransition> self(this);
    while (self && _animator && _animator->GetCurrentAnimatorStateInfo(0).IsName(EnterState)) co_await Engine::NextFrame();
}

void OtherlandTransition::ExitAndDestroy() {
    if (_animator) _animator->SetTrigger(ExitTrigger);
    const Engine::Ref<Engine::GameObject> go(gameObject());
    // The object is a parameter, not a capture: a coroutine copies its parameters into its own
    // frame, while captures would die with the lambda when this method returns, long before the
    // one-second delay is over.
    auto later = [](Engine::Ref<Engine::GameObject> go) -> Engine::Task<void> {
        co_await Engine::Delay(1);
        if (go) Engine::Destroy(go.get());
    };
    later(go).Forget();
}

// ---- activity ----

void OtherlandActivity::Inject(Engine::InjectContext& context) {
    // Both may be absent from the container, so their users test them for null.
    _system = context.TryResolve<Framework::SystemContainer>();
    _hudWidgetHideFlag = context.TryResolve<GameBase::HUDWidgetHideFlag>();
    // The area's own back-key handler, joined to the input manager while it is shown.
    if (_system && !GetComponent<Framework::BackKeyHandlerBehaviour>())
        gameObject()->AddComponent<Framework::BackKeyHandlerBehaviour>()->_system = _system;
}

void OtherlandActivity::Start() {
    // Without a handler the area still runs, but Update keeps the close button hidden.
    _backKeyHandler = Framework::BackKeyHandlerUtils::GetNearestBackKeyHandler(gameObject());
    if (_backKeyHandler) Framework::BackKeyHandlerUtils::Push(*_backKeyHandler, this, 0);
    else Logger.Warning("뒤로 가기 처리기가 없습니다.");
    Framework::SfxPlayer::SafePlay(AmbientSfx);
}

void OtherlandActivity::Update() {
    if (!_closeButton) return;
    // The button is shown only while the back key would reach this activity: no exit under way, no
    // back-key lock, the handler first in the input manager and this delegate first in the
    // handler.
    bool show = _backKeyHandler && _system && _system->BackKeyInputManager && !_exit;
    if (show && _system->BackKeyLock && _system->BackKeyLock->IsLocked()) show = false;
    if (show && _system->BackKeyInputManager->IndexOf(_backKeyHandler) != 0) show = false;
    // The key is made from the IBackKeyDelegate base pointer, which can differ from this under
    // multiple inheritance. OnDestroy must erase with a key formed the same way.
    if (show && _backKeyHandler->IndexOf(static_cast<Framework::BackKeyKey>(static_cast<Framework::IBackKeyDelegate*>(this))) != 0)
        show = false;
    if (_closeButton->activeSelf() != show) _closeButton->SetActive(show);
}

bool OtherlandActivity::Invoke() {
    // The flag is never cleared, so repeated presses or clicks still return true but start no
    // second exit.
    if (!_exit) {
        _exit = true;
        ExitAsync().Forget();
    }
    return true;
}

Engine::Task<void> OtherlandActivity::ExitAsync() {
    // This coroutine outlives the activity, which it destroys halfway through. The services are
    // copied to locals here so that nothing after the waits reads a member.
    const Engine::Ref<OtherlandActivity> self(this);
    std::shared_ptr<Framework::SystemContainer> system = _system;
    std::shared_ptr<GameBase::HUDWidgetHideFlag> hud = _hudWidgetHideFlag;
    Framework::InputLock::LockScope input;
    if (system && system->InputLock) input = system->InputLock->Lock();
    if (hud) hud->SetAll();
    // The HUD comes back on every path out.
    struct HudBack {
        std::shared_ptr<GameBase::HUDWidgetHideFlag> Flag;
        ~HudBack() {
            if (Flag) Flag->UnsetAll();
        }
    } hudBack{hud};
    ReleaseAndFadeOutMusic();

    auto veilLoad = OtherlandTransition::InstantiateAsync();
    OtherlandTransition* veil = co_await veilLoad;
    const Engine::Ref<OtherlandTransition> veilRef(veil);
    co_await veil->WaitUntilVeiledAsync();

    // Destroyed only now that the veil is closed, so the area does not vanish in view.
    if (self) Engine::Destroy(self->gameObject());
    if (veilRef) veilRef->ExitAndDestroy();
    auto music = []() -> Engine::Task<void> {
        co_await Engine::Delay(0.2);
        App::BgmPlayerUtils::PlayTowerScene();
    };
    // The tower music starts on its own after 0.2 s, while the wait below keeps input locked and
    // the HUD hidden for 0.3 s; both are released when this coroutine ends.
    music().Forget();
    co_await Engine::Delay(0.3);
}

void OtherlandActivity::OnDestroy() {
    if (_backKeyHandler) _backKeyHandler->Erase(static_cast<Framework::BackKeyKey>(static_cast<Framework::IBackKeyDelegate*>(this)));
    _backKeyHandler = nullptr;
}

// ---- starter ----

OtherlandActivityStarter::OtherlandActivityStarter(Engine::InjectContext& context)
    : _activityStarter(context.Resolve<Framework::ActivityStarter>()),
      _container(context.Container().weak_from_this()),
      _inputLock(context.Resolve<Framework::InputLock>()),
      _userData(context.Resolve<GameModels::UserData>()) {}

// Returns without waiting for the entry to finish.
void OtherlandActivityStarter::StartAsync() { EnterAsync().Forget(); }

Engine::Task<void> OtherlandActivityStarter::PrepareTotemZoneContextAsync() {
    // The context and its services are set up once and reused on later entries. If the container
    // has already gone, the services stay null.
    if (!_totemZoneContext) {
        auto context = std::make_shared<OtherlandTotemZoneContext>();
        if (auto container = _container.lock()) {
            context->EarnEffect = container->TryResolve<GameServices::MoneyEarnEffect>();
            context->Transactor = container->TryResolve<GameServices::Transactor>();
            context->DivineMessagePlayer = container->TryResolve<ScenarioPlayer::DivineMessagePlayer>();
        }
        _totemZoneContext = std::move(context);
    }
    // The model is rebuilt on every entry, so it reflects the user data of that moment.
    _totemZoneContext->Model = OtherlandUtils::CreateTotemZoneModel(*_userData);
    co_return;
}

Engine::Task<void> OtherlandActivityStarter::EnterAsync() {
    // Held until the coroutine ends, by a normal return or by an exception, so input stays locked
    // through the loads and the veil.
    Framework::InputLock::LockScope input = _inputLock->Lock();
    ReleaseAndFadeOutMusic();
    // Both begin at once; the veil is awaited after the context.
    Engine::Task<OtherlandTransition*> veilLoad = OtherlandTransition::InstantiateAsync();
    Engine::Task<std::shared_ptr<Engine::Prefab>> templateLoad = Framework::ActivityStarter::LoadAsync(OtherlandActivity::Address);
    co_await PrepareTotemZoneContextAsync();
    OtherlandTransition* veil = co_await veilLoad;
    const Engine::Ref<OtherlandTransition> veilRef(veil);
    co_await veil->WaitUntilVeiledAsync();
    // The template may have finished loading long before, but the activity is started only behind
    // the closed veil; the context goes along as an injection argument.
    auto start = _activityStarter->StartAsync(std::move(templateLoad), Engine::InjectArgs::Of(_totemZoneContext));
    co_await start;
    App::BgmPlayerUtils::PlayOtherland();
    if (veilRef) veilRef->ExitAndDestroy();
}

}  // namespace GameFeature::Otherland
