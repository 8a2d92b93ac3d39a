/*
 * Runs the interior shop screen: it lists the interiors of one floor, previews the chosen one in
 * the room and starts its purchase. LoadBox is the hub, reached from Start and from the FloorUp
 * and FloorDown messages that the floor buttons send over the bus. Cell taps and buy clicks return
 * through callbacks set in Start, and BuyInteriorAsync lets the purchase result decide whether the
 * visit ends. Leaving goes through RequestExit, since OnDisable and OnDestroy undo the stage only
 * after such a request. A separate flow plays a story around the first interior's cell, while
 * CreatePrefab builds and wires the widget tree that the installer registers.
 */
#include "GameFeature.InteriorShop/InteriorShopActivity.h"
#include "GameFeature.InteriorShop/InteriorBoughtParticleController.h"

#include <algorithm>

#include "Core/BindingIds.h"
#include "CoreScene/ListView.h"
#include "FrameworkScene/PopupOpener.h"
#include "GameFeature.InteriorDeliveryFlow/InteriorDeliveryFlow.h"
#include "GameFeature.InteriorShop/InteriorShopServant.h"
#include "GameFeature.InteriorShop/InteriorShopStarter.h"
#include "GameFeature.InteriorShop/TowerDimmedLayerFlag.h"
#include "engine/Render/Renderer2D.h"
#include "FrameworkScene/BackKeyInputManager.h"
#include "FrameworkScene/FA.h"
#include "FrameworkScene/GameObjectRegistry.h"
#include "FrameworkScene/InjectTargetList.h"
#include "FrameworkScene/InputLock.h"
#include "FrameworkScene/PopupSfxPlayBehaviour.h"
#include "FrameworkScene/SystemContainer.h"
#include "Framework/InterruptionLock.h"
#include "Framework/MessageBus.h"
#include "GameBase/Nonogram/NonogramLevelKey.h"
#include "GameBase/SaveFlag.h"
#include "GameData/Tables.h"
#include "GameData/Texts.h"
#include "GameFeature.InteriorShop/IInteriorShopServant.h"
#include "GameFeature.InteriorShop/InteriorCollectionView.h"
#include "GameFeature.InteriorShop/InteriorPurchase.h"
#include "GameFeature.InteriorShop/InteriorShopContext.h"
#include "GameFeature.InteriorShop/SpeechBalloons.h"
#include "GameModels/CatRepo.h"
#include "GameModels/CatRepoUtils.h"
#include "GameModels/InteriorUnlockRegistry.h"
#include "GameModels/MissionProgressModel.h"
#include "GameModels/NonogramResultRepo.h"
#include "GameModels/UserData.h"
#include "GameServices/QuestProvider.h"
#include "GameUIBase/UiKit.h"
#include "GameUtils/MissionInfoPopupOpener.h"
#include "GameUtils/VisibilityFlags.h"
#include "ScenarioPlayer.Impl/TextTyper.h"
#include "ScenarioPlayer/IScenarioPlayer.h"
#include "ScenarioPlayer/ScenarioLoader.h"
#include "TimelineUtils/TimelineHaptics.h"
#include "WorldObjects/TowerActor.h"
#include "engine/Assets/Addressables.h"
#include "engine/Scene/GameObject.h"
#include "engine/Scene/Prefab.h"
#include "engine/Scene/RectTransform.h"
#include "engine/Tasks/FrameWaits.h"
#include "engine/Tasks/OperationCanceledException.h"
#include "engine/Tween/TransformTweens.h"
#include "engine/Tween/Tweens.h"
#include "engine/UI/Canvas.h"
#include "engine/UI/Graphic.h"
#include "engine/UI/Mask.h"
#include "engine/UI/ScrollRect.h"
#include "engine/UI/Selectable.h"
#include "engine/UI/Text.h"

namespace GameFeature::InteriorShop {

using GameBase::InteriorKey;
using GameBase::InteriorOwnState;
using GameUIBase::Palette;
using GameUIBase::UiKit;

namespace {
void Haptic(TimelineUtils::ImpactFeedback f) {
    // Get may return nothing, in which case the tap simply has no vibration.
    if (const auto& h = TimelineUtils::TimelineHaptics::Get()) h->Impact(f);
}
// OnEnable subscribes to this list and both teardown paths unsubscribe from it, so a topic added
// here also needs a branch in HandleMessage. The floor entries must match the strings given to
// FloorButton in CreatePrefab.
constexpr const char* Topics[] = {"AttemptToBuyInteriorTutorial", "FloorUp", "FloorDown"};
}  // namespace

// ---- floor buttons ----

void FloorControlWidget::LoadContents(const GameModels::CatRepo& cats, GameBase::CatType cat) {
    // A blocked button is greyed and loses both its raycasts and its interactable state. The
    // Button is looked up on the image's own object, so the image passed in must be the one that
    // sits beside it. A missing image is skipped.
    auto apply = [](Engine::Image* button, bool blocked) {
        if (!button) return;
        button->SetColor(blocked ? Engine::Color(0.5f, 0.5f, 0.5f, 1) : Engine::Color(1, 1, 1, 1));
        button->SetRaycastTarget(!blocked);
        if (auto* b = button->gameObject()->GetComponent<Engine::Button>()) b->SetInteractable(!blocked);
    };
    // The two ends are tested separately, so a cat that is on the top and the base floor at once,
    // as with a single floor, gets both buttons greyed.
    apply(_floorUpButton, GameModels::CatRepoUtils::IsOnTopFloor(cats, cat));
    apply(_floorDownButton, GameModels::CatRepoUtils::IsOnBaseFloor(cats, cat));
}

// ---- mission widget ----

void InteriorShopMissionWidget::Inject(Engine::InjectContext& context) {
    if (!_questProvider) _questProvider = context.TryResolve<GameServices::QuestProvider>();
    if (!_missionInfoPopupOpener) _missionInfoPopupOpener = context.TryResolve<GameUtils::MissionInfoPopupOpener>();
}

// The progress is read once per enabling and is not refreshed while the widget stays visible.
// Without a provider or a mission in progress the container is hidden, and a fulfilled mission
// hides it too. Only the child container is switched off, never this object, so OnEnable can run
// again later and bring it back.
void InteriorShopMissionWidget::OnEnable() {
    const GameData::MissionInfo* info = nullptr;
    if (!_questProvider || !_questProvider->TryGetInProgressMissionInfo(info) || !info) {
        if (_container) _container->SetActive(false);
        return;
    }
    const GameBase::MissionProgressSummary summary = _questProvider->SummarizeInProgressMissionProgress();
    if (_container) _container->SetActive(!summary.IsFulfilled());
    if (_progressText) _progressText->SetText(summary.GetDisplayString());
}

// The mission is asked for again instead of being kept from OnEnable, because it may have changed
// or ended since the text was written.
void InteriorShopMissionWidget::HandleOnClick() {
    const GameData::MissionInfo* info = nullptr;
    if (!_questProvider || !_missionInfoPopupOpener || !_questProvider->TryGetInProgressMissionInfo(info) || !info) return;
    _missionInfoPopupOpener->OpenAsync(info->Key(), true).Forget();
}

// ---- activity ----

void InteriorShopActivity::Inject(Engine::InjectContext& context) {
    // What comes from TryResolve may be absent, so this class tests those members before it
    // dereferences them. The servant is used without such a test and has to be bound.
    _context = context.Resolve<InteriorShopContext>();
    _servant = context.Resolve<IInteriorShopServant>();
    _system = context.TryResolve<Framework::SystemContainer>();
    _interruptionLock = _system ? _system->InterruptionLock : nullptr;
    _hideOnInteriorShopFlag = context.TryResolve<GameUtils::HideOnInteriorShopFlag>();
    _interiorPurchaseInitiator = context.TryResolve<InteriorPurchaseInitiator>();
    _catRepo = context.Resolve<GameModels::CatRepo>();
    _unlockRegistry = context.TryResolve<GameModels::InteriorUnlockRegistry>();
    _saveFlag = context.TryResolve<GameBase::SaveFlag>();
}

void InteriorShopActivity::Awake() {
    if (!_context) return;
    _context->Exit->Initialize(gameObject());
    // The frame rectangle is laid out in CreatePrefab. It is handed over here, ahead of the first
    // FocusCat call, which comes from LoadBox in Start.
    _context->CameraController->Initialize(_cameraFrameRect);
}

void InteriorShopActivity::OnEnable() {
    // If the scope is still filled from an earlier enabling, the new lock is taken first and the
    // old one is released afterwards.
    if (_interruptionLock) _interruptionScope.emplace(_interruptionLock->Lock());
    if (_hideOnInteriorShopFlag) _hideOnInteriorShopFlag->Set();
    if (_system && _system->BackKeyInputManager) {
        _system->BackKeyInputManager->Add(this, BackKeyPriority);
        _joinedBackKey = true;
    }
    // OnDisable keeps the subscriptions when no exit was requested, so a later enabling can arrive
    // here still subscribed. The flag stops each topic from being handled twice. The handlers hold
    // a Ref, which reads as null once the activity is destroyed, and copy the topic into a string
    // of their own.
    if (_system && _system->MessageBus && !_listening) {
        Engine::Ref<InteriorShopActivity> self(this);
        for (const char* topic : Topics)
            _system->MessageBus->SubscribeTopic(this, topic, [self, t = std::string(topic)](const std::any&) {
                if (self) self->HandleMessage(t);
            });
        _listening = true;
    }
}

void InteriorShopActivity::Start() {
    if (!_context) return;
    // The environment has to stand before LoadBox, which sets the stage and focuses the camera on
    // a floor.
    _servant->SetupEnvironment();
    auto fa = Framework::FA::Begin("InteriorShop_Entered");
    if (_context->InitialCatType) fa = fa.Add("InitialCatType", GameBase::CatTypeUtils::ToStringFast(*_context->InitialCatType));
    fa.Log();
    if (_collectionView) {
        Engine::Ref<InteriorShopActivity> self(this);
        // Both callbacks are in place before LoadBox fills the list, so no cell is shown without a
        // handler behind it.
        _collectionView->OnClickCell = [self](InteriorCell* c, InteriorKey k) { if (self) self->HandleSelectInterior(c, k); };
        _collectionView->OnClickBuy = [self](InteriorCell* c, InteriorKey k, bool p) { if (self) self->HandleOnClickBuy(c, k, p); };
    }
    LoadBox(_context->BoxChooser->ChosenBox());
}

// The back key, joined in OnEnable, only asks for an exit. The teardown follows in OnDisable and
// OnDestroy, which check for that request.
bool InteriorShopActivity::Invoke() {
    if (_context) _context->Exit->RequestExit();
    return true;
}

void InteriorShopActivity::HandleMessage(const std::string& topic) {
    if (topic == "AttemptToBuyInteriorTutorial") {
        // The tutorial purchase is fixed to the Normal cat's First interior, whatever floor or
        // cell is selected at that moment.
        BuyInteriorAsync(InteriorKey(GameBase::CatType::Normal, GameBase::InteriorIndex::First)).Forget();
    } else if (topic == "FloorUp" || topic == "FloorDown") {
        WorldObjects::BoxActor* box = _presentingBox.get();
        if (!box || !_catRepo) return;
        const GameBase::CatType cat = box->CatType();
        const bool up = topic == "FloorUp";
        // At either end the message is dropped before FloorUp or FloorDown is called, so neither
        // is asked for a floor beyond the last. The greyed buttons already prevent this for taps,
        // but a message can come from elsewhere on the bus.
        if (up ? GameModels::CatRepoUtils::IsOnTopFloor(*_catRepo, cat) : GameModels::CatRepoUtils::IsOnBaseFloor(*_catRepo, cat)) return;
        const GameModels::CatModel& next =
            up ? GameModels::CatRepoUtils::FloorUp(*_catRepo, cat) : GameModels::CatRepoUtils::FloorDown(*_catRepo, cat);
        // ChooseBox may find no box for the cat; LoadBox then logs an error and leaves the current
        // floor as it is.
        LoadBox(_context->BoxChooser->ChooseBox(next.Type));
    } else {
        // The bus carries the whole game's topics: one the shop does not know is not its business.
        _logger.Warning("Unhandled topic: " + topic);
    }
}

// Turns off the new mark of every interior the list has recorded as seen. Keys whose mark is
// already off, for instance after a tap, are skipped, and the save is flagged only on a real
// change. With three seen keys of which one is marked, there is one Set and one dirty flag.
void InteriorShopActivity::ClearSeenNewMarks() {
    if (!_collectionView || !_unlockRegistry) return;
    bool changed = false;
    for (const InteriorKey& key : _collectionView->SeenInteriorKeys) {
        if (!(*_unlockRegistry)[key]) continue;
        _unlockRegistry->Set(key, false);
        changed = true;
    }
    if (changed && _saveFlag) _saveFlag->IsDirty = true;
}

// Switches the whole screen to one floor. The null test comes first, so a failed choice changes
// nothing: the old preview, list and stage all stay.
void InteriorShopActivity::LoadBox(WorldObjects::BoxActor* floor) {
    if (!floor) {
        _logger.Error("No floor to show.");
        return;
    }
    const GameBase::CatType cat = floor->CatType();
    Framework::FA::Begin("InteriorShop_PresentBox").Add("CT", static_cast<int>(cat)).Log();
    // Must run before LoadContents below gives the list another floor's interiors, while the seen
    // keys still describe the floor being left.
    ClearSeenNewMarks();
    ClearPreview();
    _presentingBox = floor;
    // The model is kept as a member because later taps look up the owned or locked state in it and
    // the purchase is given it too. It must be rebuilt together with the presented box, or keys
    // would be looked up in another floor's model.
    _interiorCollectionModel = _servant->BakeInteriorCollectionModel(cat);
    if (_floorControlWidget && _catRepo) _floorControlWidget->LoadContents(*_catRepo, cat);
    if (_collectionView) _collectionView->LoadContents(_interiorCollectionModel.List);
    // The second argument is worked out before FocusCat runs, so it tells the servant whether the
    // camera was unfocused before this floor was shown. Swapping the two calls could change its
    // value.
    _servant->SetStageForCat(cat, !_context->CameraController->IsFocused());
    _context->CameraController->FocusCat(cat);
    const GameModels::CatModel* model = nullptr;
    if (_context->EventBus->OnSelectBox && _catRepo && _catRepo->TryGet(cat, model)) _context->EventBus->OnSelectBox(*model);
}

// Handles a tap on a cell, and also the first half of a buy click. Every tap drops the old
// selection and the new mark. An interior that is not locked is then selected and previewed, while
// a locked one shows its unlock level, hops and leaves the room without a preview. Listeners are
// told in both cases.
void InteriorShopActivity::HandleSelectInterior(InteriorCell* cell, InteriorKey key) {
    if (_collectionView) _collectionView->DeselectCell();
    if (_unlockRegistry && (*_unlockRegistry)[key]) {
        _unlockRegistry->Set(key, false);
        if (_saveFlag) _saveFlag->IsDirty = true;
    }
    if (cell) cell->HideNewBadge();
    const InteriorModel& model = _interiorCollectionModel[key];
    if (model.OwnState != InteriorOwnState::Locked) {
        if (_collectionView) _collectionView->SelectCell(key);
        Haptic(TimelineUtils::ImpactFeedback::Light);
        ReplacePreview(key.Index());
    } else {
        if (cell) {
            cell->PopLockedBubble(_servant->GetTowerLevelToUnlockInterior(*model.InteriorInfo));
            Engine::Transform* t = cell->transform();
            // The running hop is ended before y is read; otherwise quick taps would measure from a
            // cell in mid-air and let it creep upwards. From a resting y of -20 the hop aims at
            // -12.
            Engine::Tweens::Kill(t, true);
            const float y = t->localPosition().y;
            Engine::DOLocalMoveY(*t, y + 8, 0.2f).SetEase(Engine::Ease::InOutFlash, 2);
        }
        Haptic(TimelineUtils::ImpactFeedback::Heavy);
        ClearPreview();
    }
    if (_context->EventBus->OnSelectInterior) _context->EventBus->OnSelectInterior(key, model.OwnState);
}

void InteriorShopActivity::HandleOnClickBuy(InteriorCell* cell, InteriorKey key, bool) {
    // Selecting first puts the preview in the room and clears the new mark before the purchase
    // begins, just as a plain tap would.
    HandleSelectInterior(cell, key);
    BuyInteriorAsync(key).Forget();
}

// Runs a purchase from start to result, and does nothing when no initiator is bound. The screen
// stays open on a cancelled purchase and closes when a delivery or a nonogram game has started.
Engine::Task<void> InteriorShopActivity::BuyInteriorAsync(InteriorKey key) {
    if (!_interiorPurchaseInitiator) co_return;
    Engine::Ref<InteriorShopActivity> self(this);
    // The handler is built once and reused for later purchases. It goes through a Ref because the
    // initiator may call it while the activity is being destroyed.
    if (!_handle_InteriorPurchasePopup_OnShowInterior)
        _handle_InteriorPurchasePopup_OnShowInterior = [self](InteriorKey k) {
            if (self) self->Handle_InteriorPurchaseInitiator_OnShowInterior(k);
        };
    // The activity may be gone when the purchase returns. The code after the await therefore works
    // on this local copy and touches no member.
    auto context = _context;
    auto initiating = _interiorPurchaseInitiator->InitiateAsync(key, _interiorCollectionModel, _handle_InteriorPurchasePopup_OnShowInterior);
    const auto result = co_await initiating;
    if (!context) co_return;
    switch (result) {
        case InteriorPurchaseInitiator::ResultType::InteriorDeliveryStarted:
            // This has to precede the exit request, so that the closing sound is already
            // suppressed when the exit begins.
            Framework::PopupSfxPlayBehaviour::SuppressPlayCloseForAMoment();
            context->Exit->RequestExit();
            break;
        case InteriorPurchaseInitiator::ResultType::NonogramGameStartedForMoreGold: context->Exit->RequestExit(); break;
        case InteriorPurchaseInitiator::ResultType::Cancelled: break;
    }
}

// Called by the initiator when the purchase turns to an interior, which need not be the one last
// tapped. It repeats the selection steps for that key, but looks the cell up itself, since the
// interior may have no shown cell, and reports the state as Unlocked without consulting the model.
void InteriorShopActivity::Handle_InteriorPurchaseInitiator_OnShowInterior(InteriorKey key) {
    ReplacePreview(key.Index());
    if (_collectionView) _collectionView->SelectCell(key);
    if (_unlockRegistry && (*_unlockRegistry)[key]) {
        _unlockRegistry->Set(key, false);
        if (_saveFlag) _saveFlag->IsDirty = true;
    }
    if (_collectionView)
        if (InteriorCell* cell = _collectionView->FindShownCell(key)) cell->HideNewBadge();
    if (_context->EventBus->OnSelectInterior) _context->EventBus->OnSelectInterior(key, InteriorOwnState::Unlocked);
}

void InteriorShopActivity::ReplacePreview(GameBase::InteriorIndex index) {
    WorldObjects::BoxActor* box = _presentingBox.get();
    if (!box) return;
    const InteriorKey key(box->CatType(), index);
    // Choosing the same interior again keeps the existing preview, so a tap followed by a buy
    // click does not rebuild it. If the preview object has been destroyed meanwhile, the Ref is
    // null and a new one is made although the key matches.
    if (_interiorPreview.first && _interiorPreview.second == key) return;
    ClearPreview();
    _interiorPreview = {Engine::Ref<Engine::GameObject>(InteriorPreviewHelper::CreatePreview(*box, index)), key};
}

void InteriorShopActivity::ClearPreview() {
    // The key is tested as well as the object, because the preview may have been destroyed from
    // outside while its key is still stored. Both are reset together, so the pair never names an
    // interior without a preview.
    if (_interiorPreview.first || _interiorPreview.second.GetRawValue() != 0) {
        InteriorPreviewHelper::DestroyPreview(_interiorPreview.first.get());
        _interiorPreview = {Engine::Ref<Engine::GameObject>(), InteriorKey()};
    }
}

void InteriorShopActivity::OnDisable() {
    // Being switched off without an exit request leaves the lock, the stage, the camera and the
    // listeners in place, ready for the screen to be enabled again.
    if (!_context || !_context->Exit->IsExitRequested()) return;
    _interruptionScope.reset();
    if (_hideOnInteriorShopFlag) _hideOnInteriorShopFlag->Unset();
    // The camera is given the height of the floor last shown. If that box no longer exists, this
    // step is skipped and the rest of the teardown continues.
    if (WorldObjects::BoxActor* box = _presentingBox.get()) _context->CameraController->DefocusCat(box->Position().y);
    _servant->UnsetStage();
    if (_joinedBackKey && _system && _system->BackKeyInputManager) _system->BackKeyInputManager->Remove(this);
    _joinedBackKey = false;
    if (_listening && _system && _system->MessageBus)
        for (const char* topic : Topics) _system->MessageBus->UnsubscribeTopic(this, topic);
    _listening = false;
}

void InteriorShopActivity::OnDestroy() {
    // Without a requested exit (the scene going away) the listeners still go.
    if (_joinedBackKey && _system && _system->BackKeyInputManager) _system->BackKeyInputManager->Remove(this);
    // After a requested exit OnDisable has already cleared this flag, so nothing is unsubscribed
    // twice.
    if (_listening && _system && _system->MessageBus)
        for (const char* topic : Topics) _system->MessageBus->UnsubscribeTopic(this, topic);
    _joinedBackKey = _listening = false;
    if (!_context || !_context->Exit->IsExitRequested()) return;
    // The floor on show at the end never passes through another LoadBox, so its seen marks are
    // settled here.
    ClearSeenNewMarks();
    ClearPreview();
    _servant->TearDownEnvironment();
}

// ---- tutorial ----

void InteriorShopTutorialFlow::Inject(Engine::InjectContext& context) {
    _system = context.TryResolve<Framework::SystemContainer>();
    _userData = context.TryResolve<GameModels::UserData>();
    _registry = context.TryResolve<Framework::GameObjectRegistry>();
    _player = context.TryResolve<ScenarioPlayer::IScenarioPlayer>();
    // Held weakly, so that this component does not keep the container alive. RunAsync uses it to
    // look for the story player a second time.
    _container = context.Container().weak_from_this();
}

// True in the first mission, once the normal mode level with index 1 is completed and while the
// Normal cat still lacks the First interior. Owning that interior makes it false, so the guide
// does not start again after the purchase.
bool InteriorShopTutorialFlow::ShouldShowInteriorGuide(const GameModels::UserData& u) {
    return u.MissionProgress->IsFirstMissionInProgress() &&
           u.NonogramNormalModeResultRepo->IsCompleted(static_cast<GameBase::Nonogram::NonogramLevelIndex>(1)) &&
           !(*u.CatRepo)[GameBase::CatType::Normal].InteriorInven.Owns(GameBase::InteriorIndex::First);
}

void InteriorShopTutorialFlow::OnEnable() {
    if (_userData && ShouldShowInteriorGuide(*_userData)) RunAsync().Forget();
}

void InteriorShopTutorialFlow::OnDisable() { Cleanup(); }

// Both OnDisable and RunAsync call this, in either order. The flag makes the second call do
// nothing.
void InteriorShopTutorialFlow::Cleanup() {
    if (!_needCleanup) return;
    if (_registry) _registry->Unregister(CellId);
    _needCleanup = false;
}

Engine::Task<void> InteriorShopTutorialFlow::RunAsync() {
    Engine::Ref<InteriorShopTutorialFlow> self(this);
    _running = true;
    // Clears the running flag on every way out of the coroutine, including an exception. It holds
    // a Ref because the coroutine can outlive the component.
    struct RunningScope {
        Engine::Ref<InteriorShopTutorialFlow> Self;
        ~RunningScope() {
            if (Self) Self->_running = false;
        }
    } running{self};
    InteriorCell* cell = nullptr;
    {
        // Input stays locked only while waiting for the cell. The inner block ends before the
        // story starts, so the player can tap through it.
        std::optional<Framework::InputLock::LockScope> lock;
        if (_system && _system->InputLock) lock.emplace(_system->InputLock->Lock());
        // Looks once per frame until the list shows the First interior. The component is tested
        // before each look, since it can be destroyed during the wait.
        while (true) {
            if (!self) break;
            cell = _collection ? _collection->FindShownCellByInteriorId(GameBase::InteriorIndex::First) : nullptr;
            if (cell) break;
            co_await Engine::NextFrame();
        }
    }
    // The loop ends either with the component gone or with a cell found, so the cell is not null
    // beyond this test.
    if (!self) {
        _logger.Error("튜토리얼 재생 전에 게임오브젝트가 파괴되었습니다.");
        co_return;
    }
    if (_registry) _registry->Register(CellId, cell->gameObject());
    if (_hideWhilePlayingScenario) _hideWhilePlayingScenario->SetActive(false);
    // Set before the story plays, so that OnDisable withdraws the registered cell if the screen
    // goes away halfway through.
    _needCleanup = true;
    // The list may destroy the cell during the story. The Ref reveals that afterwards, where the
    // raw pointer could not.
    Engine::Ref<InteriorCell> cellRef(cell);
    auto player = _player;
    // The player may not have been bound yet when Inject ran, so the container is asked once more
    // just before playing.
    if (!player)
        if (auto container = _container.lock()) player = container->TryResolve<ScenarioPlayer::IScenarioPlayer>();
    if (player) {
        try {
            auto story = player->PlayAsync(ScenarioPlayer::ScenarioLoader::Load(Story));
            co_await story;
        } catch (const Engine::OperationCanceledException&) {
            // A skipped story ends like one played through.
        }
    } else {
        _logger.Warning("No story player: the introduction is skipped.");
    }
    if (!self) co_return;
    Cleanup();
    if (cellRef) cellRef->HighlightBuyButton();
    // The balloon controller sits on the object that is activated next. Hiding first keeps an old
    // balloon from reappearing, and the talk starts last because its object must be active by
    // then.
    if (_speechBalloonController) _speechBalloonController->HideImmediate();
    if (_hideWhilePlayingScenario) _hideWhilePlayingScenario->SetActive(true);
    if (_speechBalloonController) _speechBalloonController->TalkAsync(SpeechBalloonTextProvider::GetTutorialSpeech()).Forget();
}

// ---- template ----

namespace {

Engine::Text* LabelIn(Engine::Transform* parent, const std::string& text, float size, Engine::Color color) {
    auto* t = UiKit::Label(parent, text, size, color, {18, 8});
    t->SetWrap(true);
    return t;
}

// Builds a balloon with a typed text. Its tail is a 50 by 50 square turned by 45 degrees, about 71
// from corner to corner, and has the balloon's own white so that the two read as one shape. The
// text is added after the tail and so lies above it.
SpeechBalloonPresenter* MakeBalloon(Engine::Transform* parent, const std::string& name) {
    auto* go = UiKit::Box(name, parent, {0, 0.5f}, {650, 0}, {680, 190});
    auto* group = go->AddComponent<Engine::CanvasGroup>();
    UiKit::Panel(go, Palette::Hex(0xFFFFFF), 48)->SetRaycastTarget(false);
    auto* tail = UiKit::Box("Tail", go->transform(), {0, 0.5f}, {-6, -30}, {50, 50});
    UiKit::Panel(tail, Palette::Hex(0xFFFFFF), 12)->SetRaycastTarget(false);
    tail->transform()->SetLocalRotation(Engine::Quaternion::Euler(0, 0, 45));
    auto* text = LabelIn(go->transform(), "", 38, Palette::Dark());
    auto* typer = text->gameObject()->AddComponent<ScenarioPlayer::TextTyper>();
    typer->_textComp = text;
    auto* balloon = go->AddComponent<SpeechBalloonPresenter>();
    balloon->_canvasGroup = group;
    balloon->_talkText = typer;
    return balloon;
}

// The button only sends its topic; HandleMessage in the activity does the work. It holds the
// system weakly, so a tap after the system is gone does nothing. The returned image is null if the
// target graphic is of another type, which LoadContents tolerates.
Engine::Image* FloorButton(Engine::Transform* parent, const char* name, Engine::Vector2 pos, const char* label, const char* topic,
                           std::shared_ptr<Framework::SystemContainer> system) {
    auto* button = UiKit::MakeButton(name, parent, {1, 0.5f}, pos, {130, 130}, Palette::Sky(), label, nullptr,
                                     GameUIBase::ButtonSize::Small);
    std::weak_ptr<Framework::SystemContainer> weak = system;
    button->onClick.AddListener([weak, t = std::string(topic)] {
        if (auto s = weak.lock())
            if (s->MessageBus) s->MessageBus->Send(t);
    });
    return dynamic_cast<Engine::Image*>(button->targetGraphic());
}

}  // namespace

// Builds the screen in code and fills the component fields by hand. The click handlers capture
// Refs to the components, so a click that comes after their destruction is ignored.
Engine::Prefab InteriorShopActivity::CreatePrefab(std::shared_ptr<Framework::SystemContainer> system) {
    return Engine::Prefab::UI(Address, [system](Engine::GameObject& root) {
        UiKit::Stretch(&root);
        auto* activity = root.AddComponent<InteriorShopActivity>();
        Engine::Ref<InteriorShopActivity> self(activity);

        // The carpenter and the balloons at the top.
        auto* top = UiKit::Box("Carpenter", root.transform(), {0.5f, 1}, {0, -330}, {1080, 300});
        auto* figure = UiKit::Box("Figure", top->transform(), {0, 0.5f}, {170, 0}, {210, 240});
        UiKit::Panel(figure, Palette::Peach(), 100)->SetRaycastTarget(false);
        auto* face = UiKit::Box("Face", figure->transform(), {0.5f, 0.5f}, {0, 20}, {130, 130});
        UiKit::Panel(face, Palette::Cream(), 65)->SetRaycastTarget(false);
        auto* cap = UiKit::Box("Cap", figure->transform(), {0.5f, 1}, {0, -20}, {170, 60});
        UiKit::Panel(cap, Palette::Rose(), 26)->SetRaycastTarget(false);
        auto* tool = UiKit::Box("Tool", figure->transform(), {1, 0}, {-30, 40}, {80, 80});
        UiKit::Icon(tool, "icon_shop")->SetRaycastTarget(false);
        auto* balloons = top->AddComponent<SpeechBalloonController>();
        // The talk animation gets the figure alone. Face, cap and tool are its children and move
        // with it, while the balloons are its siblings and keep still.
        balloons->_carpenterTalkAnimation = figure->transform();
        balloons->_speechBalloons = {MakeBalloon(top->transform(), "Balloon0"), MakeBalloon(top->transform(), "Balloon1")};

        // The frame in which the room is shown.
        auto* frame = UiKit::Box("CameraFrame", root.transform(), {0.5f, 0}, {0, 1080}, {1080, 760});
        activity->_cameraFrameRect = frame->rectTransform();

        auto* floors = UiKit::Box("FloorControl", root.transform(), {1, 0}, {-90, 1080}, {150, 400});
        auto* floorWidget = floors->AddComponent<FloorControlWidget>();
        // The centres lie 180 apart and each button is 130 high, which leaves a gap of 50 between
        // them.
        floorWidget->_floorUpButton = FloorButton(floors->transform(), "FloorUpButton", {-75, 90}, "^", "FloorUp", system);
        floorWidget->_floorDownButton = FloorButton(floors->transform(), "FloorDownButton", {-75, -90}, "v", "FloorDown", system);
        activity->_floorControlWidget = floorWidget;

        // The mission in progress, top right under the balloons.
        auto* mission = UiKit::Box("MissionWidget", root.transform(), {1, 1}, {-150, -540}, {240, 90});
        auto* missionWidget = mission->AddComponent<InteriorShopMissionWidget>();
        // The visible box is a child of the widget's object, because the widget hides the box when
        // there is no mission and has to stay enabled itself. This panel keeps its raycasts for
        // the button, and the flag icon gives its own up.
        auto* missionBox = UiKit::Box("Container", mission->transform(), {0.5f, 0.5f}, {0, 0}, {240, 90});
        UiKit::Panel(missionBox, Palette::Cream(), 40);
        auto* missionButton = missionBox->AddComponent<Engine::Button>();
        Engine::Ref<InteriorShopMissionWidget> mw(missionWidget);
        missionButton->onClick.AddListener([mw] { if (mw) mw->HandleOnClick(); });
        auto* flagIcon = UiKit::Box("Flag", missionBox->transform(), {0, 0.5f}, {50, 0}, {64, 64});
        UiKit::Icon(flagIcon, "icon_quest_mission")->SetRaycastTarget(false);
        auto* progressBox = UiKit::Box("Progress", missionBox->transform(), {0.5f, 0.5f}, {30, 0}, {150, 70});
        missionWidget->_progressText = UiKit::Label(progressBox->transform(), "", 38, Palette::Dark(), {0, 0});
        missionWidget->_container = missionBox;

        // The list at the bottom.
        auto* tray = UiKit::Box("ListTray", root.transform(), {0.5f, 0}, {0, 300}, {1080, 600});
        UiKit::Panel(tray, Palette::Hex(0xFFF1DC, 0.96f), 56)->SetRaycastTarget(false);
        auto* scrollGo = UiKit::Box("Scroll", tray->transform(), {0.5f, 0.5f}, {0, -10}, {1040, 470});
        auto* scroll = scrollGo->AddComponent<Engine::ScrollRect>();
        auto* viewport = Engine::GameObject::CreateUI("Viewport", scrollGo->transform());
        UiKit::Stretch(viewport);
        viewport->AddComponent<Engine::RectMask2D>();
        UiKit::Panel(viewport, Palette::Hex(0xFFFFFF, 0.01f), 0);  // catches drags between cells
        auto* content = Engine::GameObject::CreateUI("Content", viewport->transform());
        auto* contentRect = content->rectTransform();
        // Anchors and pivot sit at the left middle, so when the content gets wider than its
        // initial 0 it grows to the right from the viewport's left edge.
        contentRect->SetAnchorMin({0, 0.5f});
        contentRect->SetAnchorMax({0, 0.5f});
        contentRect->SetPivot({0, 0.5f});
        contentRect->SetSizeDelta({0, 460});
        scroll->SetViewport(viewport->rectTransform());
        scroll->SetContent(contentRect);
        scroll->horizontal = true;
        scroll->vertical = false;
        auto* wheel = scrollGo->AddComponent<ScrollWheelFeeder>();
        wheel->_scrollRect = scroll;
        auto* list = scrollGo->AddComponent<Core::ListView>();
        list->ScrollRect = scroll;
        list->Content = contentRect;
        list->PaddingStart = 10;
        list->PaddingEnd = 10;
        list->Space = 6;
        auto* collection = scrollGo->AddComponent<InteriorCollectionView>();
        collection->_listView = list;
        std::shared_ptr<GameModels::InteriorUnlockRegistry> registry;
        // The registry is read when a cell is made, not when the prefab is built, because Inject
        // fills that member only later.
        collection->_interiorCell = [self](Engine::Transform* parent) {
            return InteriorCell::Create(parent, self ? self->_unlockRegistry : nullptr);
        };
        activity->_collectionView = collection;

        auto* back = UiKit::MakeCloseButton("CloseButton", root.transform(), {1, 1}, {-80, -230}, {110, 110});
        back->onClick.AddListener([self] { if (self && self->_context) self->_context->Exit->RequestExit(); });

        auto* tutorial = root.AddComponent<InteriorShopTutorialFlow>();
        tutorial->_hideWhilePlayingScenario = top;
        tutorial->_speechBalloonController = balloons;
        tutorial->_collection = collection;
        // Components that need Inject have to be listed here. The floor widget is left out because
        // LoadBox passes it the cat repo directly.
        root.AddComponent<Framework::InjectTargetList>()->Targets = {activity, balloons, missionWidget, tutorial};
    });
}

void InteriorShopActivity::Register(std::shared_ptr<Framework::SystemContainer> system) {
    // Removing the old entry first lets the screen be registered again with a new system, as
    // happens when the installer runs twice.
    Engine::Addressables::Unregister(Address);
    // The registration can outlast the system, so it holds it weakly. If the system is gone when
    // the prefab is built, the screen is still made, but its floor buttons send nothing.
    std::weak_ptr<Framework::SystemContainer> weak = system;
    Engine::Addressables::RegisterBuilder<Engine::Prefab>(Address, [weak] {
        return std::make_shared<Engine::Prefab>(CreatePrefab(weak.lock()));
    });
}

// ---- installer ----

void InteriorShopInstaller::Install(Engine::DiContainer& container) {
    auto system = container.TryResolve<Framework::SystemContainer>();
    InteriorShopActivity::Register(system);
    InteriorPurchasePopup::Register(system);
    InteriorDeliveryFlow::InteriorDeliveryFlow::Register();
    InteriorBoughtParticleControlTrack::Register();
    // The renderer is looked up when the flag is first created, not during installation. If none
    // is bound under this id, the flag is given null.
    container.Bind<TowerDimmedLayerFlag>().FromFactory([](Engine::DiContainer& c) {
        return std::make_shared<TowerDimmedLayerFlag>(c.TryResolve<Engine::SpriteRenderer>(Core::BindingIds::TowerDimmedLayer).get());
    });
    container.BindInterfacesTo<InteriorShopStarter, GameServices::IInteriorShopStarter>();
    container.BindInterfacesTo<InteriorShopServant, IInteriorShopServant>();
    container.Bind<InteriorDeliveryFlow::InteriorDeliveryFlowStarter>();
    container.Bind<InteriorPurchasePopupOpener>().FromFactory([](Engine::DiContainer& c) {
        return std::make_shared<InteriorPurchasePopupOpener>(c.Resolve<Framework::PopupOpener>());
    });
    container.Bind<InteriorPurchaseInitiator>();
    container.Bind<InteriorDeliveryFlow::MissionFlagEarnFlow>();
}

}  // namespace GameFeature::InteriorShop
