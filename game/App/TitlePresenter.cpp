/*
 * Runs the title from start-up to the handover to the tower scene. Awake prepares language, fonts
 * and the quit prompt; StartAsync then spreads the loading over three frames and sets the ready
 * flag last. A tap before that flag is ignored; the first one after it starts LoadAsync, which
 * fades the title, waits for analytics, loads the tower and then clears the roof cats and the
 * title's popups. Both coroutines hold a weak reference to the presenter and check it after a wait
 * before using its members, because the scene can go away meanwhile.
 */
#include "App/TitlePresenter.h"

#include <exception>

#include "App/BgmPlayerUtils.h"
#include "App/SceneLoader.h"
#include "App/StartupHooks.h"
#include "App/TitleUtils.h"
#include "Core/Chrono.h"
#include "CoreScene/CameraRegistry.h"
#include "FrameworkScene/QuitPopupDaemon.h"
#include "FrameworkScene/SystemContainer.h"
#include "GameAsset/PrefabCaches.h"
#include "GameBase/SaveFlag.h"
#include "GameData/Tables.h"
#include "GameModels/CatRepo.h"
#include "GameModels/UserPref.h"
#include "GameServices/CloudSaveManager.h"
#include "GameServices/UserDataIO.h"
#include "GameServicesScene/EventLoggers.h"
#include "GameUIBase/FrameworkTemplates.h"
#include "Localization/FontStyle.h"
#include "Localization/GameLanguage.h"
#include "Localization/LangPackCache.h"
#include "LocalizationScene/FontStyleText.h"
#include "engine/Core/Runtime.h"
#include "engine/DI/DiContainer.h"
#include "engine/DI/ProjectContext.h"
#include "engine/Render/Camera.h"
#include "engine/Scene/GameObject.h"
#include "engine/Scene/Prefab.h"
#include "engine/Scene/RectTransform.h"
#include "engine/Scene/Ref.h"
#include "engine/Tasks/FrameWaits.h"
#include "engine/Tween/TransformTweens.h"
#include "engine/UI/Canvas.h"
#include "engine/UI/Graphic.h"
#include "engine/UI/Text.h"
#include "engine/UI/Tweens/UITweens.h"

namespace App {

namespace {
// Weak references, so Instance gives null once the component is destroyed.
struct TitleSlot {
    Engine::Ref<TitlePresenter> Presenter;
    Engine::Ref<TitleTowerSkiner> Skiner;
};
TitleSlot& Slot() { return Engine::Runtime::Current().Get<TitleSlot>(); }

// The weak reference is taken before the wait, so a target destroyed by something else in the
// meantime is left alone.
Engine::Task<void> DestroyLater(Engine::GameObject* target, float seconds) {
    Engine::Ref<Engine::GameObject> ref = target;
    co_await Engine::Delay(seconds);
    if (Engine::GameObject* go = ref.get()) Engine::Destroy(go);
}
}  // namespace

TitlePresenter* TitlePresenter::Instance() { return Slot().Presenter.get(); }

void TitlePresenter::Awake() {
    Slot().Presenter = this;
    (void)Engine::ProjectContext::Container();  // runs the project installer on first use
    // The language has to be set before the font style is fetched below, since the style applied
    // to the texts depends on it.
    Localization::FontStyleProvider::SetLanguage(Localization::LanguageProvider::Language());
    // Every text that names no font reads in the language's own (the Chinese forms for
    // Chinese, the Japanese ones for Japanese), also after a change in the settings.
    Localization::UseLanguageFontAsDefault();
    if (auto set = Localization::FontStyleProvider::Get()) Localization::ApplyFontStyle(set->Header, _texts);
    InstallQuitPrompt();
}

void TitlePresenter::InstallQuitPrompt() {
    // Escape on the title asks whether to quit: the framework's quit prompt, on popups of
    // the title's own, until the tower scene brings its own framework.
    _titleContainerDi = Engine::ProjectContext::Container().CreateSubContainer();
    // Kept so that LoadAsync can destroy the canvas once the tower is up.
    _popupCanvas = GameUIBase::FrameworkTemplates::CreatePopupCanvas()->gameObject();
    _titleSystem = std::make_shared<Framework::SystemContainer>();
    GameUIBase::FrameworkTemplates::Register(_titleSystem);
    _titleContainerDi->Install(*_titleSystem);
    _titleContainerDi->Finalize(&Engine::FrameLoop::Main());
    if (_canvas) {
        auto* daemon = Engine::GameObject::Create("QuitPopupDaemon", _canvas->transform());
        // Sitting under the title canvas, the daemon goes away with it after the tap.
        daemon->AddComponent<Framework::QuitPopupDaemon>()->_system = _titleSystem;
    }
}

void TitlePresenter::Start() { StartAsync().Forget(); }

// Covers a title that closes before a tower load finished. LoadAsync empties the pointer after its
// own disposal, so the container is not disposed twice.
void TitlePresenter::OnDestroy() {
    if (_titleContainerDi) _titleContainerDi->Dispose();
    _titleContainerDi.reset();
}

// Joins the notices with blank lines between them. With no issues or no status text it leaves the
// panel hidden.
void TitlePresenter::ShowIssues() {
    if (!_statusText || !_issues.Any()) return;
    std::string text;
    for (Localization::TitleScene key : _issues.Notices()) {
        if (!text.empty()) text += "\n\n";
        try {
            text += Localization::LangPackCache::TextSetDB().Get(key);
        } catch (const std::exception&) {
            // No texts at all: the notice in the game's own language of last resort.
            text += "The game's texts could not be read.";
        }
    }
    _statusText->SetText(text);
    // The status text sits on a panel of its own, hidden until there is news.
    Engine::Transform* panel = _statusText->transform()->parent();
    (panel ? panel->gameObject() : _statusText->gameObject())->SetActive(true);
}

Engine::Task<void> TitlePresenter::StartAsync() {
    Engine::Ref<TitlePresenter> self = this;
    PlatformHooks& platform = StartupHooks::Current().Platform;
    // First frame.
    _analyticsInitializationTask = platform.InitializeAnalyticsAsync ? platform.InitializeAnalyticsAsync() : Engine::Tasks::CompletedTask();
    GameData::Tables::Prewarm();
    Engine::DiContainer& project = Engine::ProjectContext::Container();
    const std::string savePath = GameServices::UserDataIO::GetDefaultDataPath();
    _cloudSaveManager = std::make_shared<GameServices::CloudSaveManager>();
    UserDataLoadResult loaded = BootstrapUtils::LoadUserData(savePath, _cloudSaveManager, &_issues);
    // The steps below dereference the record without a null check, so the load must always hand
    // one back, a new one included.
    _userData = loaded.UserData;
    StartupHooks::Call(platform.SetAnalyticsUserId, _userData->SaveId);
    const bool textsOk = BootstrapUtils::CheckLanguagePack(_issues);
    // A false result does not stop the start-up here: the second frame still runs, and the third
    // acts on it.
    const bool tablesOk = BootstrapUtils::CheckTables(_issues);
    // Looked up only when the language pack passed its check; ShowIssues guards the same lookup
    // with a catch.
    if (textsOk && _tapText) _tapText->SetText(Localization::LangPackCache::TextSetDB().Get(Localization::TitleScene::TapToStart));
    ShowIssues();
    // A skiner set on the scene object wins over the registered one. With neither, the shadow
    // keeps the colour it has.
    if (TitleTowerSkiner* skiner = _towerSkiner ? _towerSkiner : TitleTowerSkiner::Instance())
        skiner->Switch(static_cast<std::uint8_t>(GameModels::UserPref(_userData->SaveId).SelectedTowerSkinKey.Get()));
    // Held across the frames, so the roof and both camera placements use the same height.
    const float roofY = TitleUtils::CalculateRoofY(*_userData);
    if (_roofAnchor) {
        Engine::Vector3 p = _roofAnchor->localPosition();
        p.y = roofY;
        _roofAnchor->SetLocalPosition(p);
    }
    if (Engine::Camera* camera = Core::CameraRegistry::World()) TitleUtils::ResetCameraProperties(*camera, roofY);
    co_await Engine::NextFrame();
    // The presenter may have been destroyed during the wait, and everything below uses its
    // members.
    if (!self) co_return;

    // Second frame.
    if (platform.InitializeNotifications && platform.InitializeNotifications()) StartupHooks::Call(platform.DeleteAllNotifications);
    // One set of owned cat types drives both queues, so cats and floors are requested for the same
    // types.
    const GameBase::CatTypeBitField ownedCats = _userData->CatRepo->BakeBitField();
    GameAsset::CatPrefabCache::Queue(ownedCats);
    GameAsset::BoxPrefabCache::Queue(ownedCats);
    project.BindInstance(std::make_shared<std::string>(savePath)).WithId("SavePath");
    project.BindInstance(_cloudSaveManager);
    // The flag is resolved, not bound, so the project container must already know it. A non-null
    // conflicting record is what marks the conflict.
    project.Resolve<GameBase::SaveFlag>()->IsConflicted = loaded.Conflicted != nullptr;
    BootstrapUtils::BindTowerElementsAndServices(project, Core::CameraRegistry::World());
    BootstrapUtils::RunDeferredInitializationFlow();
    SpawnCatsOnRoof();
    co_await Engine::NextFrame();
    if (!self) co_return;

    // Third frame.
    if (!tablesOk) {
        // The ready flag stays false on this path, so HandleOnClick goes on ignoring taps; hiding
        // the prompt keeps the screen from inviting them.
        if (_tapText) _tapText->gameObject()->SetActive(false);
        co_return;  // nothing can start on broken tables; nothing was written either
    }
    // Set before the hooks run, so a TitleReady handler that taps at once is accepted.
    _isReady = true;
    // Repeats the first frame's placement, overriding anything that moved the camera in between.
    if (Engine::Camera* camera = Core::CameraRegistry::World()) TitleUtils::ResetCameraProperties(*camera, roofY);
    BgmPlayerUtils::PlayTowerScene();
    // A start-up play time of 0 is what counts as the first play.
    StartupHooks::Call(platform.RunConsentFlow, _userData->PlayTimeOnStartup.Value() == 0);
    StartupHooks::Call(StartupHooks::Current().TitleReady);
}

void TitlePresenter::SpawnCatsOnRoof() {
    // The seats are the children of "@CatAnchors" under the roof's first child.
    Engine::Transform* roofSet = _roofAnchor && _roofAnchor->childCount() > 0 ? _roofAnchor->GetChild(0) : nullptr;
    Engine::Transform* anchors = roofSet ? roofSet->Find("@CatAnchors") : nullptr;
    if (!anchors || !_roofCatTemplate) {
        Logger.Warning("지붕 위 고양이를 앉힐 자리가 없습니다.");
        return;
    }
    TitleUtils::SpawnCatsOnRoof(*_userData->CatRepo, *_roofCatTemplate, anchors, _catsOnRoof);
}

void TitlePresenter::HandleOnClick() {
    // The loading flag is not set back, so further taps cannot start a second load. LoadAsync
    // checks neither flag itself.
    if (!_isReady || _isLoading) return;
    _isLoading = true;
    // Kept instead of forgotten, so that LoadTask can be followed from outside.
    _loadTask = LoadAsync();
    StartupHooks::Call(StartupHooks::Current().Platform.TryAuthorizeNotifications);
}

Engine::Task<void> TitlePresenter::LoadAsync() {
    Engine::Ref<TitlePresenter> self = this;
    // Taken before the fades and the analytics wait, so the logged seconds include both: a tap at
    // 10:00:00 with the load over at 10:00:04 reports 4.
    const Core::DateTime started = Core::Chrono::LocalNow();
    if (_canvas) {
        // Taps stop at once, while the canvas itself stays for the fades.
        if (auto* raycaster = _canvas->gameObject()->GetComponent<Engine::GraphicRaycaster>()) raycaster->SetEnabled(false);
    }
    if (_statusText) Engine::DOFade(*_statusText, 0, 0.3f);
    if (_tapText) Engine::DOFade(*_tapText, 0, 0.3f);
    if (_titleContainer) Engine::DOScale(*_titleContainer, 1.1f, 0.8f);
    if (_titleLogo) Engine::DOFade(*_titleLogo, 0, 0.8f);
    if (_titleShadow) Engine::DOFade(*_titleShadow, 0, 0.8f);
    if (_syncProgressButton) {
        Engine::DOFade(*_syncProgressButton, 0, 0.3f);
        Engine::DOScale(*_syncProgressButton->transform(), 0.8f, 0.3f).SetEase(Engine::Ease::InBack);
    }
    // Not awaited, so the load proceeds beside it. The 1.5 s lifetime outlasts the longest fade,
    // 0.8 s.
    if (_canvas) DestroyLater(_canvas->gameObject(), CanvasLifetimeAfterTap).Forget();

    try {
        // A local copy of the task, so the wait does not depend on the presenter staying alive. A
        // failed start-up is logged and the tower loads regardless.
        auto analytics = _analyticsInitializationTask;
        co_await analytics;
    } catch (const std::exception& e) {
        Logger.Error(std::string("분석 서비스 초기화에 실패했습니다: ") + e.what());
    }
    // Copied out for the same reason: the load and the log entry below need the record and the
    // cloud manager even if the presenter is gone by then.
    auto userData = _userData;
    auto cloud = _cloudSaveManager;
    co_await SceneLoader::LoadTowerSceneAsync(userData, false);
    co_await Engine::NextFrame();
    // The cats stay seated until the tower has loaded and one more frame has passed.
    if (TitlePresenter* presenter = self.get()) TitleUtils::HideCatsOnRoof(presenter->_catsOnRoof);

    // Logged here rather than through a program hook, so that every composition of the
    // game (the end-to-end tests too) reports the load.
    PlatformHooks& platform = StartupHooks::Current().Platform;
    // A missing cloud manager is reported as disabled, and an unset notification hook as not
    // launched from one.
    GameServicesScene::TitleSceneEventLogger{}.LogLoadEnded(
        (Core::Chrono::LocalNow() - started).TotalSeconds(), *userData, Localization::LangPackCache::Language(),
        cloud && cloud->Enabled(), platform.LaunchedFromNotification && platform.LaunchedFromNotification());
    if (TitlePresenter* presenter = self.get()) {
        // The title's own popups give way to the tower's.
        if (presenter->_titleContainerDi) presenter->_titleContainerDi->Dispose();
        // Emptied so that OnDestroy finds nothing left to dispose.
        presenter->_titleContainerDi.reset();
        if (presenter->_popupCanvas) Engine::Destroy(presenter->_popupCanvas);
        presenter->_popupCanvas = nullptr;
    }
}

TitleTowerSkiner* TitleTowerSkiner::Instance() { return Slot().Skiner.get(); }
void TitleTowerSkiner::Awake() { Slot().Skiner = this; }
void TitleTowerSkiner::OnDestroy() {
    // Clears the slot only if it still names this skiner; a newer one that woke first keeps its
    // place.
    if (Slot().Skiner.get() == this) Slot().Skiner.reset();
}

void TitleTowerSkiner::Switch(std::uint8_t skinKey) {
    // The shadow colour of each tower skin (Day, Night, Sunset, Autumn, Winter).
    static constexpr unsigned shadow[] = {0x4A3B47, 0x2E2A4F, 0x6B3A4A, 0x5A3B2A, 0x3B4A5A};
    // Keys 0, 1 and 2, then Autumn (6) and Winter (7) after the gap in the keys.
    const int index = skinKey <= 2 ? skinKey : skinKey == 6 ? 3 : skinKey == 7 ? 4 : 0;
    // Keys without a colour of their own, such as 3 to 5, take the Day entry. Key 7 gives index 4,
    // so 0x3B4A5A.
    const unsigned rgb = shadow[index];
    if (TitleShadow) {
        Engine::Color c = TitleShadow->color();
        // Each byte becomes a fraction of 255: 0x3B4A5A gives 59, 74 and 90, about 0.23, 0.29 and
        // 0.35. The alpha is left alone, so a fade keeps its state.
        c.r = ((rgb >> 16) & 255) / 255.0f;
        c.g = ((rgb >> 8) & 255) / 255.0f;
        c.b = (rgb & 255) / 255.0f;
        TitleShadow->SetColor(c);
    }
}

}  // namespace App
