#include "GameFeature.PencilStore/PencilStoreUnlockFlow.h"

#include <utility>

#include "Ads/AdRegistry.h"
#include "Ads/AdsUtils.h"
#include "Ads/WaterfallAdProvider.h"
#include "Core/Exceptions.h"
#include "CoreScene/CameraRegistry.h"
#include "CoreScene/LayerIndex.h"
#include "FrameworkScene/FA.h"
#include "FrameworkScene/InputLock.h"
#include "FrameworkScene/PopupOpener.h"
#include "FrameworkScene/SfxPlayer.h"
#include "FrameworkScene/SystemContainer.h"
#include "FrameworkScene/TapHandler.h"
#include "GameBase/CatType.h"
#include "GameBase/GameFlagContainer.h"
#include "GameBase/HUDWidgetHideFlag.h"
#include "GameFeature.PencilStore/PencilStore.h"
#include "GameModels/FlagList.h"
#include "GameModels/PencilState.h"
#include "GameModels/UserData.h"
#include "GameServices/GameEventBus.h"
#include "GameUtils/LongtakeFlag.h"
#include "ScenarioPlayer/CommandControl.h"
#include "ScenarioPlayer/IScenarioPlayer.h"
#include "ScenarioPlayer/ScenarioCommand.h"
#include "ScenarioPlayer/ScenarioLoader.h"
#include "WorldObjects/TowerWorldObjects.h"
#include "engine/Animation/Animator.h"
#include "engine/Assets/Addressables.h"
#include "engine/Render/Camera.h"
#include "engine/Scene/GameObject.h"
#include "engine/Scene/Prefab.h"
#include "engine/Tasks/FrameWaits.h"
#include "engine/Tasks/OperationCanceledException.h"
#include "engine/Tasks/TaskCompletionSource.h"
#include "engine/Tasks/Tasks.h"
#include "engine/Tween/TransformTweens.h"

namespace GameFeature::PencilStoreUnlockFlow {

namespace {

constexpr float FirstFloorY = 4.48f;

Engine::Animator* EntranceAnimator(Engine::GameObject* entranceForUnlock) {
    if (!entranceForUnlock) return nullptr;
    auto* child = entranceForUnlock->transform()->Find("@Entrance");
    return child ? child->gameObject()->GetComponent<Engine::Animator>() : nullptr;
}

// Holds the HUD's bottom and left edges hidden while it lives.
class HudEdgesHidden {
public:
    explicit HudEdgesHidden(std::shared_ptr<GameBase::HUDWidgetHideFlag> flag) : _flag(std::move(flag)) {
        if (_flag) _flag->SetBottom(), _flag->SetLeft();
    }
    HudEdgesHidden(const HudEdgesHidden&) = delete;
    HudEdgesHidden& operator=(const HudEdgesHidden&) = delete;
    ~HudEdgesHidden() {
        if (_flag) _flag->UnsetBottom(), _flag->UnsetLeft();
    }

private:
    std::shared_ptr<GameBase::HUDWidgetHideFlag> _flag;
};

// Unregisters the flow from the story player when it goes.
class CommandPlayerRegistration {
public:
    CommandPlayerRegistration(std::shared_ptr<ScenarioPlayer::IScenarioPlayer> player,
                              std::shared_ptr<ScenarioPlayer::IScenarioCommandPlayer> commands)
        : _player(std::move(player)), _commands(std::move(commands)) {
        if (_player) _player->RegisterCustomCommandPlayer(_commands);
    }
    CommandPlayerRegistration(const CommandPlayerRegistration&) = delete;
    CommandPlayerRegistration& operator=(const CommandPlayerRegistration&) = delete;
    ~CommandPlayerRegistration() {
        if (_player) _player->UnregisterCustomCommandPlayer(_commands);
    }

private:
    std::shared_ptr<ScenarioPlayer::IScenarioPlayer> _player;
    std::shared_ptr<ScenarioPlayer::IScenarioCommandPlayer> _commands;
};

Engine::Task<void> MoveCameraY(float y, float duration) {
    Engine::Camera* camera = Core::CameraRegistry::World();
    if (!camera) co_return;
    Engine::DOMoveY(*camera->transform(), y, duration);
    co_return;
}

}  // namespace

struct PencilStoreUnlockFlow::Services {
    std::shared_ptr<Framework::InputLock> InputLock;
    std::shared_ptr<GameUtils::ILongtakeFlag> LongtakeFlag;
    std::shared_ptr<GameBase::HUDWidgetHideFlag> HudWidgetHideFlag;
    std::shared_ptr<Framework::PopupOpener> PopupOpener;
    std::shared_ptr<ScenarioPlayer::IScenarioPlayer> ScenarioPlayer;
};

PencilStoreUnlockFlow::PencilStoreUnlockFlow(Engine::InjectContext& context) : _s(std::make_shared<Services>()) {
    if (auto system = context.TryResolve<Framework::SystemContainer>()) {
        _s->InputLock = system->InputLock;
        _s->PopupOpener = system->PopupOpener;
    }
    if (!_s->PopupOpener) _s->PopupOpener = context.TryResolve<Framework::PopupOpener>();
    _s->LongtakeFlag = context.TryResolve<GameUtils::ILongtakeFlag>();
    if (auto flags = context.TryResolve<GameBase::GameFlagContainer>()) _s->HudWidgetHideFlag = flags->HUDWidgetHideFlag;
    _s->ScenarioPlayer = context.TryResolve<ScenarioPlayer::IScenarioPlayer>();
}

bool PencilStoreUnlockFlow::CanPlayCommand(const ScenarioPlayer::ScenarioCommand& command) {
    return dynamic_cast<const ScenarioPlayer::CustomScenarioCommand*>(&command) != nullptr;
}

Engine::Task<ScenarioPlayer::CommandControl> PencilStoreUnlockFlow::PlayCommandAsync(ScenarioPlayer::ScenarioCommandPtr command,
                                                                                     Engine::DiContainer&, Engine::CancellationToken) {
    using namespace ScenarioPlayer;
    const auto* custom = dynamic_cast<const CustomScenarioCommand*>(command.get());
    if (!custom) throw Core::ArgumentException("Not a custom command: " + command->ToString(), "command");
    const std::string& name = custom->StringArg1;
    ScenarioCommandList next;
    if (name == "SETUP") {
        next.push_back(std::make_shared<BgmPlayCatThemeScenarioCommand>(GameBase::CatType::Scientist));
        Engine::Vector2 target{0, 0.4f};
        if (auto* entrance = _entranceForUnlock.get()) {
            const Engine::Vector3 p = entrance->transform()->TransformPoint({0, 0.4f, 0});
            target = {p.x, p.y};
        }
        Engine::Camera* camera = Core::CameraRegistry::World();
        const float aspect = camera && camera->aspect() > 0 ? camera->aspect() : 9.0f / 16.0f;
        next.push_back(std::make_shared<CameraAcquireForFocusScenarioCommand>(FocusKey, 0.7f, target, 3.375f / aspect, Engine::Ease::OutQuad));
        next.push_back(std::make_shared<DelayScenarioCommand>(0.1f));
        next.push_back(std::make_shared<DialogShowScenarioCommand>("DialogZoom", std::nullopt, DialogTitleRibbonContent::FirstFloor()));
        next.push_back(std::make_shared<DelayScenarioCommand>(0.3f));
    } else if (name == "TEARDOWN") {
        next.push_back(DialogHideScenarioCommand::Instance());
        next.push_back(std::make_shared<CameraReleaseScenarioCommand>(FocusKey));
        next.push_back(BgmPlayTowerScenarioCommand::Instance());
    } else if (name == "MOUSY_SHOW") {
        if (auto* animator = EntranceAnimator(_entranceForUnlock.get())) animator->SetTrigger("Trigger_Hide");
        if (!_dialogCharMousyLoadHandle) _dialogCharMousyLoadHandle = Engine::Addressables::LoadAssetAsync<Engine::Prefab>(MousyAddress);
        next.push_back(std::make_shared<DelayScenarioCommand>(0.8f));
        next.push_back(std::make_shared<DialogCharEnterCommand>(MousyAddress, "Char_Center", Engine::Vector2{0, 0}, *_dialogCharMousyLoadHandle));
        next.push_back(std::make_shared<DelayScenarioCommand>(1.0f));
    } else if (name == "MOUSY_HIDE") {
        Engine::Ref<Engine::GameObject> entrance = _entranceForUnlock;
        [](Engine::Ref<Engine::GameObject> target) -> Engine::Task<void> {
            co_await Engine::Delay(0.6);
            if (auto* animator = EntranceAnimator(target.get())) animator->SetTrigger("Trigger_Idle");
        }(entrance).Forget();
        next.push_back(std::make_shared<DialogCharExitCommand>(MousyAddress));
        next.push_back(std::make_shared<DelayScenarioCommand>(0.4f));
    } else {
        throw Core::ArgumentOutOfRangeException("command", name);
    }
    co_return CommandControl::CreateForceExecuteNext(std::move(next));
}

Engine::Task<void> PencilStoreUnlockFlow::RunAsync(Engine::GameObject* entrance, Engine::AsyncOperationHandle<Engine::Prefab> entranceForUnlock) {
    auto self = shared_from_this();
    auto s = _s;
    Engine::Ref<Engine::GameObject> realEntrance(entrance);
    Framework::FA::Log("PencilStoreUnlockFlow_Start");

    Engine::Camera* camera = Core::CameraRegistry::World();
    const float orthoSize = camera ? camera->orthographicSize() : 9.6f;
    const Engine::Vector3 entrancePosition = entrance ? entrance->transform()->position() : Engine::Vector3{};
    if (entrance) entrance->SetActive(false);
    _dialogCharMousyLoadHandle = Engine::Addressables::LoadAssetAsync<Engine::Prefab>(MousyAddress);
    std::optional<GameUtils::LongtakeLock> longtake;
    if (s->LongtakeFlag) longtake.emplace(GameUtils::LongtakeLock::Create(*s->LongtakeFlag));

    co_await Engine::NextFrame();
    MoveCameraY(entrancePosition.y + 6, 0.6f).Forget();
    []() -> Engine::Task<void> {
        co_await Engine::Delay(0.7);
        Framework::SfxPlayer::SafePlay("Sfx_Mystery");
    }().Forget();

    // The unlock-time entrance with its bubble in the world effects.
    std::shared_ptr<Engine::Prefab> prefab = entranceForUnlock.IsValid() ? entranceForUnlock.WaitForCompletion() : nullptr;
    Engine::TaskCompletionSource<bool> bubbleTapped;
    Engine::Ref<Engine::GameObject> bubble;
    if (prefab) {
        auto* made = Engine::Instantiate(*prefab);
        made->transform()->SetPosition(entrancePosition);
        _entranceForUnlock = Engine::Ref<Engine::GameObject>(made);
        if (auto* b = made->transform()->Find("@PencilStoreEntranceBubble")) {
            bubble = Engine::Ref<Engine::GameObject>(b->gameObject());
            if (auto* tap = b->gameObject()->GetComponentInChildren<Framework::TapHandler>(true)) {
                WorldObjects::TowerLobby* lobby = entrance ? entrance->GetComponentInParent<WorldObjects::TowerLobby>(true) : nullptr;
                Engine::Ref<WorldObjects::TowerLobby> lobbyRef(lobby);
                tap->OnTap.AddListener([bubble, bubbleTapped, lobbyRef](Engine::GameObject*) mutable {
                    if (bubble) Engine::Destroy(bubble.get());
                    if (lobbyRef && lobbyRef->BushLeftFx) lobbyRef->BushLeftFx->Play();
                    bubbleTapped.TrySetResult(true);
                });
            }
            b->gameObject()->SetActive(false);
        }
    }
    co_await Engine::Delay(0.8);
    if (bubble) {
        bubble->SetActive(true);
        co_await bubbleTapped.Task();
    }

    {
        CommandPlayerRegistration registration(s->ScenarioPlayer, self);
        if (s->ScenarioPlayer) {
            // A skipped story ends the story, not the flow.
            try {
                auto story = s->ScenarioPlayer->PlayAsync(ScenarioPlayer::ScenarioLoader::Load(StoryName));
                co_await story;
            } catch (const Engine::OperationCanceledException&) {
                Logger.Info("소개 이야기를 건너뛰었습니다");
            }
        }
    }

    std::optional<Framework::InputLock::LockScope> inputLock;
    if (s->InputLock) inputLock.emplace(s->InputLock->Lock());
    if (camera && Core::CameraRegistry::World() == camera) {
        Engine::DOMoveY(*camera->transform(), FirstFloorY, 0.6f);
        camera->SetOrthographicSize(orthoSize);
    }
    co_await Engine::Delay(0.6);
    std::optional<HudEdgesHidden> hudHidden;
    hudHidden.emplace(s->HudWidgetHideFlag);
    longtake.reset();
    co_await Engine::Delay(0.15);
    inputLock.reset();

    if (s->PopupOpener) {
        auto opening = s->PopupOpener->OpenAsync(PencilStore::PencilStorePopupProvider::Address,
                                                 Engine::InjectArgs::Of(PencilStore::ProductPageType::DailyAds));
        co_await opening;
    }
    hudHidden.reset();
    if (realEntrance) realEntrance->SetActive(true);
    if (self->_entranceForUnlock) Engine::Destroy(self->_entranceForUnlock.get());
    Framework::FA::Log("PencilStoreUnlockFlow_Complete");
}

// --- the observer ---

std::shared_ptr<PencilStoreUnlockObserver> PencilStoreUnlockObserver::ObserveUnlockEvent(Engine::DiContainer& container,
                                                                                       std::shared_ptr<GameModels::UserData> userData,
                                                                                       Engine::GameObject* entranceView) {
    auto observer = std::make_shared<PencilStoreUnlockObserver>();
    observer->_container = container.weak_from_this();
    observer->_userData = std::move(userData);
    observer->_entranceView = Engine::Ref<Engine::GameObject>(entranceView);
    if (Engine::Addressables::IsRegistered(EntranceForUnlockAddress))
        observer->_handle = Engine::Addressables::LoadAssetAsync<Engine::Prefab>(EntranceForUnlockAddress);
    auto bus = container.TryResolve<GameServices::GameEventBus>();
    if (!bus) return observer;
    // The bus holds the observer, after whatever listened before. Unsubscribing switches
    // the observer off instead of replacing the delegate, which may be running then.
    auto previous = bus->OnNotEnoughPencilPopupClosed;
    auto listening = std::make_shared<bool>(true);
    bus->OnNotEnoughPencilPopupClosed = [observer, previous, listening](bool took) {
        if (previous) previous(took);
        if (*listening) observer->CheckAndRun(took);
    };
    observer->_beforeRun = [listening] { *listening = false; };
    observer->RunFlow = [weak = std::weak_ptr<PencilStoreUnlockObserver>(observer)](Engine::GameObject* entrance,
                                                                                   Engine::AsyncOperationHandle<Engine::Prefab> handle) {
        auto o = weak.lock();
        auto container = o ? o->_container.lock() : nullptr;
        if (!container) return;
        auto flow = container->Instantiate<PencilStoreUnlockFlow>();
        flow->RunAsync(entrance, std::move(handle)).Forget();
    };
    return observer;
}

bool PencilStoreUnlockObserver::CheckAndRun(bool tookAction) {
    if (tookAction) return false;
    Engine::Camera* camera = Core::CameraRegistry::World();
    if (!camera || !camera->gameObject()->activeInHierarchy()) return false;
    if (!_userData || !GameModels::FlagListUtils::HasReceivedDevelopersLetterReward(*_userData->FlagList)) return false;
    if (_userData->PencilState->Pencil().GetValue() > 2) return false;
    if (!Ads::AdsUtils::CanPlay(Ads::AdRegistry::RewardedVideo())) return false;
    if (!_entranceView) return false;
    auto keepAlive = shared_from_this();  // the bus lets go of the observer below
    if (_beforeRun) std::exchange(_beforeRun, nullptr)();
    if (RunFlow) RunFlow(_entranceView.get(), _handle);
    return true;
}

}  // namespace GameFeature::PencilStoreUnlockFlow
