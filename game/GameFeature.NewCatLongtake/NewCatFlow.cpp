/*
 * Runs the arrival of a bought cat as one long coroutine, WelcomeAsync, with small scope classes
 * undoing what it holds. It checks and applies the purchase, opens the move-in box, starts the
 * long take and then works beside it, following its phase numbers to swap the box for the cat's
 * floor. Timeline markers come back by name through HandleEvent, which starts the camera return,
 * the notice and two detached effects. The two sides share the cat type and the original camera
 * size, so both must be stored before the long take plays. The purchase is ended only after the
 * long take has finished.
 */
#include "GameFeature.NewCatLongtake/NewCatFlow.h"

#include <functional>
#include <utility>

#include "Core/ParseHelper.h"
#include "CoreScene/AddressableUtils.h"
#include "CoreScene/AnimationEventNotifier.h"
#include "CoreScene/CameraRegistry.h"
#include "CoreScene/CanvasFactory.h"
#include "CoreScene/CanvasRegistry.h"
#include "CoreScene/CanvasSortingOrder.h"
#include "CoreScene/WorldCameraDisableFlag.h"
#include "Framework/CameraUpdateLock.h"
#include "FrameworkScene/ActivityStarter.h"
#include "FrameworkScene/Audio/BgmPlayer.h"
#include "FrameworkScene/CameraOwnership.h"
#include "FrameworkScene/Noticer.h"
#include "GameAsset/PrefabCaches.h"
#include "GameBase/Config.h"
#include "GameData/Tables.h"
#include "GameData/Texts.h"
#include "GameFeature.NewCatLongtake/NewCatFxUtils.h"
#include "GameFeature.NewCatLongtake/NewCatLongtake.h"
#include "GameModels/CatRepo.h"
#include "GameModels/DisplayValues.h"
#include "GameModels/UserData.h"
#include "GameModels/Wallet.h"
#include "GameServices/GameEventBus.h"
#include "GameServices/QuestProvider.h"
#include "GameServices/Transactor.h"
#include "GameServicesScene/EventLoggers.h"
#include "GameServicesScene/MoneyEarnEffect.h"
#include "GameUtils/LongtakeFlag.h"
#include "Localization/Formatter.h"
#include "Localization/TextKeys.h"
#include "WorldObjects/TowerActor.h"
#include "engine/Animation/Animator.h"
#include "engine/DI/DiContainer.h"
#include "engine/Render/Camera.h"
#include "engine/Scene/GameObject.h"
#include "engine/Scene/Prefab.h"
#include "engine/Scene/RectTransform.h"
#include "engine/Scene/SceneManager.h"
#include "engine/Tasks/FrameWaits.h"
#include "engine/Tasks/Tasks.h"
#include "engine/Tween/TransformTweens.h"
#include "engine/Tween/TweenTask.h"
#include "engine/Tween/Tweens.h"
#include "engine/UI/Canvas.h"
#include "engine/UI/Selectable.h"

namespace GameFeature::NewCatLongtake {

namespace {

// A null container gives a null service, so the result of an expired lock can be passed straight
// in and optional collaborators need one test only.
template <class T>
std::shared_ptr<T> TryGet(const std::shared_ptr<Engine::DiContainer>& container) {
    return container ? container->TryResolve<T>() : nullptr;
}

// Ends the applied purchase once: by hand at its step, or on the way out when a step
// threw (the cat is bought by then; the record must not stay behind an open
// transaction).
class [[nodiscard]] PurchaseScope {
public:
    // Built only after the transaction has begun, so a refused purchase leaves nothing for the
    // destructor to end.
    explicit PurchaseScope(GameServices::Transactor& transactor) : _transactor(&transactor) {}
    PurchaseScope(const PurchaseScope&) = delete;
    PurchaseScope& operator=(const PurchaseScope&) = delete;
    ~PurchaseScope() {
        // The pointer is null after a manual End, and IsRunning covers a transaction that
        // something else has ended meanwhile.
        if (_transactor && _transactor->IsRunning()) {
            NewCatFlow::Logger.Error("새 고양이 흐름이 실패했습니다. 구매 거래를 마칩니다.");
            _transactor->End();
        }
    }
    void End() {
        // The pointer is cleared before the call, so neither a second End nor the destructor ends
        // the transaction again.
        if (auto* t = std::exchange(_transactor, nullptr)) t->End();
    }

private:
    GameServices::Transactor* _transactor;
};

// The music ducked for the sequence, lifted once when released.
class [[nodiscard]] DuckingScope {
public:
    DuckingScope() {
        if (auto* bgm = Framework::BgmPlayer::Inst()) {
            bgm->DOImposeDucking(0.8f, 1.0f);
            // Set only when a player was there to duck, so Release never lifts a ducking that this
            // scope did not impose.
            _held = true;
        }
    }
    DuckingScope(const DuckingScope&) = delete;
    DuckingScope& operator=(const DuckingScope&) = delete;
    ~DuckingScope() { Release(); }
    void Release() {
        if (!std::exchange(_held, false)) return;
        if (auto* bgm = Framework::BgmPlayer::Inst()) bgm->DOLiftDucking(1.0f);
    }

private:
    bool _held = false;
};

// Destroys a scene object it holds when released or left.
class [[nodiscard]] ObjectScope {
public:
    ObjectScope() = default;
    explicit ObjectScope(Engine::GameObject* go) : _go(go) {}
    ObjectScope(const ObjectScope&) = delete;
    ObjectScope& operator=(const ObjectScope&) = delete;
    ~ObjectScope() { Release(); }
    void Reset(Engine::GameObject* go) {
        // The old object goes first; a scope owns one object at a time.
        Release();
        _go = go;
    }
    Engine::GameObject* get() const { return _go.get(); }
    void Release() {
        if (_go) Engine::Destroy(_go.get());
        _go = nullptr;
    }

private:
    Engine::Ref<Engine::GameObject> _go;
};

// The world camera shown again once, when released or left.
class [[nodiscard]] WorldCameraHideScope {
public:
    WorldCameraHideScope() = default;
    WorldCameraHideScope(const WorldCameraHideScope&) = delete;
    WorldCameraHideScope& operator=(const WorldCameraHideScope&) = delete;
    ~WorldCameraHideScope() { Unset(); }
    void Set() {
        // A token still held is given back before a new one is taken, since overwriting it would
        // leave the camera hidden with nothing to undo it.
        Unset();
        _token = Core::WorldCameraDisableFlag::Set();
        _held = true;
    }
    void Unset() {
        if (std::exchange(_held, false)) Core::WorldCameraDisableFlag::Unset(_token);
    }

private:
    Core::WorldCameraDisableToken _token{};
    bool _held = false;
};

// Ends a subscription once, when released or left.
class [[nodiscard]] SubscriptionScope {
public:
    explicit SubscriptionScope(Engine::DisposablePtr subscription) : _subscription(std::move(subscription)) {}
    SubscriptionScope(const SubscriptionScope&) = delete;
    SubscriptionScope& operator=(const SubscriptionScope&) = delete;
    ~SubscriptionScope() { Release(); }
    void Release() {
        // The field is emptied before Dispose runs, so a release that comes back here during the
        // disposal finds nothing to do.
        if (auto s = std::exchange(_subscription, nullptr)) s->Dispose();
    }

private:
    Engine::DisposablePtr _subscription;
};

// Keeps the flow's flag raised while a run is in progress and lowers it on return or throw. It
// writes through a plain pointer, so the flag's owner must outlive the scope; WelcomeAsync ensures
// this with its self pointer.
class [[nodiscard]] RunningScope {
public:
    explicit RunningScope(bool& flag) : _flag(&flag) { flag = true; }
    RunningScope(const RunningScope&) = delete;
    RunningScope& operator=(const RunningScope&) = delete;
    ~RunningScope() { *_flag = false; }

private:
    bool* _flag;
};

}  // namespace

// The container is held weakly, so the flow does not prolong its life, and a container that owns
// the flow forms no cycle with it.
NewCatFlow::NewCatFlow(Engine::InjectContext& context) : _container(context.Container().weak_from_this()) {}

std::shared_ptr<Engine::DiContainer> NewCatFlow::Container() const { return _container.lock(); }

// The container's tower is preferred, with a scene search as the fallback. The caller does not own
// the result and wraps it in a Ref when it must survive a co_await.
WorldObjects::TowerActor* NewCatFlow::Tower() const {
    if (auto tower = TryGet<WorldObjects::TowerActor>(Container())) return tower.get();
    return Engine::FindObjectOfType<WorldObjects::TowerActor>(true);
}

void NewCatFlow::RunAsync(GameBase::CatType cat) { WelcomeAsync(cat).Forget(); }

// The scopes below are locals of the coroutine and are undone in reverse order of declaration when
// it returns or throws. Moving a declaration therefore changes the order of the clean-up.
Engine::Task<void> NewCatFlow::WelcomeAsync(GameBase::CatType cat) {
    // A detached run has no other owner it can count on. Declared first, this pointer is dropped
    // last, after RunningScope has written to the flag.
    auto self = shared_from_this();
    // Held strongly for the whole run, so later lookups through the weak member, as in
    // GetCatModel, still succeed.
    auto container = Container();
    WorldObjects::TowerActor* towerPtr = Tower();
    // A second request during a run is dropped quietly. No co_await stands between this test and
    // the raising of the flag, so two runs cannot both pass it.
    if (!container || !towerPtr || !towerPtr->MoveInBox() || _running) co_return;
    Engine::Ref<WorldObjects::TowerActor> tower(towerPtr);
    auto transactor = container->Resolve<GameServices::Transactor>();
    auto userData = container->Resolve<GameModels::UserData>();
    // The purchase is checked before anything changes: a cat already owned, or a price
    // the wallet cannot pay, is refused like a transaction that cannot begin.
    if (userData->CatRepo->Has(cat)) {
        Logger.Error("이미 가진 고양이입니다: " + GameBase::CatTypeUtils::ToStringFast(cat));
        co_return;
    }
    GameBase::Gold price;
    // The wallet is asked only when the table has a price for the cat; without one the purchase
    // goes on to the transactor.
    if (GameData::Tables::TowerFloor().TryGetCatUnlockingPrice(cat, price) && !userData->Wallet->Affordable(price)) {
        Logger.Warning("골드가 부족하여 고양이를 살 수 없습니다.");
        co_return;
    }
    if (!transactor->BeginCatPurchase(cat)) co_return;
    PurchaseScope purchase(*transactor);
    RunningScope running(_running);
    GameServicesScene::NewCatEventLogger::LogNewCatFlowStarted(cat);

    transactor->Apply();
    // Follows Apply, so that the display is synced with the gold left after payment.
    if (auto shown = TryGet<GameModels::DisplayValues>(container)) shown->SyncGold(true);
    // Markers carry only a name, so HandleEvent reads the cat for the notice and the appearing
    // effect from here.
    _newCatType = cat;

    // The loads are requested before the camera moves and awaited only where each prefab is
    // needed, so that loading can overlap the earlier steps.
    auto fxLoad = Core::AddressableUtils::LoadPrefabAsync(OpenFxAddress);
    auto longtakeLoad = Framework::ActivityStarter::LoadAsync(NewCatLongtake::Address);
    GameAsset::CatPrefabCache::Queue(cat);
    GameAsset::BoxPrefabCache::Queue(cat);

    GameUtils::LongtakeLock longtake;
    if (auto flag = TryGet<GameUtils::ILongtakeFlag>(container)) longtake = flag->Lock();
    auto earnEffect = TryGet<GameServices::MoneyEarnEffect>(container);
    // Optional for two reasons: the earn effect may be missing, and the pause has to be lifted by
    // hand at the end, once the reward has been started.
    std::optional<GameBase::PencilUpdatePauseScope> pencilPause;
    if (earnEffect) pencilPause.emplace(earnEffect->PausePencilUpdate());
    DuckingScope ducking;

    // Copied now because the box is removed later, while the camera move and the effect's placing
    // need only the point.
    Engine::Vector3 boxPosition = tower->MoveInBox()->transform()->position();
    if (auto* box = tower->MoveInBox()->GetComponent<WorldObjects::MoveInBoxActor>()) {
        box->DisableLockInteraction();
        box->ForceDeactivateLockGlow();
    }

    auto ownership = TryGet<Framework::CameraOwnership>(container);
    // Taken before the first camera tween and never reset by hand, so it lasts until the coroutine
    // ends and also covers the RestoreCamera tween.
    std::optional<Framework::CameraUpdateLock::Scope> cameraLock;
    if (ownership) cameraLock.emplace(ownership->UpdateLock().Lock());
    // HandleEvent chooses its camera by the same rule, so the one moved here is the one brought
    // back there.
    Engine::Ref<Engine::Camera> camera(ownership && ownership->Camera() ? ownership->Camera() : Core::CameraRegistry::World());
    if (camera) {
        // Must be read before SyncWorldCamera changes the size; RestoreCamera tweens back to this
        // value.
        _originalCameraOrthoSize = camera->orthographicSize();
        auto move = Engine::DOMoveY(*camera->transform(), boxPosition.y, 0.3f);
        co_await Engine::AwaitCompletion(move);
    }

    // The opening effect, on a canvas of its own at the effect canvas's order: its open
    // button waits for the player's tap, and the scene's shared effect canvas takes no
    // taps (what flies over it must never catch one).
    ObjectScope ownCanvas;
    Engine::RectTransform* fxRoot = Core::CanvasFactory::Create(Core::CanvasSortingOrder::Effect);
    fxRoot->gameObject()->SetName("NewCatFxCanvas");
    fxRoot->gameObject()->AddComponent<Engine::GraphicRaycaster>();
    ownCanvas.Reset(fxRoot->gameObject());
    std::shared_ptr<Engine::Prefab> fxPrefab = co_await fxLoad;
    ObjectScope fx(Engine::Instantiate(*fxPrefab, fxRoot));
    // Placed after the camera move, because the conversion uses the current view. With the world
    // camera level with the box, the viewport y is 0.5 and the canvas y comes out as 0.
    if (auto* rect = fx.get()->rectTransform()) rect->SetAnchoredPosition(NewCatFxUtils::WorldToCanvas(boxPosition, *fxRoot));
    // The tower and its box are tested again, as either may have gone during the awaits above.
    if (tower && tower->MoveInBox())
        if (auto* box = tower->MoveInBox()->GetComponent<WorldObjects::MoveInBoxActor>()) box->HideLock();

    std::shared_ptr<Engine::Prefab> longtakePrefab = co_await longtakeLoad;
    auto starter = container->Resolve<Framework::ActivityStarter>();
    ObjectScope activity(starter->Start(*longtakePrefab));
    Engine::Ref<NewCatLongtake> view(activity.get()->GetComponentInChildren<NewCatLongtake>(true));
    if (!view) throw Core::InvalidOperationException("The long take template has no NewCatLongtake.");
    // Kept inactive until its contents, marker callback and phase subscription are in place, then
    // switched on just before PlayAsync.
    activity.get()->SetActive(false);

    Engine::Ref<Engine::Animator> fxAnimator(fx.get()->GetComponentInChildren<Engine::Animator>(true));
    if (auto* button = fx.get()->GetComponentInChildren<Engine::Button>(true)) {
        // The listener captures a Ref and tests it, so a tap after the animator is gone does
        // nothing.
        button->onClick.AddListener([fxAnimator] {
            if (fxAnimator) fxAnimator->SetTrigger("OnClick");
        });
    }
    auto* notifier = fx.get()->GetComponentInChildren<Core::AnimationEventNotifier>(true);
    if (!notifier) throw Core::InvalidOperationException("The opening effect has no AnimationEventNotifier.");
    auto startLongtake = notifier->WaitUntilEventAsync("StartLongtake");
    // There is no timeout: the flow stands here until the effect's animation raises the event.
    co_await startLongtake;

    view->LoadContents(cat, GameAsset::CatPrefabCache::GetClip(cat));
    // The view stores this callback, so a strong pointer in it would keep the flow alive for as
    // long as the view.
    std::weak_ptr<NewCatFlow> weak = self;
    view->OnTimelineNotification() = [weak](Engine::Object*, const std::string& name, double) {
        if (auto flow = weak.lock()) flow->HandleEvent(name);
    };
    // The subscription writes this local and the two waits read it, all by reference. It is
    // declared before the subscription scope, so the writer is gone before the variable is.
    int phase = 0;
    SubscriptionScope phaseSubscription(view->OnTimelinePhaseAdvanced.Subscribe([&phase](const int& p) { phase = p; }));
    activity.get()->SetActive(true);
    fx.get()->SetActive(false);  // the long take covers it from here
    // Kept as a task instead of being awaited at once, because the floor has to be swapped between
    // the pages. The phase subscription must already exist, as each phase is announced once.
    Engine::Task<void> play = view->PlayAsync();

    // A destroyed view also ends the wait, which would otherwise never finish. The comparison is
    // >= because both phases may pass between two polls: a jump from 0 to 2 satisfies this wait
    // and the next.
    std::function<bool()> firstPage = [&phase, view] { return !view || phase >= 1; };
    co_await Engine::WaitUntil(firstPage);
    // Hidden once the first page is confirmed and until the floor stands, so the swap of box and
    // floor is not seen.
    WorldCameraHideScope hiddenWorld;
    hiddenWorld.Set();
    std::function<bool()> secondPage = [&phase, view] { return !view || phase >= 2; };
    co_await Engine::WaitUntil(secondPage);
    // The waits also end when the view is gone, so this tells a real second confirmation from a
    // lost long take. The tower is tested too, since it is used from here on.
    if (!view || !tower) throw Core::InvalidOperationException("The long take ended before its second page.");

    // The old box leaves the top before the cat's floor is added there.
    tower->RemoveMoveInBox();
    fx.Release();
    // The tower's own source wins when it is set; the prefab cache queued at the start serves
    // otherwise.
    std::shared_ptr<Engine::Prefab> floorPrefab =
        tower->BoxPrefabSource ? tower->BoxPrefabSource(cat) : GameAsset::BoxPrefabCache::Get(cat, true);
    if (!floorPrefab) throw Core::InvalidOperationException("No floor template for " + GameBase::CatTypeUtils::ToStringFast(cat));
    WorldObjects::BoxActor* floor = tower->AddNewBoxOnTop(*floorPrefab, GetCatModel(cat));
    // May stay null. The two syncs are then skipped and the reward starts from a fixed point.
    _newCatActor = floor ? floor->GetCatActor() : nullptr;
    if (_newCatActor) {
        // Pose and camera are matched before the world is shown again, so the tower cat appears in
        // the frame, size and height of the long take's cat as the long take fades.
        if (_newCatActor->AnimationController) view->SyncCatAnimationTo(*_newCatActor->AnimationController);
        if (camera) view->SyncWorldCamera(*camera, *_newCatActor->transform());
    }
    hiddenWorld.Unset();

    // The remaining markers fire during this wait and reach HandleEvent. A failure or cancellation
    // inside the long take is also rethrown here.
    co_await play;
    // Let go before the activity, because the view that publishes the phases is destroyed with it.
    phaseSubscription.Release();
    activity.Release();

    // The transaction, long-take mode and ducking end before the event is raised, so its listeners
    // run with all three already over.
    purchase.End();
    longtake.Dispose();
    ducking.Release();
    if (auto bus = TryGet<GameServices::GameEventBus>(container)) GameServices::GameEventBus::Raise(bus->OnAfterCatMoveIn, cat);

    if (earnEffect) {
        // Without a cat actor the reward flies from (540, 960), the middle of the 1080 x 1920
        // reference screen.
        const Engine::Vector2 from = _newCatActor ? NewCatFxUtils::WorldToHUD(_newCatActor->Position()) : Engine::Vector2{540, 960};
        auto reward = earnEffect->PlayAsync(GameBase::Config::NewCat_Reward_Pencil, from, 0.2f);
        reward.Forget();
    }
    // Lifted only after the reward has been started, so the pencil display stays paused until the
    // effect has begun.
    pencilPause.reset();
    GameServicesScene::NewCatEventLogger::LogNewCatFlowEnded();
}

// Runs inside the long take's notification, so it only starts tweens and detached tasks and never
// waits. A name that matches no branch is ignored.
void NewCatFlow::HandleEvent(const std::string& markerName) {
    auto container = Container();
    // A prefix test, because this marker carries its duration in its name; the others are compared
    // whole.
    if (markerName.rfind("RestoreCamera", 0) == 0) {
        // The number after the last dot is in milliseconds: "RestoreCamera.900" gives 900, so the
        // tweens below take 0.9 s.
        const int milliseconds = Core::ParseHelper::ParseLastInt(markerName, '.');
        auto ownership = TryGet<Framework::CameraOwnership>(container);
        Engine::Ref<Engine::Camera> camera(ownership && ownership->Camera() ? ownership->Camera() : Core::CameraRegistry::World());
        if (!camera) return;
        const float seconds = static_cast<float>(milliseconds) / 1000.0f;
        Engine::Tweens::To([camera] { return camera ? camera->orthographicSize() : 0.0f; },
                           [camera](float v) { if (camera) camera->SetOrthographicSize(v); }, _originalCameraOrthoSize, seconds);
        // Only x returns to 0, the column of the tower view; y stays where SyncWorldCamera put it,
        // at the new floor.
        Engine::DOMoveX(*camera->transform(), 0.0f, seconds);
    } else if (markerName == "ShowNoti") {
        Framework::Noticer::Show(Localization::Formatter::Format(GameData::Texts::Get(Localization::CatAppearLongtake::Noti_MoveIn),
                                                                 GameData::Texts::GetCatName(_newCatType)),
                                 360);
    } else if (markerName == "PlayCatAppearFx") {
        PlayCatAppearFx(_newCatType);
    } else if (markerName == "PlayNewMoveInBox") {
        auto quests = TryGet<GameServices::QuestProvider>(container);
        GameBase::CatType next{};
        GameBase::TowerLevel unlockLevel{};
        // With no further cat to unlock, no effect plays and no new move-in box is added.
        if (quests && quests->TryGetNextCatToUnlock(next, unlockLevel)) PlayNewMoveInBoxFxAsync(unlockLevel).Forget();
    }
}

void NewCatFlow::PlayCatAppearFx(GameBase::CatType cat) { PlayCatAppearFxAsync(cat).Forget(); }

Engine::Task<void> NewCatFlow::PlayCatAppearFxAsync(GameBase::CatType cat) {
    // Holds the flow for the ten seconds below, which outlast the long take itself.
    auto self = shared_from_this();
    auto loading = Core::AddressableUtils::LoadPrefabAsync(CatAppearFxAddress);
    std::shared_ptr<Engine::Prefab> prefab = co_await loading;
    // Looked up after the load, so the plain pointer is not carried across a co_await.
    WorldObjects::TowerActor* tower = Tower();
    if (!prefab || !tower) co_return;
    WorldObjects::BoxActor* box = nullptr;
    // The cat's floor must already stand on the tower; otherwise the effect is skipped without an
    // error.
    if (!tower->TryGet(cat, box) || !box) co_return;
    Engine::Ref<Engine::GameObject> fx(Engine::Instantiate(*prefab));
    const Engine::Vector2 at = box->Position();
    const Engine::Vector3 p = fx->transform()->localPosition();
    // Takes x and y from the floor but keeps the prefab's own z, and so its depth in the scene.
    fx->transform()->SetLocalPosition({at.x, at.y, p.z});
    co_await Engine::Delay(10.0);
    // The effect may have gone with its scene during the delay.
    if (fx) Engine::Destroy(fx.get());
}

Engine::Task<void> NewCatFlow::PlayNewMoveInBoxFxAsync(GameBase::TowerLevel unlockLevel) {
    auto self = shared_from_this();
    auto loading = Core::AddressableUtils::LoadPrefabAsync(NewMoveInBoxFxAddress);
    std::shared_ptr<Engine::Prefab> prefab = co_await loading;
    Engine::Ref<WorldObjects::TowerActor> tower(Tower());
    if (!prefab || !tower) co_return;
    Engine::GameObject* fx = Engine::Instantiate(*prefab);
    auto* controller = fx->GetComponentInChildren<NewMoveInBoxFXController>(true);
    if (!controller) {
        // The controller destroys the effect itself after playing, so only this path, where none
        // exists, has to do it here.
        Engine::Destroy(fx);
        throw Core::InvalidOperationException("The new move-in box effect has no NewMoveInBoxFXController.");
    }
    auto playing = controller->PlayAsync(*tower);
    co_await playing;
    if (!tower) co_return;
    // The real box is added only once the effect has finished, taking the place of the one the
    // effect showed.
    tower->AddMoveInBoxOnTop(unlockLevel, true);
    if (tower->MoveInBox())
        if (auto* box = tower->MoveInBox()->GetComponent<WorldObjects::MoveInBoxActor>()) box->PlayLockAppear();
}

// Returns a reference to the repository's own entry. A missing model is logged, a newly moved-in
// one is added, and it is read back so that the reference is not to a temporary.
GameModels::CatModel& NewCatFlow::GetCatModel(GameBase::CatType cat) {
    auto userData = Container()->Resolve<GameModels::UserData>();
    GameModels::CatModel* model = nullptr;
    if (userData->CatRepo->TryGet(cat, model) && model) return *model;
    Logger.Error("주어진 CatType에 해당하는 CatModel 이 없습니다: " + GameBase::CatTypeUtils::ToStringFast(cat));
    userData->CatRepo->Add(GameModels::CatModel::CreateNewlyMovedIn(cat, Core::StandardTime(0)));
    userData->CatRepo->TryGet(cat, model);
    return *model;
}

}  // namespace GameFeature::NewCatLongtake
