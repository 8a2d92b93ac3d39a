/*
 * Runs the purchase of an interior from the first tap to the start of its delivery, and builds the
 * popup and the in-room preview that go with it. The initiator opens the popup through the opener,
 * sets its callbacks and waits on a task that the popup completes with a key on purchase or with
 * nothing on closing. A key then passes an ownership check and the servant's purchase before the
 * delivery is started and the popup is told to leave. The popup object is reused between openings,
 * so its disabling has to put back whatever an opening changed. The preview code stands apart: it
 * copies a placed piece's sprites into a separate object with an endless tween, which must be
 * stopped when that object is destroyed.
 */
#include "GameFeature.InteriorShop/InteriorPurchase.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "CoreScene/SceneExtensionMethods.h"
#include "FrameworkScene/FA.h"
#include "FrameworkScene/IPopupExit.h"
#include "FrameworkScene/InputLock.h"
#include "FrameworkScene/PopupConfig.h"
#include "FrameworkScene/PopupExits.h"
#include "FrameworkScene/PopupOpener.h"
#include "FrameworkScene/PopupTweenExit.h"
#include "FrameworkScene/SystemContainer.h"
#include "GameData/Tables.h"
#include "GameData/Texts.h"
#include "GameFeature.InteriorDeliveryFlow/InteriorDeliveryFlow.h"
#include "GameFeature.InteriorShop/InteriorBoughtParticleController.h"
#include "GameFeature.InteriorShop/IInteriorShopServant.h"
#include "GameModels/CatRepo.h"
#include "GameServices/GameEventBus.h"
#include "GameUIBase/FrameworkTemplates.h"
#include "GameUIBase/InfoFills.h"
#include "GameUIBase/UiKit.h"
#include "GameUtils/NotEnoughGoldFlow.h"
#include "Localization/TextKeys.h"
#include "WorldObjects/TowerActor.h"
#include "engine/Animation/ParticleSystem.h"
#include "engine/Animation/PlayableDirector.h"
#include "engine/Animation/TimelineAsset.h"
#include "engine/Assets/Addressables.h"
#include "engine/DI/DiContainer.h"
#include "engine/Render/Renderer2D.h"
#include "engine/Scene/GameObject.h"
#include "engine/Scene/Prefab.h"
#include "engine/Scene/RectTransform.h"
#include "engine/Tasks/FrameWaits.h"
#include "engine/Tween/TransformTweens.h"
#include "engine/Tween/Tweens.h"
#include "engine/UI/Canvas.h"
#include "engine/UI/Graphic.h"
#include "engine/UI/ParticleGraphic.h"
#include "engine/UI/Selectable.h"
#include "engine/UI/Text.h"

namespace GameFeature::InteriorShop {

using GameBase::InteriorKey;
using GameBase::InteriorOwnState;
using GameUIBase::Palette;
using GameUIBase::UiKit;
using Keys = ::Localization::InteriorShop;

// ---- popup ----

const InteriorModel* InteriorPurchasePopup::CurrentModel() const {
    // The pointer leads into _interiorModels, so it is good only until LoadContents replaces the
    // list or OnDisable clears it. An empty list gives null even though _currentIndex rests at 0.
    if (_currentIndex < 0 || _currentIndex >= static_cast<int>(_interiorModels.size())) return nullptr;
    return &_interiorModels[static_cast<std::size_t>(_currentIndex)];
}

// Called by the opener after each opening, with notify false: the callbacks are set only after
// that, so the first interior shown is not reported through OnShowInterior.
void InteriorPurchasePopup::LoadContents(const std::vector<InteriorModel>& models, int index, bool notify) {
    _interiorModels = models;
    // at() throws on an index outside the list, before anything is logged or drawn. The key is
    // copied here and stays usable whatever happens to the list later.
    const InteriorKey key = _interiorModels.at(static_cast<std::size_t>(index)).InteriorKey();
    Framework::FA::Begin("InteriorPurchase_PopupOpen").Add("IK", static_cast<int>(key.GetRawValue())).Log();
    ChangeIndex(index);
    if (notify && OnShowInterior) OnShowInterior(key);
}

// Redraws the whole popup for one entry. The index is stored before it is checked, so one outside
// the list leaves the old picture on screen while CurrentModel returns null. Each view is optional
// and is skipped when it was not set.
void InteriorPurchasePopup::ChangeIndex(int index) {
    _currentIndex = index;
    const InteriorModel* model = CurrentModel();
    if (!model) return;
    if (_interiorInfoFill) _interiorInfoFill->LoadContents(*model->InteriorInfo);
    if (_nameText) _nameText->SetText(GameData::Texts::GetInteriorName(model->InteriorKey()));
    if (_interiorThumbnailFill) _interiorThumbnailFill->LoadContents(model->InteriorKey());
    if (_catColorSchemeFill) _catColorSchemeFill->LoadContents(model->CatType());
    if (_missionFlag) _missionFlag->SetActive(model->IsRequiredByMission);
    // A null override brings back the button's normal sprite. The inactive look is only a picture:
    // the button still takes clicks, and HandleOnClickPurchase turns them into the question about
    // gold.
    if (_purchaseButton) _purchaseButton->SetOverrideSprite(model->CanPurchase ? nullptr : _purchaseButtonInactiveSprite);
    if (_notEnoughTooltip) {
        // Switched off first so that the tooltip is activated afresh for each interior that cannot
        // be bought, even when it was already showing for the previous one.
        _notEnoughTooltip->SetActive(false);
        _notEnoughTooltip->SetActive(!model->CanPurchase);
    }
    // With three entries, index 2 gives 3 >= 3 and is the last. A single entry is both first and
    // last, so both arrows give way to their blocks.
    const bool last = index + 1 >= static_cast<int>(_interiorModels.size());
    const bool first = index == 0;
    if (_nextButton) _nextButton->SetActive(!last);
    if (_nextButtonBlock) _nextButtonBlock->SetActive(last);
    if (_prevButton) _prevButton->SetActive(!first);
    if (_prevButtonBlock) _prevButtonBlock->SetActive(first);
}

void InteriorPurchasePopup::HandleOnClickNext() {
    // Paging stops at the end and does not wrap round. This check also makes the unchecked
    // CurrentModel() below valid, since the new index is known to be in the list.
    if (_currentIndex + 1 >= static_cast<int>(_interiorModels.size())) return;
    ChangeIndex(_currentIndex + 1);
    // Reported after the change, so a listener that looks at the popup finds the new interior
    // already current.
    if (OnShowInterior) OnShowInterior(CurrentModel()->InteriorKey());
}

void InteriorPurchasePopup::HandleOnClickPrev() {
    if (_currentIndex <= 0) return;
    ChangeIndex(_currentIndex - 1);
    if (OnShowInterior) OnShowInterior(CurrentModel()->InteriorKey());
}

// Either ends the wait with the shown key or, when the interior cannot be bought, hands the key to
// OnNotEnoughGold and leaves the popup open and waiting. No gold is spent here: the purchase
// itself is made by InitiateAsync once it has the key.
void InteriorPurchasePopup::HandleOnClickPurchase() {
    const InteriorModel* model = CurrentModel();
    if (!model) return;
    Framework::FA::Begin("InteriorPurchase_PurchaseAttempted")
        .Add("IK", static_cast<int>(model->InteriorKey().GetRawValue()))
        .Add("CanPurchase", model->CanPurchase ? 1 : 0)
        .Log();
    if (model->CanPurchase) {
        // The card's canvas group stays disabled until OnDisable turns it on again for the next
        // opening.
        if (InteriorCellToClone)
            if (auto* group = InteriorCellToClone->GetComponent<Engine::CanvasGroup>()) group->SetEnabled(false);
        // Started before the result is set, because setting it lets InitiateAsync go on to close
        // the popup, and OnExitStarted reads the running director to know how long to hold the
        // closing.
        PlayBoughtAnimation();
        TrySetResult(model->InteriorKey());
    } else if (OnNotEnoughGold) {
        OnNotEnoughGold(model->InteriorKey());
    }
}

// Repeated calls during one wait share the same completion source, so they all end with the same
// result. After a result has been given, the next call begins a new wait.
Engine::Task<std::optional<InteriorKey>> InteriorPurchasePopup::WaitAsync() {
    if (!_tcs) _tcs = std::make_shared<Engine::TaskCompletionSource<std::optional<InteriorKey>>>();
    return _tcs->Task();
}

// The first result wins: a purchase takes the completion source away, so the empty result that
// follows from OnExitStarted or OnDisable finds nothing to complete. Without a pending wait only
// the phase changes.
void InteriorPurchasePopup::TrySetResult(std::optional<InteriorKey> key) {
    if (_phase == 0) _phase = 1;
    // The member is emptied before the task is completed, so code resumed by the completion can
    // already call WaitAsync or TrySetResult without meeting the finished source.
    if (auto tcs = std::exchange(_tcs, nullptr)) tcs->TrySetResult(key);
}

// Rewinds everything before playing, so a burst left from an earlier run neither adds its coins
// nor lets the director continue from the middle. Without the director or the particles, the
// purchase goes on with no animation.
void InteriorPurchasePopup::PlayBoughtAnimation() {
    if (!_boughtDirector || !_boughtParticles) return;
    _boughtParticles->Clear();
    _boughtParticles->Emit(BoughtParticleCount);
    _boughtDirector->Stop();
    _boughtDirector->SetTime(0);
    _boughtDirector->Play();
}

// Called from the exit's before-exit hook, which uses the returned seconds as its hold time. After
// a purchase the wait is already over, so the empty result here matters only for a popup closed
// without buying.
float InteriorPurchasePopup::OnExitStarted() {
    Framework::FA::Begin("InteriorPurchase_PopupClosed").Log();
    TrySetResult(std::nullopt);
    // The gold still flying into the card lands before the popup shrinks away.
    if (!_boughtDirector || !_boughtDirector->IsActive()) return 0;
    // With the 0.5 s timeline, a closing that starts 0.1 s into it is held for 0.4 s. The lower
    // bound of 0 covers a director whose time has passed its end.
    return static_cast<float>(std::max(0.0, _boughtDirector->duration() - _boughtDirector->time()));
}

// Ends the wait if it is still open and returns the reused popup to its starting state: card group
// on, animation stopped, no models, index and phase 0. The result is given first, while the models
// are still there for whoever resumes.
void InteriorPurchasePopup::OnDisable() {
    // A popup taken away by other means still ends its wait.
    if (_tcs) TrySetResult(std::nullopt);
    if (InteriorCellToClone)
        if (auto* group = InteriorCellToClone->GetComponent<Engine::CanvasGroup>()) group->SetEnabled(true);
    if (_boughtDirector) _boughtDirector->Stop();
    if (_boughtParticles) _boughtParticles->Clear();
    _interiorModels.clear();
    _currentIndex = 0;
    _phase = 0;
}

namespace {

// The colour table of the game's tables (not owned: the tables outlive every view).
std::shared_ptr<const GameData::CatColorSchemeTable> ColorTable() {
    // Built from an empty owner and a plain address, the pointer shares no ownership and deletes
    // nothing when the last copy goes.
    return std::shared_ptr<const GameData::CatColorSchemeTable>(std::shared_ptr<void>(), &GameData::Tables::Instance().CatColorScheme);
}

// The card of an interior: the cat's wall colour, the thumbnail and the name.
Engine::GameObject* MakeInteriorCard(Engine::Transform* parent, GameUIBase::InteriorThumbnailFill2** thumbOut,
                                     GameUIBase::CatColorSchemeFill** colorsOut) {
    // Shared by the popup's own card and by the copy the delivery asks for, so a change here shows
    // in both. The wall is created before the thumbnail and so lies behind it. Neither catches
    // touches.
    auto* card = UiKit::Box("InteriorCell", parent, {0.5f, 0.5f}, {0, 0}, {420, 420});
    auto* wall = UiKit::Panel(card, Palette::Peach(), 48);
    wall->SetRaycastTarget(false);
    card->AddComponent<Engine::CanvasGroup>();
    auto* colors = card->AddComponent<GameUIBase::CatColorSchemeFill>();
    colors->_catColorSchemeTable = ColorTable();
    // Links the wall panel to the scheme's wall colour, so loading a cat type into this fill
    // recolours the card's background.
    colors->ColorLinks.push_back({GameData::CatColorKey::InteriorWall, wall});
    Engine::Image* thumb = Core::SceneExtensionMethods::NewImageChild(*card->transform(), "Thumbnail");
    thumb->gameObject()->rectTransform()->SetSizeDelta({340, 340});
    thumb->SetPreserveAspect(true);
    thumb->SetRaycastTarget(false);
    auto* fill = card->AddComponent<GameUIBase::InteriorThumbnailFill2>();
    fill->_image = thumb;
    // Both outputs may be null for a caller that does not need to fill the card.
    if (thumbOut) *thumbOut = fill;
    if (colorsOut) *colorsOut = colors;
    return card;
}

// Gold coins burst from the purchase button and fly into the card: the particle
// controller's clip runs while the coins live (0.3 s to 0.45 s): short, as the delivery
// box comes in over the popup meanwhile.
constexpr const char* BoughtTimelineJson = R"({"duration": 0.5, "tracks": [
    {"name": "Particles", "type": "InteriorBoughtParticleControlTrack", "clips": [{"start": 0, "duration": 0.5}]}]})";

// Builds the coin burst and the director that times it, and leaves both on the popup for
// PlayBoughtAnimation. Nothing plays by itself: looping, play on awake and steady emission are all
// off, and the coins come only from the explicit Emit.
void AddBoughtAnimation(InteriorPurchasePopup& popup, Engine::Transform* panel, Engine::Vector2 from, Engine::RectTransform* target) {
    // The track type is registered before the timeline is parsed, as the JSON refers to it by
    // name.
    InteriorBoughtParticleControlTrack::Register();
    auto* go = UiKit::Box("BoughtParticles", panel, {0.5f, 0}, from, {10, 10});
    auto* ps = go->AddComponent<Engine::ParticleSystem>();
    ps->main.loop = false;
    ps->main.playOnAwake = false;
    // The longest life, 0.45 s, stays under the clip's 0.5 s, so the controller is still running
    // when the last coin ends.
    ps->main.startLifetime = {0.3f, 0.45f};
    ps->main.startSpeed = {250, 600};
    ps->main.startSize = {48, 72};
    ps->main.startRotation = {-30, 30};
    ps->emission.enabled = false;
    ps->shape.shapeType = Engine::ParticleSystemShapeType::Circle;
    ps->shape.radius = 60;
    ps->sizeOverLifetime = {true, 1.0f, 0.45f};
    ps->sprite = UiKit::Sprite("icon_gold");
    go->AddComponent<Engine::ParticleGraphic>();  // drawn with the popup's canvas
    auto* controller = go->AddComponent<InteriorBoughtParticleController>();
    controller->_particleSystem = ps;
    controller->_targetTransform = target;
    auto timeline = Engine::TimelineAsset::FromJson(BoughtTimelineJson, "InteriorBought");
    auto* director = go->AddComponent<Engine::PlayableDirector>();
    director->SetPlayOnAwake(false);
    director->SetPlayableAsset(timeline);
    // The binding tells the timeline's first track which controller to drive. A timeline that did
    // not load or has no tracks is left unbound.
    if (timeline && !timeline->GetOutputTracks().empty()) director->SetGenericBinding(timeline->GetOutputTracks().front(), controller);
    popup._boughtParticles = ps;
    popup._boughtDirector = director;
}

Engine::Button* ArrowButton(const std::string& name, Engine::Transform* parent, Engine::Vector2 pos, const char* label) {
    return UiKit::MakeButton(name, parent, {0.5f, 0.5f}, pos, {110, 130}, Palette::Sky(), label, nullptr,
                             GameUIBase::ButtonSize::Small);
}

}  // namespace

// Builds the popup's whole tree in code and stores the views that LoadContents and ChangeIndex
// later fill. Texts, thumbnail and colours are left empty here because they depend on the interior
// being shown.
Engine::Prefab InteriorPurchasePopup::CreatePrefab(std::shared_ptr<Framework::SystemContainer> system) {
    return Engine::Prefab::UI(Address, [system](Engine::GameObject& root) {
        UiKit::Stretch(&root);
        auto* popup = root.AddComponent<InteriorPurchasePopup>();
        // The button handlers, the card's copy source and the exit hook hold this reference and
        // test it before use, so none of them reaches into a popup that has been destroyed.
        Engine::Ref<InteriorPurchasePopup> self(popup);
        auto* panel = UiKit::Box("Panel", root.transform(), {0.5f, 0.5f}, {0, 40}, {940, 1260});
        UiKit::PopupFrame(panel);
        auto* ribbon = UiKit::Box("Ribbon", panel->transform(), {0.5f, 1}, {0, -30}, {760, 150});
        UiKit::Ribbon(ribbon);
        popup->_nameText = UiKit::Label(ribbon->transform(), "", 48, Palette::Cream(), {60, 26});
        popup->_nameText->gameObject()->rectTransform()->SetAnchoredPosition({0, 12});
        popup->_nameText->SetFontStyle(Engine::FontStyle::Bold);

        GameUIBase::InteriorThumbnailFill2* thumb = nullptr;
        GameUIBase::CatColorSchemeFill* colors = nullptr;
        auto* cell = MakeInteriorCard(panel->transform(), &thumb, &colors);
        cell->rectTransform()->SetAnchoredPosition({0, 170});
        popup->InteriorCellToClone = cell;
        popup->_interiorThumbnailFill = thumb;
        popup->_catColorSchemeFill = colors;
        // The delivery shows the same card coming out of its box.
        auto* source = cell->AddComponent<InteriorDeliveryFlow::InteriorCellCopySource>();
        // Runs when a copy is asked for, not when the template is built, and so takes the interior
        // current at that moment. Without a popup or a current model the copy comes back as an
        // unfilled card.
        source->Build = [self](Engine::Transform* parent) -> Engine::GameObject* {
            GameUIBase::InteriorThumbnailFill2* t = nullptr;
            GameUIBase::CatColorSchemeFill* c = nullptr;
            Engine::GameObject* copy = MakeInteriorCard(parent, &t, &c);
            if (const InteriorModel* model = self ? self->CurrentModel() : nullptr) {
                t->LoadContents(model->InteriorKey());
                c->LoadContents(model->CatType());
            }
            return copy;
        };
        auto* flag = UiKit::Box("MissionFlag", cell->transform(), {1, 1}, {-40, -40}, {96, 96});
        UiKit::Icon(flag, "icon_quest_mission")->SetRaycastTarget(false);
        popup->_missionFlag = flag;

        auto* infoBox = UiKit::Box("Flavor", panel->transform(), {0.5f, 0.5f}, {0, -150}, {800, 170});
        UiKit::Panel(infoBox, Palette::Hex(0xFFFFFF, 0.6f), 36)->SetRaycastTarget(false);
        auto* info = panel->AddComponent<GameUIBase::InteriorInfoFill>();
        info->_flavorText = UiKit::Label(infoBox->transform(), "", 38, Palette::Outline(), {30, 16});
        info->_flavorText->SetWrap(true);
        popup->_interiorInfoFill = info;

        auto* next = ArrowButton("NextButton", panel->transform(), {400, 170}, ">");
        next->onClick.AddListener([self] { if (self) self->HandleOnClickNext(); });
        popup->_nextButton = next->gameObject();
        auto* prev = ArrowButton("PrevButton", panel->transform(), {-400, 170}, "<");
        prev->onClick.AddListener([self] { if (self) self->HandleOnClickPrev(); });
        popup->_prevButton = prev->gameObject();
        // Each block has the same place and size as its arrow. ChangeIndex shows exactly one of
        // the two, so the layout does not shift at either end of the list.
        auto* nextBlock = UiKit::Box("NextButtonBlock", panel->transform(), {0.5f, 0.5f}, {400, 170}, {110, 130});
        UiKit::Panel(nextBlock, Palette::Hex(0xD9D2C8), 30)->SetRaycastTarget(false);
        popup->_nextButtonBlock = nextBlock;
        auto* prevBlock = UiKit::Box("PrevButtonBlock", panel->transform(), {0.5f, 0.5f}, {-400, 170}, {110, 130});
        UiKit::Panel(prevBlock, Palette::Hex(0xD9D2C8), 30)->SetRaycastTarget(false);
        popup->_prevButtonBlock = prevBlock;

        Engine::Text* buyLabel = nullptr;
        auto* buy = UiKit::MakeButton("PurchaseButton", panel->transform(), {0.5f, 0}, {0, 150}, {560, 150}, Palette::Gold(),
                                      "", &buyLabel);
        buy->onClick.AddListener([self] { if (self) self->HandleOnClickPurchase(); });
        // The cast gives null when the button's graphic is not an image, and ChangeIndex then
        // leaves the button's look alone.
        popup->_purchaseButton = dynamic_cast<Engine::Image*>(buy->targetGraphic());
        popup->_purchaseButtonInactiveSprite = UiKit::Sprite("button_large_disabled");
        auto* coin = UiKit::Box("Gold", buy->transform(), {0.5f, 0.5f}, {-150, 8}, {80, 80});
        UiKit::Icon(coin, "icon_gold")->SetRaycastTarget(false);
        // The button is created with an empty label, which becomes the price text of the info
        // fill. It is moved 40 to the right to make room for the coin on the left.
        if (buyLabel) {
            info->_priceText = buyLabel;
            buyLabel->gameObject()->rectTransform()->SetAnchoredPosition({40, 8});
        }
        auto* buyWord = UiKit::Box("Word", buy->transform(), {0.5f, 1}, {0, 40}, {300, 60});
        UiKit::Panel(buyWord, Palette::Dark(), 26)->SetRaycastTarget(false);
        UiKit::Label(buyWord->transform(), GameData::Texts::Get(Keys::Button_Purchase), 34, Palette::Cream(), {6, 2});

        auto* tooltip = UiKit::Box("NotEnoughTooltip", panel->transform(), {0.5f, 0}, {0, 320}, {520, 90});
        UiKit::Panel(tooltip, Palette::Rose(), 30)->SetRaycastTarget(false);
        UiKit::Label(tooltip->transform(), GameData::Texts::Get(Keys::Bubble_NotEnoughGold), 36, Palette::Cream(), {16, 8});
        tooltip->SetActive(false);
        popup->_notEnoughTooltip = tooltip;

        // Last under the panel: drawn over the card and the button.
        AddBoughtAnimation(*popup, panel->transform(), {0, 150}, cell->rectTransform());

        auto* close = UiKit::MakeCloseButton("CloseButton", panel->transform(), {1, 1}, {-75, -75}, {96, 96});
        close->gameObject()->AddComponent<Framework::PopupCloseButton>();
        auto* config = root.AddComponent<Framework::PopupConfigProvider>();
        config->IsTouchBlockVisible = true;
        config->CloseOnBackKey = true;
        // Loaded once and reused by every opening.
        GameUIBase::FrameworkTemplates::AddPopupBehaviours(root, panel->transform(), system, 0.18f, /*destroyOnExit=*/false);
        if (auto* exit = root.GetComponent<Framework::PopupTweenExit>())
            exit->AddBeforeExit(popup, [self, exit](Engine::GameObject*) {
                // Set as the closing begins, since the time left on the animation is known only
                // then. A plain close with no animation playing gives 0.
                if (self) exit->HoldSeconds = self->OnExitStarted();
            });
    });
}

// Unregistering first lets this be called again with a new container, which then replaces the
// earlier builder.
void InteriorPurchasePopup::Register(std::shared_ptr<Framework::SystemContainer> system) {
    Engine::Addressables::Unregister(Address);
    // Held weakly so that the address registration does not keep the container alive. It is locked
    // only when the prefab is really built.
    std::weak_ptr<Framework::SystemContainer> weak = system;
    Engine::Addressables::RegisterBuilder<Engine::Prefab>(Address, [weak] {
        return std::make_shared<Engine::Prefab>(CreatePrefab(weak.lock()));
    });
}

// ---- opener ----

InteriorPurchasePopupOpener::InteriorPurchasePopupOpener(std::shared_ptr<Framework::PopupOpener> popupOpener)
    : _popupOpener(std::move(popupOpener)) {}

// Defined here and not in the header, where PopupSingletonHandle is only declared: the unique_ptr
// needs the full type to delete it.
InteriorPurchasePopupOpener::~InteriorPurchasePopupOpener() = default;

// Opens the popup and loads it with the list, starting at the given key. The key must be in the
// list, otherwise this throws. Both arguments are taken by value because the coroutine still needs
// them after it has been suspended for the opening.
Engine::Task<InteriorPurchasePopup*> InteriorPurchasePopupOpener::OpenAsync(std::vector<InteriorModel> unlocked, InteriorKey key) {
    // One handle is made on the first opening and kept for all later ones, so they all refer to
    // the same single popup.
    if (!_handle) _handle = std::make_unique<Framework::PopupSingletonHandle>(InteriorPurchasePopup::Address);
    auto opening = _popupOpener->OpenAsync(*_handle);
    Engine::GameObject* go = co_await opening;
    // The search includes inactive children, so the component is found even if its object is not
    // switched on yet.
    auto* popup = go ? go->GetComponentInChildren<InteriorPurchasePopup>(true) : nullptr;
    if (!popup) throw std::runtime_error("The purchase popup has no popup component.");
    const auto it = std::find_if(unlocked.begin(), unlocked.end(), [key](const InteriorModel& m) { return m.InteriorKey() == key; });
    if (it == unlocked.end()) throw Core::KeyNotFoundException(key.ToString());
    // The iterator's distance from the start is the index: a key found in third place opens the
    // popup at 2.
    popup->LoadContents(unlocked, static_cast<int>(it - unlocked.begin()), false);
    co_return popup;
}

// ---- initiator ----

InteriorPurchaseInitiator::InteriorPurchaseInitiator(Engine::InjectContext& context)
    : _catRepo(context.Resolve<GameModels::CatRepo>()),
      _servant(context.Resolve<IInteriorShopServant>()),
      _inputLock(context.TryResolve<Framework::InputLock>()),
      _notEnoughGoldFlow(context.TryResolve<GameUtils::NotEnoughGoldFlow>()),
      _interiorPurchasePopupOpener(context.Resolve<InteriorPurchasePopupOpener>()),
      _gameEventBus(context.TryResolve<GameServices::GameEventBus>()) {}

// Takes the services directly instead of resolving them. The input lock, the gold flow and the
// event bus may be null, as InitiateAsync tests each before use. The repo, the servant and the
// opener are used unchecked and must be given.
InteriorPurchaseInitiator::InteriorPurchaseInitiator(std::shared_ptr<GameModels::CatRepo> catRepo,
                                                     std::shared_ptr<IInteriorShopServant> servant,
                                                     std::shared_ptr<Framework::InputLock> inputLock,
                                                     std::shared_ptr<GameUtils::NotEnoughGoldFlow> notEnoughGoldFlow,
                                                     std::shared_ptr<InteriorPurchasePopupOpener> popupOpener,
                                                     std::shared_ptr<GameServices::GameEventBus> gameEventBus)
    : _catRepo(std::move(catRepo)),
      _servant(std::move(servant)),
      _inputLock(std::move(inputLock)),
      _notEnoughGoldFlow(std::move(notEnoughGoldFlow)),
      _interiorPurchasePopupOpener(std::move(popupOpener)),
      _gameEventBus(std::move(gameEventBus)) {}

namespace {
// Clears the popup's callbacks once, on every way out of a wait.
struct PopupCallbackScope {
    // A weak reference, as the popup may be gone by the time the wait ends. On a popup that is
    // reused, callbacks left in place would still fire in the next opening with this run's
    // captures.
    Engine::Ref<InteriorPurchasePopup> Popup;
    ~PopupCallbackScope() {
        if (Popup) {
            Popup->OnShowInterior = nullptr;
            Popup->OnNotEnoughGold = nullptr;
        }
    }
};
}  // namespace

// An interior that cannot be bought leads straight to the question about gold, without the popup.
// Otherwise the popup's answer decides: no key means cancelled or gone for gold, and a key is
// bought and delivered. The result comes back only after the delivery's transition time.
Engine::Task<InteriorPurchaseInitiator::ResultType> InteriorPurchaseInitiator::InitiateAsync(
    InteriorKey initialKey, InteriorCollectionModel collection, std::function<void(InteriorKey)> onShowInterior) {
    // Keeps the initiator alive across the awaits, even if its owner lets go of it in the
    // meantime.
    auto self = shared_from_this();
    const InteriorModel& initial = collection[initialKey];
    if (!initial.CanPurchase) {
        if (!_notEnoughGoldFlow) co_return ResultType::Cancelled;
        auto asking = _notEnoughGoldFlow->RunAsync();
        const bool yes = co_await asking;
        co_return yes ? ResultType::NonogramGameStartedForMoreGold : ResultType::Cancelled;
    }
    // The buffer is a member that keeps its memory between runs, so it must be emptied before it
    // is filled. The opener receives its own copy.
    _unlockedInteriorModelBuf.clear();
    collection.CollectUnlocked(_unlockedInteriorModelBuf);
    auto opening = _interiorPurchasePopupOpener->OpenAsync(_unlockedInteriorModelBuf, initialKey);
    InteriorPurchasePopup* popup = co_await opening;
    Engine::Ref<InteriorPurchasePopup> popupRef(popup);

    // Shared with the callback below, which runs later inside the gold flow and may outlast this
    // coroutine's own variables.
    auto wentForGold = std::make_shared<bool>(false);
    std::optional<InteriorKey> chosen;
    {
        PopupCallbackScope callbacks{popupRef};
        popup->OnShowInterior = onShowInterior;
        auto goldFlow = _notEnoughGoldFlow;
        popup->OnNotEnoughGold = [goldFlow, wentForGold, popupRef](InteriorKey) {
            if (!goldFlow) return;
            // The flag is set before the popup is told to leave, because leaving completes the
            // wait with no key and the code after the wait reads the flag to tell this case from a
            // plain cancel.
            goldFlow->RunAsync([wentForGold, popupRef] {
                *wentForGold = true;
                if (popupRef) Framework::PopupExitUtils::ExitNearestPopup(popupRef->gameObject());
            });
        };
        auto waiting = popup->WaitAsync();
        chosen = co_await waiting;
    }
    // No key has two meanings: the player went to a level for more gold, or simply closed the
    // popup. In both cases nothing has been bought.
    if (!chosen) co_return *wentForGold ? ResultType::NonogramGameStartedForMoreGold : ResultType::Cancelled;

    const InteriorKey key = *chosen;
    const GameModels::CatModel* cat = nullptr;
    // Checked again just before buying, so an interior already owned is not paid for twice. A cat
    // missing from the repo counts as owning nothing and the purchase goes on.
    if (_catRepo->TryGet(key.CatType(), cat) && cat->InteriorInven.Owns(key.Index())) {
        _logger.Error("동일한 가구를 2번 구매하려 시도했습니다: " + key.ToString());
        if (popupRef) Framework::PopupExitUtils::ExitNearestPopup(popupRef->gameObject());
        co_return ResultType::Cancelled;
    }
    if (!_servant->BuyInterior(key)) {
        // Refused (another transaction open): nothing was bought, nothing is delivered.
        if (popupRef) Framework::PopupExitUtils::ExitNearestPopup(popupRef->gameObject());
        co_return ResultType::Cancelled;
    }
    // Raised only once the servant has accepted the purchase, and before the delivery is created,
    // so listeners hear of it without waiting for the delivery to load.
    if (_gameEventBus) GameServices::GameEventBus::Raise(_gameEventBus->OnInteriorPurchased);
    Framework::FA::Begin("InteriorShop_InteriorPurchased")
        .Add("CT", static_cast<int>(key.CatType()))
        .Add("II", static_cast<int>(key.Index()))
        .Log();

    Engine::GameObject* flow = nullptr;
    {
        // Input stays locked exactly while the delivery is being created. The lock is tied to this
        // block, so it is released on leaving it, also when the awaited call throws.
        std::optional<Framework::InputLock::LockScope> lock;
        if (_inputLock) lock.emplace(_inputLock->Lock());
        auto instantiating = _servant->InstantiateInteriorDeliveryFlowAsync(key);
        flow = co_await instantiating;
    }
    const InteriorModel& model = collection[key];
    // Not awaited: the delivery runs on beside this coroutine, which keeps its own time below. It
    // is started before the popup is closed, since OnDisable clears the model from which the
    // card's copy is filled.
    _servant->PlayInteriorDeliveryFlowAsync(flow, popupRef ? popupRef->InteriorCellToClone : nullptr, key, model.IsRequiredByMission)
        .Forget();
    if (popupRef) Framework::PopupExitUtils::ExitNearestPopup(popupRef->gameObject());
    // Waits a fixed 3.2 s, counted from here and not from the end of the delivery, before
    // announcing the transition and returning.
    co_await Engine::Delay(DeliveryTransitionSeconds);
    if (_gameEventBus) GameServices::GameEventBus::Raise(_gameEventBus->OnInteriorDeliveryTransition);
    co_return ResultType::InteriorDeliveryStarted;
}

// ---- preview ----

std::pair<int, int> InteriorPreviewHelper::TextureSize(float width, float height) {
    // A hair of tolerance so that 1.23 x 100 stays 123 despite float rounding.
    return {static_cast<int>(std::ceil(width * 100 - 1e-3f)), static_cast<int>(std::ceil(height * 100 - 1e-3f))};
}

// Gives null when the floor has no such interior or the interior has no sprite to draw. Otherwise
// the caller receives a new object, made without a parent, to be removed with DestroyPreview. The
// original renderers are only read.
Engine::GameObject* InteriorPreviewHelper::CreatePreview(WorldObjects::BoxActor& floor, GameBase::InteriorIndex index) {
    Engine::GameObject* interior = floor.GetInterior(index);
    if (!interior) return nullptr;
    std::vector<Engine::SpriteRenderer*> renderers = interior->GetComponentsInChildren<Engine::SpriteRenderer>(true);
    // Removed before measuring, as the loops below read the sprite of each renderer without a
    // check.
    std::erase_if(renderers, [](Engine::SpriteRenderer* r) { return !r->sprite(); });
    if (renderers.empty()) return nullptr;
    // Larger z comes first and so gets the lower sorting order, which draws it behind the others.
    // The stable sort keeps pieces of equal z in the order in which they were found.
    std::stable_sort(renderers.begin(), renderers.end(), [](Engine::SpriteRenderer* a, Engine::SpriteRenderer* b) {
        return a->transform()->position().z > b->transform()->position().z;
    });
    // The union of the pieces' bounds in world units.
    float minX = 1e9f, minY = 1e9f, maxX = -1e9f, maxY = -1e9f;
    // The limits start inverted, so the first piece replaces all four of them.
    for (Engine::SpriteRenderer* r : renderers) {
        const auto& s = r->sprite();
        const Engine::Vector3 p = r->transform()->position();
        const Engine::Vector3 sc = r->transform()->lossyScale();
        const Engine::Vector2 size = s->WorldSize();
        // A piece mirrored by a negative scale still has a positive size.
        const float w = size.x * std::fabs(sc.x), h = size.y * std::fabs(sc.y);
        // The pivot is a fraction of the size: a piece 2 units wide at x 3 with pivot 0.5 reaches
        // from 2 to 4.
        const float x0 = p.x - s->pivot().x * w, y0 = p.y - s->pivot().y * h;
        minX = std::min(minX, x0), minY = std::min(minY, y0), maxX = std::max(maxX, x0 + w), maxY = std::max(maxY, y0 + h);
    }
    const auto [tw, th] = TextureSize(maxX - minX, maxY - minY);
    auto* preview = Engine::GameObject::Create("Preview");
    // The preview sits at the middle of the bounds. The pieces are then given world positions, so
    // this offset does not move them away from the originals.
    preview->transform()->SetPosition({(minX + maxX) / 2, (minY + maxY) / 2, 0.51f});
    auto* info = preview->AddComponent<InteriorPreview>();
    info->TextureWidth = tw, info->TextureHeight = th;
    // The constant covers both sides together: a picture 123 pixels wide gets an outline picture
    // of 143.
    info->OutlineTextureWidth = tw + OutlinePixels, info->OutlineTextureHeight = th + OutlinePixels;
    auto* outline = Engine::GameObject::Create("Outline", preview->transform());
    auto* inner = Engine::GameObject::Create("Interior", preview->transform());
    // Slightly nearer than the outline group, matching the 0.509 given to the pieces against 0.51
    // for the outlines.
    inner->transform()->SetLocalPosition({0, 0, -0.001f});
    std::vector<Engine::Ref<Engine::SpriteRenderer>> pulsing;
    int order = 0;
    for (Engine::SpriteRenderer* r : renderers) {
        const Engine::Vector3 world = r->transform()->position();
        const Engine::Vector3 sc = r->transform()->lossyScale();
        // The outline: the piece's shape in white, a little larger, behind it.
        auto* o = Engine::GameObject::Create(r->gameObject()->GetName(), outline->transform());
        o->transform()->SetPosition({world.x, world.y, 0.51f});
        const Engine::Vector2 size = r->sprite()->WorldSize();
        const float grow = 0.1f;  // 10 pixels each side at 100 pixels a unit
        // A piece 2 units wide at scale 1 gets a factor of 1.1 and becomes 2.2 wide, which is 0.1
        // more on each side when its pivot is central. Dividing by the drawn size keeps the border
        // equally thick on small and large pieces, and the floor of 0.01 avoids a division by
        // zero.
        o->transform()->SetLocalScale({sc.x * (1 + 2 * grow / std::max(size.x * std::fabs(sc.x), 0.01f)),
                                       sc.y * (1 + 2 * grow / std::max(size.y * std::fabs(sc.y), 0.01f)), 1});
        auto* osr = o->AddComponent<Engine::SpriteRenderer>();
        osr->SetSprite(r->sprite());
        osr->SetColor(Engine::Color(1, 1, 1, 0.95f));
        osr->SetFlipX(r->flipX()), osr->SetFlipY(r->flipY());
        osr->SetSortingOrder(520 + order);
        auto* i = Engine::GameObject::Create(r->gameObject()->GetName(), inner->transform());
        i->transform()->SetPosition({world.x, world.y, 0.509f});
        i->transform()->SetLocalScale({sc.x, sc.y, 1});
        auto* isr = i->AddComponent<Engine::SpriteRenderer>();
        isr->SetSprite(r->sprite());
        isr->SetColor(r->color());
        isr->SetFlipX(r->flipX()), isr->SetFlipY(r->flipY());
        // Starts 40 above the outlines, so with up to 40 pieces every outline lies behind every
        // piece, and no outline cuts across a neighbour.
        isr->SetSortingOrder(560 + order);
        pulsing.emplace_back(isr);
        ++order;
    }
    // The pulse: the piece brightens and fades back, for ever.
    Engine::Ref<InteriorPreview> ref(info);
    // The tween runs Factor from 0 to 1 and back. It reads and writes through the reference, and
    // its target check ties it to the preview's life.
    Engine::Tweens::To([ref] { return ref ? ref->Factor : 0.0f; },
                       [ref, pulsing](float f) {
                           if (!ref) return;
                           ref->Factor = f;
                           for (const auto& sr : pulsing)
                               if (sr) {
                                   Engine::Color c = sr->color();
                                   // The alpha goes from 1 at factor 0 through 0.775 at the middle
                                   // to 0.55 at factor 1. Only the pieces fade, while the outline
                                   // keeps its own alpha.
                                   c.a = 1 - 0.45f * f;
                                   sr->SetColor(c);
                               }
                       },
                       1.0f, 0.7f)
        .SetDelay(0.3f)
        .SetEase(Engine::Ease::InOutSine)
        .SetLoops(-1, Engine::LoopType::Yoyo)
        .SetTarget(inner->transform(), [ref] { return static_cast<bool>(ref); });
    return preview;
}

// Takes what CreatePreview returned, including null, for which it does nothing.
void InteriorPreviewHelper::DestroyPreview(Engine::GameObject* preview) {
    if (!preview) return;
    // The endless pulse is registered on this child's transform, so it is stopped through it
    // before the object goes. The name must stay the same as the one given in CreatePreview, or
    // the tween is not found.
    if (Engine::Transform* inner = preview->transform()->Find("Interior")) Engine::Tweens::Kill(inner);
    Engine::Destroy(preview);
}

}  // namespace GameFeature::InteriorShop
