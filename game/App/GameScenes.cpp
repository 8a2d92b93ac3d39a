#include "App/GameScenes.h"

#include <memory>
#include <utility>

#include "App/ConflictPopupTemplate.h"
#include "App/GameServiceContainer.h"
#include "App/IConflictChooser.h"
#include "App/ProjectInstaller.h"
#include "App/SaveSystemContainer.h"
#include "App/SceneLoader.h"
#include "App/SceneReloader.h"
#include "App/SceneTransition.h"
#include "App/StartupHooks.h"
#include "App/TitlePresenter.h"
#include "App/TitleUtils.h"
#include "CoreScene/CameraRegisterBehaviour.h"
#include "CoreScene/CameraRegistry.h"
#include "TimelineUtils/TimelineMarkers.h"
#include "FrameworkScene/Noticer.h"
#include "FrameworkScene/NotificationMarker.h"
#include "FrameworkScene/QuitPopupDaemon.h"
#include "FrameworkScene/SystemContainer.h"
#include "GameBase/SceneNames.h"
#include "GameBase/TransformContainer.h"
#include "GameServices/GameEventBus.h"
#include "GameServices/Transactor.h"
#include "GameUIBase/FrameworkTemplates.h"
#include "GameUIBase/UiKit.h"
#include "Localization/TextKeys.h"
#include "engine/Core/Runtime.h"
#include "engine/Core/Screen.h"
#include "engine/DI/DiContainer.h"
#include "engine/DI/ProjectContext.h"
#include "engine/DI/SceneContext.h"
#include "engine/Render/Camera.h"
#include "engine/Render/Renderer2D.h"
#include "engine/Render/SpriteAtlas.h"
#include "engine/Scene/GameObject.h"
#include "engine/Scene/RectTransform.h"
#include "engine/Scene/SceneManager.h"
#include "engine/UI/Canvas.h"
#include "engine/UI/EventSystem.h"
#include "engine/UI/Graphic.h"
#include "engine/UI/Selectable.h"
#include "engine/UI/Text.h"

namespace App {

using GameUIBase::Palette;
using GameUIBase::UiKit;

namespace {

// What lives as long as the runtime: the game event bus outlives tower loads.
struct ScenesState {
    bool ProjectInstallerAdded = false;
    GameScenes::TowerComposer TowerComposer;
    std::shared_ptr<GameServices::GameEventBus> EventBus = std::make_shared<GameServices::GameEventBus>();
};
ScenesState& S() { return Engine::Runtime::Current().Get<ScenesState>(); }

std::shared_ptr<Engine::Sprite> TitleSprite(const char* name) {
    auto atlas = Engine::SpriteAtlas::Get("Title");
    return atlas ? atlas->FindSprite(name) : nullptr;
}

Engine::SpriteRenderer* WorldSprite(const char* name, Engine::Transform* parent, Engine::Vector3 position, Engine::Vector3 scale,
                                    int order) {
    auto* go = Engine::GameObject::Create(name, parent);
    go->transform()->SetLocalPosition(position);
    go->transform()->SetLocalScale(scale);
    auto* sr = go->AddComponent<Engine::SpriteRenderer>();
    sr->SetSprite(TitleSprite(name));
    sr->SetSortingOrder(order);
    return sr;
}

// The title: the world camera above the roof, the sky and the roof, the title canvas.
void BuildTitle(Engine::Scene&) {
    auto* camGo = Engine::GameObject::Create("Main Camera");
    camGo->transform()->SetPosition({0, 0, -10});
    auto* camera = camGo->AddComponent<Engine::Camera>();
    camera->SetBackgroundColor(Palette::Sky());
    camera->SetOrthographicSize(16);
    camera->SetMain();
    auto* reg = camGo->AddComponent<Core::CameraRegisterBehaviour>();
    reg->SetCamera(camera);
    reg->SetCameraType(Core::CameraType::World);
    // The tower's dimming layer, faded in by its holders; clear until then.
    auto* dim = Engine::GameObject::Create("@TowerDimmedLayer", camGo->transform());
    dim->transform()->SetLocalPosition({0, 0, 10});
    dim->transform()->SetLocalScale({40, 40, 1});
    auto* dimRenderer = dim->AddComponent<Engine::SpriteRenderer>();
    dimRenderer->SetSprite(UiKit::DiscSprite());
    dimRenderer->SetColor(Engine::Color(0, 0, 0, 0));
    dimRenderer->SetSortingOrder(500);
    dimRenderer->SetEnabled(false);  // drawn only while a holder fades it in

    // The sky follows the camera (it is the camera's backdrop); the sun and clouds too.
    auto* bg = Engine::GameObject::Create("BGAnchor", camGo->transform());
    bg->transform()->SetLocalPosition({0, 0, 20});
    // The sky's gradient as four coloured corners (the sky sprite's colours): a scaled
    // picture of the whole screen would cost a screen-sized copy.
    auto* sky = Engine::GameObject::Create("sky", bg->transform());
    auto skyMesh = std::make_shared<Engine::Mesh>();
    const Engine::Color32 top(0x9E, 0xC5, 0xE6), bottom(0xE4, 0xE6, 0xEA);
    skyMesh->vertices = {{-30, -20, 0}, {30, -20, 0}, {30, 20, 0}, {-30, 20, 0}};
    skyMesh->colors = {bottom, bottom, top, top};
    skyMesh->triangles = {0, 1, 2, 2, 3, 0};
    auto* skyRenderer = sky->AddComponent<Engine::MeshRenderer>();
    skyRenderer->SetMesh(skyMesh);
    skyRenderer->SetSortingOrder(-100);
    WorldSprite("sun", bg->transform(), {5.2f, 9.5f, 0}, {1.6f, 1.6f, 1}, -90);
    WorldSprite("cloud_large", bg->transform(), {-4.0f, -2.5f, 0}, {1.8f, 1.8f, 1}, -80);
    WorldSprite("cloud_small", bg->transform(), {5.0f, 1.0f, 0}, {1.6f, 1.6f, 1}, -80);
    WorldSprite("cloud_small", bg->transform(), {-6.0f, -6.0f, 0}, {1.2f, 1.2f, 1}, -80);

    // The roof at the top of the tower: its upper floors rise into the bottom of the view.
    auto* roof = Engine::GameObject::Create("RoofAnchor");
    auto* roofSet = Engine::GameObject::Create("Roof", roof->transform());
    roofSet->transform()->SetLocalPosition({0, -9.0f, 0});
    WorldSprite("tower_silhouette", roofSet->transform(), {0, 0, 0}, {2.2f, 2.2f, 1}, 0);
    // The roof cats' seats: side by side on the eaves of the silhouette, 5.74 above the
    // roof's height, where the title's camera sees them (its view starts 0.3 above it).
    // Seat 0, the one a lone cat takes, is the middle one.
    auto* anchors = Engine::GameObject::Create("@CatAnchors", roofSet->transform());
    anchors->transform()->SetLocalPosition({0, 9.0f + 5.74f, 0});
    constexpr float seatX[TitleUtils::RoofAnchorCount] = {0, -1.9f, 1.9f};
    for (int i = 0; i < TitleUtils::RoofAnchorCount; ++i) {
        auto* a = Engine::GameObject::Create("Anchor" + std::to_string(i), anchors->transform());
        a->transform()->SetLocalPosition({seatX[i], 0, 0});
    }

    // The title canvas.
    auto* canvasGo = Engine::GameObject::CreateUI("TitleCanvas");
    canvasGo->SetLayer(5);
    auto* canvas = canvasGo->AddComponent<Engine::Canvas>();
    canvas->SetSortingOrder(10);
    canvasGo->AddComponent<Engine::CanvasScaler>();
    canvasGo->AddComponent<Engine::GraphicRaycaster>();
    Engine::Transform* root = canvasGo->transform();

    // The whole screen is the start button.
    auto* tapGo = Engine::GameObject::CreateUI("TapArea", root);
    UiKit::Stretch(tapGo);
    auto* tapImage = tapGo->AddComponent<Engine::Image>();
    tapImage->SetColor(Engine::Color(1, 1, 1, 0));
    auto* tapButton = tapGo->AddComponent<Engine::Button>();

    auto* container = UiKit::Box("TitleContainer", root, {0.5f, 1}, {0, -560}, {884, 312});
    auto* shadowGo = UiKit::Box("TitleShadow", container->transform(), {0.5f, 0.5f}, {10, -14}, {884, 312});
    auto* shadow = shadowGo->AddComponent<Engine::Image>();
    shadow->SetSprite(TitleSprite("title_shadow"));
    shadow->SetColor(Engine::Color(Palette::Outline().r, Palette::Outline().g, Palette::Outline().b, 0.35f));
    shadow->SetRaycastTarget(false);
    auto* logoGo = UiKit::Box("TitleLogo", container->transform(), {0.5f, 0.5f}, {0, 0}, {884, 312});
    auto* logo = logoGo->AddComponent<Engine::Image>();
    logo->SetSprite(TitleSprite("title_logo"));
    logo->SetRaycastTarget(false);

    auto* tapTextGo = UiKit::Box("TapToStart", root, {0.5f, 0}, {0, 640}, {900, 110});
    auto* tapText = UiKit::Label(tapTextGo->transform(), "", 64, Palette::Dark(), {0, 0});
    tapText->SetFontStyle(Engine::FontStyle::Bold);

    auto* statusGo = UiKit::Box("Status", root, {0.5f, 0.5f}, {0, 120}, {920, 420});
    UiKit::Panel(statusGo, Palette::Hex(0xFFF6E5, 0.94f));
    auto* status = UiKit::Label(statusGo->transform(), "", 44, Palette::Dark(), {40, 30});
    status->SetWrap(true);
    statusGo->SetActive(false);  // shown when start-up has something to tell

    auto* syncGo = UiKit::Box("SyncProgressButton", root, {1, 1}, {-120, -120}, {140, 140});
    auto* syncGroup = syncGo->AddComponent<Engine::CanvasGroup>();
    syncGo->SetActive(false);  // the games-service sign-in button is shown on phones only

    auto* skinerGo = Engine::GameObject::Create("TitleTowerSkiner");
    auto* skiner = skinerGo->AddComponent<TitleTowerSkiner>();
    skiner->TitleLogo = logo;
    skiner->TitleShadow = shadow;
    skiner->BGAnchor = bg->transform();
    skiner->RoofAnchor = roof->transform();

    auto* presenterGo = Engine::GameObject::Create("TitlePresenter");
    auto* presenter = presenterGo->AddComponent<TitlePresenter>();
    presenter->_canvas = canvas;
    presenter->_texts = {tapText};
    presenter->_statusText = status;
    presenter->_tapText = tapText;
    presenter->_titleContainer = static_cast<Engine::RectTransform*>(container->transform());
    presenter->_titleLogo = logo;
    presenter->_titleShadow = shadow;
    presenter->_syncProgressButton = syncGroup;
    presenter->_towerSkiner = skiner;
    presenter->_roofAnchor = roof->transform();
    presenter->_roofCatTemplate = TitleUtils::MakeRoofCatTemplate();
    tapButton->onClick.AddListener([presenter] { presenter->HandleOnClick(); });

    if (!Engine::EventSystem::current()) Engine::GameObject::Create("EventSystem")->AddComponent<Engine::EventSystem>();
}

// Binds what the tower scene's services need of this file: the reloader (unless the
// tower's composition bound it) and the hand-over of a chosen cloud record.
class ShellTowerInstaller final : public Engine::Installer {
public:
    void InstallBindings(Engine::DiContainer& container) override {
        if (!container.HasBinding<SceneReloader>()) {
            Engine::InjectContext context(container);
            container.BindInstance(std::make_shared<SceneReloader>(context));
        }
        container.BindInterfacesTo<CloudRecordTaker, ICloudRecordTaker>().FromInstance(std::make_shared<CloudRecordTaker>());
    }

private:
    class CloudRecordTaker final : public ICloudRecordTaker {
    public:
        void TakeCloudRecord(std::shared_ptr<GameModels::UserData> record) override {
            SceneLoader::LoadTowerSceneAsync(std::move(record), true).Forget();
        }
    };
};

// The tower scene: the shell's shared services, then the tower composer's part.
void BuildTower(Engine::Scene&) {
    auto* contextGo = Engine::GameObject::Create("SceneContext");
    auto* context = contextGo->AddComponent<Engine::SceneContext>();

    auto* activityCanvas = Engine::GameObject::CreateUI("ActivityCanvas");
    activityCanvas->SetLayer(5);
    activityCanvas->AddComponent<Engine::Canvas>()->SetSortingOrder(20);
    activityCanvas->AddComponent<Engine::CanvasScaler>();
    activityCanvas->AddComponent<Engine::GraphicRaycaster>();
    auto transforms = std::make_shared<GameBase::TransformContainer>();
    transforms->ActivityRoot = static_cast<Engine::RectTransform*>(activityCanvas->transform());

    Engine::RectTransform* popupCanvas = GameUIBase::FrameworkTemplates::CreatePopupCanvas();
    // What flies over the tower (earned currency, a widget flying onto the HUD) is drawn
    // on the effect canvas; without one such effects would stand outside every canvas.
    GameUIBase::FrameworkTemplates::CreateEffectCanvas();
    auto system = std::make_shared<Framework::SystemContainer>();
    // The tower's popups stack on the tower's canvas: the registry may still name the
    // title's, which goes away once the tower has loaded.
    system->PopupRootOverride = popupCanvas;
    GameUIBase::FrameworkTemplates::Register(system);
    ConflictPopupTemplate::Register(system);
    // The toast's template, loaded once per run; toasts asked for before it is in are dropped.
    Framework::Noticer::Initialize();

    context->AddInstaller(transforms);
    context->AddInstaller(system);
    context->AddInstaller(std::make_shared<GameServices::Transactor>());
    context->AddInstaller(std::make_shared<SaveSystemContainer>());
    context->AddInstaller(S().EventBus);
    context->AddInstaller(std::make_shared<GameServiceContainer>());
    if (S().TowerComposer) S().TowerComposer(*context, system);
    context->AddInstaller(std::make_shared<ShellTowerInstaller>());

    auto* quit = Engine::GameObject::Create("QuitPopupDaemon", activityCanvas->transform());
    quit->AddComponent<Framework::QuitPopupDaemon>()->_system = system;
}

}  // namespace

void GameScenes::Register() {
    ScenesState& s = S();
    if (!s.ProjectInstallerAdded && !Engine::ProjectContext::HasInstance()) {
        Engine::ProjectContext::AddInstaller(std::make_shared<ProjectInstaller>());
        s.ProjectInstallerAdded = true;
    }
    TimelineUtils::RegisterTimelineTypes();
    Framework::NotificationMarker::RegisterType();
    SceneTransition::RegisterTemplate();
    Engine::SceneManager::RegisterScene(GameBase::SceneNames::BootingScene, &BuildTitle);
    Engine::SceneManager::RegisterScene(GameBase::SceneNames::TowerScene, &BuildTower);
}

void GameScenes::SetTowerComposer(TowerComposer composer) { S().TowerComposer = std::move(composer); }

void GameScenes::LoadTitle() { Engine::SceneManager::LoadScene(GameBase::SceneNames::BootingScene); }

}  // namespace App
