#include "GameFeature.PencilStore/PencilStoreUnlockFlow.h"

#include <utility>

#include "Ads/AdRegistry.h"
#include "CameraHandlers/TransitionCameraHandler.h"
#include "CoreScene/CanvasRegistry.h"
#include "FrameworkScene/Audio/BgmPlayer.h"
#include "FrameworkScene/CameraOwnership.h"
#include "FrameworkScene/GameObjectRegistry.h"
#include "FrameworkScene/PointerGuideFactory.h"
#include "GameFeature.PencilStore/PencilStoreWidget.h"
#include "engine/Core/Screen.h"
#include "engine/Scene/RectTransform.h"
#include "engine/Tween/Tweens.h"
#include "engine/UI/Canvas.h"
#include "engine/UI/Graphic.h"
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
    // A null flag is accepted and makes both ends do nothing, so RunAsync can create the guard
    // without checking for the service.
    explicit HudEdgesHidden(std::shared_ptr<GameBase::HUDWidgetHideFlag> flag) : _flag(std::move(flag)) {
        if (_flag) _flag->SetBottom(), _flag->SetLeft();
    }
    // A copy would unset the edges a second time, and while the first guard still needs them
    // hidden.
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
    // Both pointers are shared and kept, so the destructor unregisters exactly the object that was
    // registered, even if the story ends by an exception.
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

// The music's ducking, through the run's music player (none in a silent run).
void ImposeDucking() {
    if (auto* p = Framework::BgmPlayer::Inst()) (void)p->DOImposeDucking(PencilStoreUnlockFlow::DuckVolume, PencilStoreUnlockFlow::DuckSeconds);
}
void LiftDucking() {
    if (auto* p = Framework::BgmPlayer::Inst()) (void)p->DOLiftDucking(PencilStoreUnlockFlow::DuckSeconds);
}

Engine::Task<void> DuckNextFrame() {
    co_await Engine::NextFrame();
    ImposeDucking();
}

// A glide of the camera that the camera's owner stack runs and ends; without an owner
// (a bare test scene) the camera stays.
void GlideCamera(const std::shared_ptr<Framework::CameraOwnership>& ownership, const CameraHandlers::TransitionCameraOptions& options) {
    if (ownership && ownership->Camera()) CameraHandlers::TransitionCameraHandler::Play(*ownership, options);
}

// Fades a canvas group to a value.
Engine::Tweener<float> FadeGroup(Engine::CanvasGroup& group, float from, float to, float duration) {
    // The tween can outlive the group, so its callbacks hold a weak reference and turn into no-ops
    // once the group is destroyed.
    Engine::Ref<Engine::CanvasGroup> ref(&group);
    // Set before the tween is built, so that its getter reports this value as the starting point.
    group.SetAlpha(from);
    return Engine::Tweens::To([ref] { return ref ? ref->alpha() : 0.0f; },
                              [ref](float a) {
                                  if (ref) ref->SetAlpha(a);
                              },
                              to, duration)
        .SetTarget(&group, [ref] { return static_cast<bool>(ref); });
}

// Moves a transform to a world position in an arc (jump power in the target's units,
// one jump).
Engine::Tweener<float> JumpTo(Engine::Transform& t, Engine::Vector3 end, float power, float duration) {
    Engine::Ref<Engine::Transform> ref(&t);
    // Start and end are both fixed at the call: a target that moves during the jump is not
    // followed.
    const Engine::Vector3 start = t.position();
    // The getter and the setter need the same counter, and it must outlive this function, hence
    // the shared allocation.
    auto progress = std::make_shared<float>(0.0f);
    return Engine::Tweens::To([progress] { return *progress; },
                              [ref, progress, start, end, power](float k) {
                                  *progress = k;
                                  if (!ref) return;
                                  Engine::Vector3 p = start + (end - start) * k;
                                  // A parabola that is zero at both ends and equals power halfway.
                                  // With start y 0, end y 100 and power 40, k = 0.25 gives 25 + 30
                                  // = 55, k = 0.5 gives 50 + 40 = 90, and k = 1 lands on exactly
                                  // 100.
                                  p.y += power * 4 * k * (1 - k);
                                  ref->SetPosition(p);
                              },
                              1.0f, duration)
        .SetTarget(&t, [ref] { return static_cast<bool>(ref); });
}

}  // namespace

// Each pointer may be null, depending on what the container could resolve. Code that uses one must
// test it first, as RunAsync and the helpers above do.
struct PencilStoreUnlockFlow::Services {
    std::shared_ptr<Framework::InputLock> InputLock;
    std::shared_ptr<GameUtils::ILongtakeFlag> LongtakeFlag;
    std::shared_ptr<GameBase::HUDWidgetHideFlag> HudWidgetHideFlag;
    std::shared_ptr<Framework::PopupOpener> PopupOpener;
    std::shared_ptr<ScenarioPlayer::IScenarioPlayer> ScenarioPlayer;
    std::shared_ptr<Framework::GameObjectRegistry> GameObjectRegistry;
    std::shared_ptr<Framework::PointerGuideFactory> PointerGuideFactory;
    std::shared_ptr<Framework::CameraOwnership> CameraOwnership;
};

// Resolves with TryResolve throughout, so a container with few services still yields a working
// flow. The popup opener and the pointer guide factory come from the system container first and
// from the container itself as a fallback; the input lock has no such fallback.
PencilStoreUnlockFlow::PencilStoreUnlockFlow(Engine::InjectContext& context) : _s(std::make_shared<Services>()) {
    if (auto system = context.TryResolve<Framework::SystemContainer>()) {
        _s->InputLock = system->InputLock;
        _s->PopupOpener = system->PopupOpener;
    }
    if (!_s->PopupOpener) _s->PopupOpener = context.TryResolve<Framework::PopupOpener>();
    _s->GameObjectRegistry = context.TryResolve<Framework::GameObjectRegistry>();
    _s->CameraOwnership = context.TryResolve<Framework::CameraOwnership>();
    if (auto system = context.TryResolve<Framework::SystemContainer>()) _s->PointerGuideFactory = system->PointerGuideFactory;
    if (!_s->PointerGuideFactory) _s->PointerGuideFactory = context.TryResolve<Framework::PointerGuideFactory>();
    _s->LongtakeFlag = context.TryResolve<GameUtils::ILongtakeFlag>();
    if (auto flags = context.TryResolve<GameBase::GameFlagContainer>()) _s->HudWidgetHideFlag = flags->HUDWidgetHideFlag;
    _s->ScenarioPlayer = context.TryResolve<ScenarioPlayer::IScenarioPlayer>();
}

// Accepts custom commands of whatever name; the name is checked only in PlayCommandAsync, which
// throws for one it doesn't know.
bool PencilStoreUnlockFlow::CanPlayCommand(const ScenarioPlayer::ScenarioCommand& command) {
    return dynamic_cast<const ScenarioPlayer::CustomScenarioCommand*>(&command) != nullptr;
}

// Translates a custom command's name into a list of ordinary story commands and hands that list
// back for the player to execute next. Only the entrance's animator triggers and the character's
// load are started here directly, so they run on their own clock beside the list.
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
        // A missing camera or an aspect of zero falls back to 9:16, which also keeps the division
        // below from dividing by zero.
        const float aspect = camera && camera->aspect() > 0 ? camera->aspect() : 9.0f / 16.0f;
        // Dividing by the aspect keeps size times aspect at 3.375 whatever the screen: 9:16 gives
        // 6, and 3:4 gives 4.5. The key must be the one that TEARDOWN releases.
        next.push_back(std::make_shared<CameraAcquireForFocusScenarioCommand>(FocusKey, 0.7f, target, 3.375f / aspect, Engine::Ease::OutQuad));
        next.push_back(std::make_shared<DelayScenarioCommand>(0.1f));
        next.push_back(std::make_shared<DialogShowScenarioCommand>("DialogZoom", std::nullopt, DialogTitleRibbonContent::FirstFloor()));
        next.push_back(std::make_shared<DelayScenarioCommand>(0.3f));
    } else if (name == "TEARDOWN") {
        next.push_back(DialogHideScenarioCommand::Instance());
        // Pairs with the acquire in SETUP through the same key; a story that runs SETUP needs
        // TEARDOWN to give the focus back.
        next.push_back(std::make_shared<CameraReleaseScenarioCommand>(FocusKey));
        next.push_back(BgmPlayTowerScenarioCommand::Instance());
    } else if (name == "MOUSY_SHOW") {
        // Fires at once, while the character enters only after the 0.8 second delay queued below,
        // which leaves the entrance time to play its hiding animation.
        if (auto* animator = EntranceAnimator(_entranceForUnlock.get())) animator->SetTrigger("Trigger_Hide");
        // RunAsync has normally started this load already. Starting it here when it is absent
        // guarantees that the handle dereferenced below exists.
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
        // A misspelt name in the story data fails here and is not silently ignored.
        throw Core::ArgumentOutOfRangeException("command", name);
    }
    co_return CommandControl::CreateForceExecuteNext(std::move(next));
}

Engine::Task<void> PencilStoreUnlockFlow::RunAsync(Engine::GameObject* entrance, Engine::AsyncOperationHandle<Engine::Prefab> entranceForUnlock) {
    // The caller starts this detached and drops its own pointer, so this copy in the coroutine's
    // frame is what keeps the flow alive across the waits.
    auto self = shared_from_this();
    auto s = _s;
    // The raw pointer is used only before the first co_await. After that the scene may have
    // destroyed the object, so later steps go through this reference.
    Engine::Ref<Engine::GameObject> realEntrance(entrance);
    Framework::FA::Log("PencilStoreUnlockFlow_Start");

    Engine::Camera* camera = Core::CameraRegistry::World();
    // Read before the story moves the camera, because the glide back to the first floor restores
    // this size.
    const float orthoSize = camera ? camera->orthographicSize() : 9.6f;
    const Engine::Vector3 entrancePosition = entrance ? entrance->transform()->position() : Engine::Vector3{};
    if (entrance) entrance->SetActive(false);
    _dialogCharMousyLoadHandle = Engine::Addressables::LoadAssetAsync<Engine::Prefab>(MousyAddress);
    std::optional<GameUtils::LongtakeLock> longtake;
    // Held in an optional so that it can be released midway, once the HUD guard has taken over.
    if (s->LongtakeFlag) longtake.emplace(GameUtils::LongtakeLock::Create(*s->LongtakeFlag));

    DuckNextFrame().Forget();
    // Only the height changes: an entrance at y 2 puts the camera at y 8, with x and zoom
    // untouched.
    GlideCamera(s->CameraOwnership, CameraHandlers::TransitionCameraOptions(0.6f).WithY(entrancePosition.y + 6));
    []() -> Engine::Task<void> {
        co_await Engine::Delay(0.7);
        Framework::SfxPlayer::SafePlay("Sfx_Mystery");
    }().Forget();

    // The unlock-time entrance with its bubble in the world effects.
    std::shared_ptr<Engine::Prefab> prefab = entranceForUnlock.IsValid() ? entranceForUnlock.WaitForCompletion() : nullptr;
    // The tap handler gets a copy that completes the same task awaited below.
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
                // Attached while the bubble is still hidden, so no tap can come before the
                // handler. The objects are held weakly because the tap may arrive much later, and
                // TrySetResult tolerates a repeated tap.
                tap->OnTap.AddListener([bubble, bubbleTapped, lobbyRef](Engine::GameObject*) mutable {
                    if (bubble) Engine::Destroy(bubble.get());
                    if (lobbyRef && lobbyRef->BushLeftFx) lobbyRef->BushLeftFx->Play();
                    bubbleTapped.TrySetResult(true);
                });
            }
            // Stays hidden until the opening delay is over.
            b->gameObject()->SetActive(false);
        }
    }
    // Outlasts the 0.6 second glide and the sound cue at 0.7, so the bubble appears in a camera
    // view that has come to rest.
    co_await Engine::Delay(0.8);
    if (bubble) {
        bubble->SetActive(true);
        co_await bubbleTapped.Task();
    }
    LiftDucking();

    {
        // Confined to this block, so the flow receives story commands only while its own story
        // plays. It stands outside the try, so a skipped story unregisters it as well.
        CommandPlayerRegistration registration(s->ScenarioPlayer, self);
        if (s->ScenarioPlayer) {
            // A skipped story ends the story, not the flow.
            try {
                auto story = s->ScenarioPlayer->PlayAsync(ScenarioPlayer::ScenarioLoader::Load(StoryName));
                // Only cancellation is absorbed; another exception from the story leaves RunAsync,
                // with the scope guards cleaning up on the way.
                co_await story;
            } catch (const Engine::OperationCanceledException&) {
                Logger.Info("소개 이야기를 건너뛰었습니다");
            }
        }
    }

    // Back to the first floor; the music stays ducked until the store lifts it.
    ImposeDucking();
    std::optional<Framework::InputLock::LockScope> inputLock;
    // Blocks taps during the camera's return and the fly-in. It must be released before the
    // pointer guide appears, since that step waits for a tap.
    if (s->InputLock) inputLock.emplace(s->InputLock->Lock());
    // Undoes both the glide to the entrance and any zoom left by the story, using the size saved
    // at the start.
    GlideCamera(s->CameraOwnership, CameraHandlers::TransitionCameraOptions(0.6f).WithX(0).WithY(FirstFloorY).WithOrthoSize(orthoSize));
    // Started before the 0.6 second wait so that loading overlaps the glide. An unregistered
    // address gives an empty handle, whose failed IsValid check later skips the fly-in.
    auto widgetFxLoad = Engine::Addressables::IsRegistered(PencilStore::PencilStoreTemplates::WidgetDummyAddress)
                            ? Engine::Addressables::LoadAssetAsync<Engine::Prefab>(PencilStore::PencilStoreTemplates::WidgetDummyAddress)
                            : Engine::AsyncOperationHandle<Engine::Prefab>{};
    co_await Engine::Delay(0.6);

    // The HUD's widget: its container shows now, the widget itself once the fly-in lands.
    Engine::GameObject* guide = nullptr;
    if (s->GameObjectRegistry) s->GameObjectRegistry->TryResolve(Framework::GameObjectIds::PencilStoreWidgetGuide, guide);
    Engine::Ref<Engine::GameObject> guideRef(guide);
    Engine::Ref<Engine::GameObject> widget;
    if (guide)
        if (auto* controller = guide->GetComponentInParent<PencilStore::PencilStoreWidgetController>(true))
            if (Engine::GameObject* container = controller->ForceGetContainer()) {
                container->SetActive(true);
                if (auto* w = container->GetComponentInChildren<PencilStore::PencilStoreWidget>(true)) {
                    widget = Engine::Ref<Engine::GameObject>(w->gameObject());
                    // Hidden so that the flying effect can stand in for it. It comes back at the
                    // very end, in the same stretch of code that removes the effect.
                    w->gameObject()->SetActive(false);
                }
            }
    std::optional<HudEdgesHidden> hudHidden;
    hudHidden.emplace(s->HudWidgetHideFlag);
    // Released only after the HUD edges are hidden, so there is no moment in which neither is in
    // force.
    longtake.reset();

    Engine::Ref<Engine::GameObject> widgetFx;
    if (widgetFxLoad.IsValid() && guideRef) {
        auto loading = widgetFxLoad.ToTask();
        std::shared_ptr<Engine::Prefab> fxPrefab = co_await loading;
        // Checked again because the guide may have been destroyed while the prefab was loading.
        if (fxPrefab && guideRef) {
            auto flyIn = PlayPencilStoreWidgetFx(*fxPrefab, guideRef->transform(), 1.0f);
            widgetFx = Engine::Ref<Engine::GameObject>(co_await flyIn);
        }
    }

    if (s->PointerGuideFactory) s->PointerGuideFactory->Prewarm();
    co_await Engine::Delay(0.15);
    // From here the player can tap again, which the prompt below depends on.
    inputLock.reset();

    // Kept as a task so that the store's assets can be requested before waiting for the tap.
    // Without a guide object or a factory there is no prompt, and the store opens without one.
    std::optional<Engine::Task<void>> prompt;
    if (guideRef && s->PointerGuideFactory) prompt.emplace(PromptPointerGuideAsync(s->PointerGuideFactory, guideRef->transform()));
    co_await Engine::NextFrame();
    // Loaded ahead so that the store opens at once after the tap.
    if (Engine::Addressables::IsRegistered(PencilStore::PencilStorePopupProvider::Address))
        (void)Engine::Addressables::LoadAssetAsync<Engine::Prefab>(PencilStore::PencilStorePopupProvider::Address);
    // The page opened below is the daily ads page, so its prefab is requested along with the
    // popup. The handles are dropped because only the loading itself is wanted here.
    if (Engine::Addressables::IsRegistered(PencilStore::PencilStoreTemplates::DailyAdsPageAddress))
        (void)Engine::Addressables::LoadAssetAsync<Engine::Prefab>(PencilStore::PencilStoreTemplates::DailyAdsPageAddress);
    if (prompt) co_await *prompt;

    if (s->PopupOpener) {
        auto opening = s->PopupOpener->OpenAsync(PencilStore::PencilStorePopupProvider::Address,
                                                 Engine::InjectArgs::Of(PencilStore::ProductPageType::DailyAds));
        co_await opening;
    }
    hudHidden.reset();
    if (realEntrance) realEntrance->SetActive(true);
    if (self->_entranceForUnlock) Engine::Destroy(self->_entranceForUnlock.get());
    if (widget) widget->SetActive(true);
    if (widgetFx) Engine::Destroy(widgetFx.get());
    Framework::FA::Log("PencilStoreUnlockFlow_Complete");
}

// Shows the effect in the middle of the screen, enlarges it, then throws it at the target. It
// takes 1.2 seconds plus jumpDuration, so 2.2 seconds for a jump of 1. The caller owns the
// returned object and must destroy it; the result is null if it was destroyed on the way. The
// prefab reference is read only before the first wait.
Engine::Task<Engine::GameObject*> PencilStoreUnlockFlow::PlayPencilStoreWidgetFx(const Engine::Prefab& fxPrefab, Engine::Transform* target,
                                                                                 float jumpDuration) {
    Engine::RectTransform* canvas = Core::CanvasRegistry::Effect();
    auto* fx = Engine::Instantiate(fxPrefab, canvas);
    // The middle of the screen (the effect canvas counts from the screen's corner).
    fx->transform()->SetPosition({Engine::Screen::width() / 2.0f, Engine::Screen::height() / 2.0f, 0});
    // Both objects are raw pointers that may die during the waits below, so every later step
    // checks these references.
    Engine::Ref<Engine::GameObject> fxRef(fx);
    Engine::Ref<Engine::Transform> targetRef(target);
    // Runs beside the scaling and is not awaited: the fade is over after 0.15 seconds, the growth
    // from 2.2 to 3 after 0.4.
    if (auto* group = fx->GetComponent<Engine::CanvasGroup>()) (void)FadeGroup(*group, 0, 1, 0.15f);
    fx->transform()->SetLocalScale({2.2f, 2.2f, 1});
    (void)Engine::DOScale(*fx->transform(), 3.0f, 0.4f).SetEase(Engine::Ease::OutBack, 2.0f);

    co_await Engine::Delay(0.4);
    if (fxRef)
        if (auto* shine = fxRef->transform()->Find("Shine")) {
            shine->gameObject()->SetActive(true);
            // The fade lasts 0.8 seconds, the sum of the two delays that follow, so the shine is
            // gone just as the jump begins.
            if (auto* image = shine->gameObject()->GetComponent<Engine::Image>()) {
                Engine::Ref<Engine::Image> img(image);
                (void)Engine::Tweens::To([img] { return img ? img->color().a : 0.0f; },
                                         [img](float a) {
                                             if (!img) return;
                                             // The colour is read afresh at each step so that only
                                             // its alpha is overwritten.
                                             Engine::Color c = img->color();
                                             c.a = a;
                                             img->SetColor(c);
                                         },
                                         0.0f, 0.8f)
                    .SetTarget(image, [img] { return static_cast<bool>(img); });
            }
        }
    co_await Engine::Delay(0.1);
    Framework::SfxPlayer::SafePlay("Sfx_Reveal");
    co_await Engine::Delay(0.7);
    Framework::SfxPlayer::SafePlay("Sfx_DrumHitBounce");
    if (fxRef && targetRef) {
        Engine::Transform& t = *fxRef->transform();
        (void)JumpTo(t, targetRef->position(), 2.0f * JumpPowerScale(t), jumpDuration);
        // Shrinks the effect from 3 to 1 during the flight, plays the landing sound, then squashes
        // and stretches it for another 0.6 seconds. The sequence is tied to the effect, so it can
        // end early when the caller destroys it.
        Engine::Sequence wobble = Engine::Tweens::Sequence();
        wobble.Append(Engine::DOScale(t, 1.0f, jumpDuration));
        wobble.AppendCallback([] { Framework::SfxPlayer::SafePlay("Sfx_CartoonSpringBounce"); });
        wobble.Append(Engine::DOScale(t, Engine::Vector3{1.1f, 0.9f, 1}, 0.2f));
        wobble.Append(Engine::DOScale(t, Engine::Vector3{0.95f, 1.05f, 1}, 0.2f));
        wobble.Append(Engine::DOScale(t, 1.0f, 0.2f));
        wobble.SetTarget(fxRef.get(), [fxRef] { return static_cast<bool>(fxRef); });
    }
    // Covers the flight only. The caller resumes at the landing while the wobble is still playing.
    co_await Engine::Delay(jumpDuration);
    co_return fxRef.get();
}

float PencilStoreUnlockFlow::JumpPowerScale(const Engine::Transform& t) {
    // The jump's power is in world units of the tower's camera; the effect canvas
    // counts in its own units, so one world unit is the canvas's height over the
    // camera's height.
    Engine::Camera* camera = Core::CameraRegistry::World();
    const Engine::Transform* parent = t.parent();
    const auto* rect = parent ? dynamic_cast<const Engine::RectTransform*>(parent) : nullptr;
    // Without a camera, a RectTransform parent or a positive size there is no ratio to compute.
    // The factor 1 then leaves the power in the canvas's own units and avoids a division by zero.
    if (!camera || !rect || camera->orthographicSize() <= 0) return 1;
    // Orthographic size is half the camera's height, hence the doubling. A canvas 1920 high and a
    // size of 9.6 give 1920 / 19.2 = 100, so the fly-in's power of 2 becomes an arc 200 units
    // high.
    return rect->rect().height / (2 * camera->orthographicSize());
}

// Completes when the factory calls back after the guide is created. The target is read only before
// the wait, so it need not survive until the tap.
Engine::Task<void> PencilStoreUnlockFlow::PromptPointerGuideAsync(std::shared_ptr<Framework::PointerGuideFactory> factory,
                                                                  Engine::Transform* target) {
    // The offset is in the target's local units, up and to the left of its origin, so it scales
    // with the target.
    const Engine::Vector3 p = target->TransformPoint({-3, 3, 0});
    Engine::TaskCompletionSource<void> tapped;
    Framework::PointerGuideLayerCreateOption option;
    option.PointerDistance = 180;
    option.PointerAngle = 160;
    option.VignetteSize = Engine::Vector2{300, 300};
    // A named callable: g++ 12 destroys a temporary inside a co_await operand twice.
    std::function<void()> onTap = [tapped]() mutable { tapped.TrySetResult(); };
    factory->Create({p.x, p.y}, std::move(option), std::move(onTap));
    co_await tapped.Task();
}

// --- the observer ---

std::shared_ptr<PencilStoreUnlockObserver> PencilStoreUnlockObserver::ObserveUnlockEvent(Engine::DiContainer& container,
                                                                                       std::shared_ptr<GameModels::UserData> userData,
                                                                                       Engine::GameObject* entranceView) {
    auto observer = std::make_shared<PencilStoreUnlockObserver>();
    // Weak, because the bus's delegate keeps the observer alive and the observer should not in
    // turn keep the container alive.
    observer->_container = container.weak_from_this();
    observer->_userData = std::move(userData);
    observer->_entranceView = Engine::Ref<Engine::GameObject>(entranceView);
    if (Engine::Addressables::IsRegistered(EntranceForUnlockAddress))
        observer->_handle = Engine::Addressables::LoadAssetAsync<Engine::Prefab>(EntranceForUnlockAddress);
    auto bus = container.TryResolve<GameServices::GameEventBus>();
    // Without a bus nothing is subscribed, and RunFlow stays unset.
    if (!bus) return observer;
    // The bus holds the observer, after whatever listened before. Unsubscribing switches
    // the observer off instead of replacing the delegate, which may be running then.
    auto previous = bus->OnNotEnoughPencilPopupClosed;
    // Shared between the delegate and _beforeRun. Once it is false, the delegate still forwards to
    // the earlier listener but no longer calls CheckAndRun.
    auto listening = std::make_shared<bool>(true);
    bus->OnNotEnoughPencilPopupClosed = [observer, previous, listening](bool took) {
        if (previous) previous(took);
        if (*listening) observer->CheckAndRun(took);
    };
    observer->_beforeRun = [listening] { *listening = false; };
    // RunFlow is stored inside the observer, so a strong pointer here would make the observer own
    // itself and never be freed.
    observer->RunFlow = [weak = std::weak_ptr<PencilStoreUnlockObserver>(observer)](Engine::GameObject* entrance,
                                                                                   Engine::AsyncOperationHandle<Engine::Prefab> handle) {
        auto o = weak.lock();
        auto container = o ? o->_container.lock() : nullptr;
        if (!container) return;
        auto flow = container->Instantiate<PencilStoreUnlockFlow>();
        // The local pointer to the flow goes away right after this call; RunAsync holds its own.
        flow->RunAsync(entrance, std::move(handle)).Forget();
    };
    return observer;
}

// Starts the flow if every condition holds and reports whether it got that far. A failed check
// returns before anything is switched off, so the next closing of the popup tries again.
bool PencilStoreUnlockObserver::CheckAndRun(bool tookAction) {
    if (tookAction) return false;
    Engine::Camera* camera = Core::CameraRegistry::World();
    if (!camera || !camera->gameObject()->activeInHierarchy()) return false;
    if (!_userData || !GameModels::FlagListUtils::HasReceivedDevelopersLetterReward(*_userData->FlagList)) return false;
    // The introduction is for players who are nearly out: a count of 2 still passes, 3 does not.
    if (_userData->PencilState->Pencil().GetValue() > 2) return false;
    // The flow ends on the daily ads page, so it waits for a time when a rewarded video can be
    // played.
    if (!Ads::AdsUtils::CanPlay(Ads::AdRegistry::RewardedVideo())) return false;
    if (!_entranceView) return false;
    auto keepAlive = shared_from_this();  // the bus lets go of the observer below
    // The member is emptied before the call, so the switch-off runs at most once. It comes before
    // the flow starts, so a popup closed during the flow cannot start a second one through the
    // bus.
    if (_beforeRun) std::exchange(_beforeRun, nullptr)();
    if (RunFlow) RunFlow(_entranceView.get(), _handle);
    return true;
}

}  // namespace GameFeature::PencilStoreUnlockFlow
