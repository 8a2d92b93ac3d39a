/*
 * Runs the pencil store popup from loading to closing. The provider loads the popup template, the
 * page definitions and the first page's template, then passes the definitions and the template
 * holder on as injection arguments. The presenter picks a page and its state, and the page
 * controller fills the shared frame and creates the page inside its container on first use. The
 * daily page then follows the advert source or counts down to the next day, and a watched advert
 * closes the store through the exit component. Page types double as indexes into definitions,
 * template slots, containers and tabs, so their orders must agree.
 */
#include "GameFeature.PencilStore/PencilStore.h"

#include <cstdio>
#include <utility>

#include "Ads/AdRegistry.h"
#include "Ads/AdsUtils.h"
#include "Ads/IAdProvider.h"
#include "Ads/WaterfallAdProvider.h"
#include "App/BgmPlayerUtils.h"
#include "Core/Chrono.h"
#include "Core/Exceptions.h"
#include "Core/GameDateV2.h"
#include "CoreScene/AddressableUtils.h"
#include "FrameworkScene/IPopupExit.h"
#include "FrameworkScene/PopupExits.h"
#include "FrameworkScene/PopupSfxPlayBehaviour.h"
#include "FrameworkScene/SystemContainer.h"
#include "GameBase/Config.h"
#include "GameBase/SaveFlag.h"
#include "GameData/Texts.h"
#include "GameModels/FlagList.h"
#include "GameModels/UserData.h"
#include "GameModels/UserPref.h"
#include "GameServices/Transactor.h"
#include "GameServicesScene/EventLoggers.h"
#include "GameServicesScene/PencilAdFlow.h"
#include "GameUIBase/UiKit.h"
#include "ScenarioPlayer.Impl/TextTyper.h"
#include "engine/Animation/Animator.h"
#include "engine/Assets/Addressables.h"
#include "engine/Scene/GameObject.h"
#include "engine/Scene/Prefab.h"
#include "engine/Scene/Ref.h"
#include "engine/Tasks/FrameWaits.h"
#include "engine/UI/Graphic.h"
#include "engine/UI/Selectable.h"
#include "engine/UI/Shadow.h"
#include "engine/UI/Text.h"

namespace GameFeature::PencilStore {

// --- definitions ---

const ProductPageDef& ProductPageDefCollection::operator[](ProductPageType type) const {
    const auto index = static_cast<std::size_t>(type);
    // A negative value turns into a huge index in the unsigned cast, so this one comparison covers
    // both ends of the range.
    if (index >= Data.size()) throw Core::ArgumentOutOfRangeException("type", std::to_string(index));
    return Data[index];
}

void ProductPageDefCollection::Register() {
    Engine::Addressables::Unregister(Address);
    Engine::Addressables::RegisterBuilder<ProductPageDefCollection>(Address, [] {
        using K = ::Localization::PencilStoreV2;
        auto collection = std::make_shared<ProductPageDefCollection>();
        ProductPageDef daily;
        daily.TitleText = K::Pg1_DailyAds_Title;
        daily.RibbonSprite = "title_ribbon";
        daily.RibbonShadowColor = Engine::Color(0.45f, 0.22f, 0.18f, 0.55f);
        daily.RibbonGlossColor = Engine::Color(1, 0.93f, 0.82f, 0.7f);
        daily.PagePrefabAddress = PencilStoreTemplates::DailyAdsPageAddress;
        daily.StateDef0 = {K::Pg1_DailyAds_TitleBubble_BeforeWatch, K::Pg1_DailyAds_NpcMessage_BeforeWatch, false};
        daily.StateDef1 = {K::Pg1_DailyAds_TitleBubble_AfterWatch, K::Pg1_DailyAds_NpcMessage_AfterWatch, true};
        // An entry's position is its page type's number, so further pages must be pushed in the
        // order of the enum.
        collection->Data.push_back(std::move(daily));
        return collection;
    });
}

// --- page templates ---

ProductPagePrefabHolder::ProductPagePrefabHolder(const ProductPageDefCollection& collection) {
    // Starts a load for every page up front and keeps the slots in the order of the definitions,
    // which is what lets At use the page type as an index.
    for (const auto& def : collection.Data) {
        Slot slot;
        slot.Handle = Engine::Addressables::LoadAssetAsync<Engine::Prefab>(def.PagePrefabAddress);
        _slots.push_back(std::move(slot));
    }
}

ProductPagePrefabHolder::Slot& ProductPagePrefabHolder::At(ProductPageType type) {
    const auto index = static_cast<std::size_t>(type);
    if (index >= _slots.size()) throw Core::ArgumentOutOfRangeException("type", std::to_string(index));
    return _slots[index];
}

Engine::Task<void> ProductPagePrefabHolder::WaitUntilPrefabLoadedAsync(ProductPageType type) {
    Slot& slot = At(type);
    if (slot.Prefab) co_return;
    while (slot.Handle && !slot.Handle->IsDone()) co_await Engine::NextFrame();
    // The handle is tested again because Get may have finished the load and dropped the handle
    // while this coroutine waited for a frame.
    if (slot.Handle) {
        slot.Prefab = slot.Handle->Result();
        slot.Handle.reset();
    }
}

std::shared_ptr<Engine::Prefab> ProductPagePrefabHolder::Get(ProductPageType type) {
    Slot& slot = At(type);
    // Blocks until the template is there if its load is still running. After
    // WaitUntilPrefabLoadedAsync the slot is already filled and this returns at once.
    if (!slot.Prefab && slot.Handle) {
        slot.Prefab = slot.Handle->WaitForCompletion();
        slot.Handle.reset();
    }
    return slot.Prefab;
}

// --- tab bar ---

void TabGroup::Awake() {
    // The listeners test this reference before use, as the buttons may outlive the group. The
    // index is captured by value, so each button keeps its own number.
    Engine::Ref<TabGroup> self(this);
    for (std::size_t i = 0; i < _tabs.size(); ++i)
        if (_tabs[i].Button)
            _tabs[i].Button->onClick.AddListener([self, i] {
                if (self) self->Select(static_cast<int>(i), true);
            });
}

void TabGroup::Select(int index, bool notify) {
    // Choosing the tab already selected does nothing, so the page is not set again and its message
    // does not restart.
    if (index == _selected) return;
    if (_selected >= 0 && _selected < static_cast<int>(_tabs.size()) && _tabs[_selected].BG) _tabs[_selected].BG->SetOverrideSprite(nullptr);
    // The selection is stored before OnSelected runs, so a handler that calls Select with the same
    // index returns at once.
    _selected = index;
    if (index >= 0 && index < static_cast<int>(_tabs.size()) && _tabs[index].BG) _tabs[index].BG->SetOverrideSprite(_tabSelectedButtonSprite);
    if (notify && OnSelected) OnSelected(index);
}

// --- the shared frame ---

void ProductPageController::Inject(Engine::InjectContext& context) {
    // Keeps the container for later: pages are created on demand in SetPage, long after this call,
    // and need it for their own injection.
    _diContainer = context.Container().shared_from_this();
    if (auto holder = context.Args().Find<ProductPagePrefabHolder>()) _prefabHolder = holder;
    if (!_pageDefCollection) _pageDefCollection = context.Args().Find<ProductPageDefCollection>();
}

void ProductPageController::SetPage(ProductPageType type, int state) {
    // A controller that was given no definitions loads them here and blocks until they arrive.
    if (!_pageDefCollection) {
        auto handle = Engine::Addressables::LoadAssetAsync<ProductPageDefCollection>(ProductPageDefCollection::Address);
        _pageDefCollection = handle.WaitForCompletion();
    }
    const ProductPageDef& def = (*_pageDefCollection)[type];
    if (_titleText) _titleText->SetText(GameData::Texts::Get(def.TitleText));
    if (_titleRibbonImage) {
        if (auto sprite = GameUIBase::UiKit::Sprite(def.RibbonSprite)) _titleRibbonImage->SetSprite(sprite);
    }
    if (_titleRibbonShadow) _titleRibbonShadow->SetEffectColor(def.RibbonShadowColor);
    if (_titleRibbonGloss) _titleRibbonGloss->SetColor(def.RibbonGlossColor);
    if (_titleRibbonSpecular) _titleRibbonSpecular->SetColor(def.RibbonGlossColor);
    const auto& texts = def.GetStateDef(state);
    // The bubble is switched off and on around the text change, so it is enabled afresh on each
    // call with the new text already in place.
    if (_titleMessageBubble) _titleMessageBubble->SetActive(false);
    if (_titleMessageText) _titleMessageText->SetText(GameData::Texts::Get(texts.TitleMessage));
    if (_titleMessageBubble) _titleMessageBubble->SetActive(true);
    if (_npcAnimator) _npcAnimator->SetTrigger("Speak");
    if (_npcMessageBubble) _npcMessageBubble->SetActive(false);
    if (_npcMessageText) {
        // The bubble is active before the typing begins, and the typing is not awaited: the rest
        // of the page is set up while the text still appears.
        if (_npcMessageBubble) _npcMessageBubble->SetActive(true);
        _npcMessageText->TypeTextAsync(GameData::Texts::Get(texts.NpcMessage), 0.3f).Forget();
    }
    if (_npcMessageBubble) _npcMessageBubble->SetActive(true);
    if (_tadaEffect) _tadaEffect->SetActive(texts.TadaEffectActive);

    // Hides the containers first, so that the chosen one is the only page left showing at the end.
    // It also means a new page is created under an inactive parent.
    for (auto* page : _pages)
        if (page) page->gameObject()->SetActive(false);
    const auto index = static_cast<std::size_t>(type);
    if (index >= _pages.size() || !_pages[index]) throw Core::ArgumentOutOfRangeException("type", std::to_string(index));
    Engine::Transform* container = _pages[index];
    // The page is the container's first child. It is created on the first visit and reused later,
    // so a container must not hold anything else in front of it.
    Engine::GameObject* page = container->childCount() > 0 ? container->GetChild(0)->gameObject() : nullptr;
    if (!page) {
        std::shared_ptr<Engine::Prefab> prefab = _prefabHolder ? _prefabHolder->Get(type) : nullptr;
        if (!prefab) {
            auto handle = Engine::Addressables::LoadAssetAsync<Engine::Prefab>(def.PagePrefabAddress);
            prefab = handle.WaitForCompletion();
        }
        if (!prefab) throw Core::InvalidOperationException("No template for the page " + def.PagePrefabAddress);
        // Creating the page through the container injects its components; the plain Instantiate is
        // for a controller that has none.
        page = _diContainer ? _diContainer->InstantiatePrefab(*prefab, container) : Engine::Instantiate(*prefab, container);
    }
    // The state is set before the container becomes active, so the page's first refresh after
    // OnEnable already sees the right view.
    if (auto* product = page->GetComponent<IProductPage>()) product->SetState(state);
    container->gameObject()->SetActive(true);
}

Engine::GameObject* ProductPageController::PageObject(ProductPageType type) const {
    const auto index = static_cast<std::size_t>(type);
    // Unlike SetPage, this answers null for an unknown type or a page not created yet, and creates
    // nothing.
    if (index >= _pages.size() || !_pages[index] || _pages[index]->childCount() == 0) return nullptr;
    return _pages[index]->GetChild(0)->gameObject();
}

// --- the presenter ---

void PencilStorePresenter::Inject(Engine::InjectContext& context) {
    _userData = context.TryResolve<GameModels::UserData>();
    _userPref = context.TryResolve<GameModels::UserPref>();
    _saveFlag = context.TryResolve<GameBase::SaveFlag>();
    if (auto type = context.Args().Find<ProductPageType>()) _initialPageType = *type;
}

int PencilStorePresenter::ResolveState(ProductPageType type) const {
    switch (type) {
        case ProductPageType::DailyAds:
            // State 1 means today's advert has been watched. Without a preference record the page
            // falls back to state 0, the offer to watch.
            return _userPref && !_userPref->LastDailyAdsWatchDate.CanWatch(Core::GameDateV2::Today()) ? 1 : 0;
    }
    // Reached by numbers outside the enum, such as a tab index that has no page.
    throw Core::ArgumentOutOfRangeException("type", std::to_string(static_cast<int>(type)));
}

void PencilStorePresenter::ShowPage(ProductPageType type) {
    if (_pageController) _pageController->SetPage(type, ResolveState(type));
    if (type == ProductPageType::DailyAds && _dailyAdsBadge) _dailyAdsBadge->SetActive(false);
}

void PencilStorePresenter::Awake() {
    // The mark changes the record outside a transaction: the save is marked dirty here
    // so that the mark reaches the file with the next frame's save.
    if (_userData && !GameModels::FlagListUtils::HasOpenPencilStore(*_userData->FlagList)) {
        // Done only on the first opening, while the flag is not yet set; later openings leave the
        // record and the save alone.
        GameModels::FlagListUtils::SetPencilStoreOpen(*_userData->FlagList);
        if (_saveFlag) _saveFlag->IsDirty = true;
    }
}

void PencilStorePresenter::Start() {
    // The first page is shown once the popup sits on its canvas, so that the shopkeeper's
    // typing is not stopped by the move from the stage.
    ShowPage(_initialPageType);
    if (_tabGroup) {
        // Selected without notifying, because the page is already on show. A notification would
        // set it a second time and restart the shopkeeper's message.
        _tabGroup->Select(static_cast<int>(_initialPageType), false);
        Engine::Ref<PencilStorePresenter> self(this);
        // The handler turns the tab's index straight into a page type, so the tabs must be laid
        // out in the order of the enum.
        _tabGroup->OnSelected = [self](int index) {
            if (self) self->ShowPage(static_cast<ProductPageType>(index));
        };
    }
    if (_dailyAdsBadge) _dailyAdsBadge->SetActive(false);
    if (_userData) GameServicesScene::PencilStoreEventLogger::LogPopupOpen(*_userData);
}

// --- closing ---

void PencilStoreExit::OnEnable() {
    // Passing true includes inactive parents in the search.
    _exit = GetComponentInParent<Framework::IPopupExit>(true);
    if (!_exit) return;
    Engine::Ref<PencilStoreExit> self(this);
    // Hooking into the popup's exit makes the closing steps run for other ways of closing too, not
    // just for Exit below. The component itself is the key under which OnDisable removes the hook.
    _exit->AddBeforeExit(this, [self](Engine::GameObject*) {
        if (self) self->HandleBeforeExit();
    });
}

void PencilStoreExit::OnDisable() {
    if (_exit) _exit->RemoveBeforeExit(this);
    _exit = nullptr;
}

void PencilStoreExit::Exit(PencilStoreExitOptions options) {
    // Stored before the exit starts, because HandleBeforeExit reads the options from the member.
    _exitOpts = options;
    Framework::PopupExitUtils::ExitNearestPopup(gameObject());
}

void PencilStoreExit::HandleBeforeExit() {
    GameServicesScene::PencilStoreEventLogger::LogPopupClose();
    // With default options, as when the player simply closes the popup, the tower music comes back
    // and the closing sound is left as it is.
    if (!_exitOpts.DontRestoreBgm) App::BgmPlayerUtils::PlayTowerScene();
    if (_exitOpts.SuppressPopupCloseSfx) Framework::PopupSfxPlayBehaviour::SuppressPlayCloseForAMoment();
    // Reset so that the options of one exit do not carry over to the next.
    _exitOpts = {};
}

// --- the daily page ---

void ProductPage_DailyAds::Inject(Engine::InjectContext& context) {
    _userPref = context.TryResolve<GameModels::UserPref>();
    _pencilAdFlow = context.TryResolve<GameServicesScene::PencilAdFlow>();
    // With no flow bound, one is made from the transactor. If that is absent too, the flow stays
    // null and WatchAsync logs an error and gives up.
    if (!_pencilAdFlow) {
        auto transactor = context.TryResolve<GameServices::Transactor>();
        auto system = context.TryResolve<Framework::SystemContainer>();
        if (transactor)
            _pencilAdFlow = std::make_shared<GameServicesScene::PencilAdFlow>(transactor, system ? system->_loadingIndicator : nullptr);
    }
}

// Only a flag is set here; LateUpdate does the work, by which time SetPage has chosen the state.
void ProductPage_DailyAds::OnEnable() { _shouldInit = true; }

void ProductPage_DailyAds::SetState(int state) {
    if (_state0) _state0->SetActive(state == 0);
    if (_state1) _state1->SetActive(state == 1);
    // The next local midnight. Set at 21:30, it lies two and a half hours ahead, so the countdown
    // starts at 2:30:00. The advert source is taken only in the other state, so a page in state 1
    // loads no advert.
    if (state == 1) _watchableDate = Core::Chrono::LocalNow().Date().AddDays(1);
    else _adProvider = &Ads::AdRegistry::RewardedVideo();
}

void ProductPage_DailyAds::LateUpdate() {
    // The first refresh after enabling is an initial one; the flag is then cleared so that later
    // frames animate changes instead.
    Refresh(_shouldInit);
    _shouldInit = false;
}

void ProductPage_DailyAds::Refresh(bool init) {
    if (_state0 && _state0->activeSelf()) UpdateLoadingView(init);
    else UpdateCountdown();
}

void ProductPage_DailyAds::ApplyLoadingVisibility(bool loading) {
    if (_loading) _loading->SetActive(loading);
    if (_adLoadingButton) _adLoadingButton->SetActive(loading);
    if (_adPlayButton) _adPlayButton->SetActive(!loading);
}

void ProductPage_DailyAds::UpdateLoadingView(bool init) {
    // While an advert plays the view stays frozen, and no new load is asked for.
    if (!_needUpdate || !_adProvider) return;
    if (!Debug_AdLoadBlock) Ads::AdsUtils::LoadImmediateIfNecessary(*_adProvider);
    const bool loading = Ads::AdsUtils::CannotPlay(*_adProvider);
    // On the first refresh the view jumps to its state without a transition trigger. Updating the
    // animator by zero time applies the chosen clip's first pose in this frame instead of showing
    // the old one.
    if (init) {
        ApplyLoadingVisibility(loading);
        if (_tvAnimator) {
            _tvAnimator->Play(loading ? "Idle_BeforeLoad" : "Enter", 0);
            _tvAnimator->Update(0);
        }
        return;
    }
    // The indicator's own visibility serves as the remembered state, so the work is done only when
    // it changes. The entrance is triggered only when loading gives way to a playable advert, not
    // the other way round.
    if (_loading && _loading->activeSelf() != loading) {
        ApplyLoadingVisibility(loading);
        if (!loading && _tvAnimator) _tvAnimator->SetTrigger("Trigger_Enter");
    }
}

std::string ProductPage_DailyAds::FormatCountdown(std::int64_t ticks) {
    // A date already passed shows as 0:00:00 rather than as negative numbers.
    if (ticks < 0) ticks = 0;
    // Whole seconds only, the fraction is dropped. For example, 3725 seconds give 3725 / 3600 = 1
    // hour, 62 % 60 = 2 minutes and 3725 % 60 = 5 seconds, written 1:02:05.
    const std::int64_t totalSeconds = ticks / Core::DateTime::TicksPerSecond;
    // The span's components: hours within the day, as a TimeSpan's Hours gives them.
    const long long hours = (totalSeconds / 3600) % 24;
    const long long minutes = (totalSeconds / 60) % 60;
    const long long seconds = totalSeconds % 60;
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%lld:%02lld:%02lld", hours, minutes, seconds);
    return buffer;
}

void ProductPage_DailyAds::UpdateCountdown() {
    if (!_timerText) return;
    // Worked out anew from the clock on each call, so skipped frames or a pause in the game cause
    // no drift.
    _timerText->SetText(FormatCountdown((_watchableDate - Core::Chrono::LocalNow()).Ticks));
}

void ProductPage_DailyAds::HandleClickPlay() {
    if (!_needUpdate) return;  // an advert is already playing
    WatchAsync().Forget();
}

Engine::Task<void> ProductPage_DailyAds::WatchAsync() {
    Engine::Ref<ProductPage_DailyAds> self(this);
    GameServicesScene::PencilStoreEventLogger::LogClickPlayDailyAd();
    // Cleared before the first suspension, so that HandleClickPlay refuses further clicks while
    // the advert runs.
    _needUpdate = false;
    // The flow and the preferences are copied out of the page, so both remain usable after the
    // await even if the page has been destroyed.
    auto flow = _pencilAdFlow;
    auto pref = _userPref;
    if (!flow || !_adProvider) {
        Logger.Error("광고 흐름이 없습니다");
        _needUpdate = true;
        co_return;
    }
    const Engine::Vector3 at = transform()->position();
    auto running = flow->RunAsync(*_adProvider, GameBase::Config::AdReward_Pencil_Daily, {at.x, at.y});
    const bool success = co_await running;
    GameServicesScene::PencilStoreEventLogger::LogPlayDailyAdResult(success);
    if (success) {
        // The day is recorded before the page is tested: a watched advert counts even when the
        // store was closed in the meantime.
        if (pref) pref->LastDailyAdsWatchDate.Set(Core::GameDateV2::Today());
        if (!self) co_return;
        if (auto* exit = self->GetComponentInParent<IPencilStoreExit>(true))
            exit->Exit(PencilStoreExitOptions{false, true});
    } else if (self) {
        // Only a failure reopens the page for clicks. After a success _needUpdate stays false
        // while the popup closes.
        self->_needUpdate = true;
    }
}

// --- the provider ---

void PencilStorePopupProvider::SetUp(Engine::DiContainer& container) { _container = container.weak_from_this(); }

Engine::Task<Engine::GameObject*> PencilStorePopupProvider::ProvideAsync(const Engine::InjectArgs& extraArgs) {
    // SetUp keeps only a weak reference, so the provider does not hold the container alive. The
    // lock taken here keeps it until the popup has been created.
    auto container = _container.lock();
    // A copy, because this coroutine adds its own entries and the caller's arguments are only a
    // reference that may not last through the waits.
    Engine::InjectArgs args = extraArgs;
    // Both loads are started before either is awaited, so they run side by side.
    auto popupLoad = Engine::Addressables::LoadAssetAsync<Engine::Prefab>(Address);
    auto defsLoad = Engine::Addressables::LoadAssetAsync<ProductPageDefCollection>(ProductPageDefCollection::Address);
    std::shared_ptr<ProductPageDefCollection> defs = co_await defsLoad;
    auto holder = std::make_shared<ProductPagePrefabHolder>(*defs);
    ProductPageType type = ProductPageType::DailyAds;
    if (auto given = args.Find<ProductPageType>()) type = *given;
    auto waitPage = holder->WaitUntilPrefabLoadedAsync(type);
    // Only the page to be shown first is waited for, so that the controller's Get finds it ready;
    // the others go on loading in the background.
    co_await waitPage;
    std::shared_ptr<Engine::Prefab> prefab = co_await popupLoad;
    // The page controller looks up the holder and the definitions by type in these arguments, so
    // they must be added before the popup is created.
    args.Add(holder);
    args.Add(defs);
    co_return Framework::PopupUtils::InstantiatePopupOnStage(*prefab, container.get(), args);
}

}  // namespace GameFeature::PencilStore
