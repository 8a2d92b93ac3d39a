/*
 * Connects the game's service layer to the engine's platform services and offers the start-up
 * steps as static calls. Install hands the analytics sink, the alert modal, the advert presenter
 * and the two URLs to their users, so it has to run before the steps that depend on them. The only
 * state is the alert modal, kept per runtime, so a current runtime must exist when Install or
 * AlertModal is called.
 */
#include "GameServicesScene/PlatformServicesInstaller.h"

#include "Ads/AdInitializer.h"
#include "Ads/AttributionManager.h"
#include "FrameworkScene/FA.h"
#include "GameServices/AnalyticsUtils.h"
#include "GameServices/GameNotificationUtils.h"
#include "GameServices/MobileNotificationManager.h"
#include "GameServices/TOSFlow.h"
#include "GameServices/VersionConfig.h"
#include "GameServicesScene/PlatformViews.h"
#include "GameServicesScene/ServiceAnalyticsSink.h"
#include "engine/Core/Runtime.h"
#include "engine/Platform/AdMediationService.h"
#include "engine/Platform/LocalNotifications.h"
#include "engine/Platform/NativeAlert.h"
#include "engine/Scene/GameObject.h"
#include "engine/Scene/SceneManager.h"
#include "engine/Tasks/FrameWaits.h"

namespace GameServicesScene {

namespace {
struct InstallerState {
    std::shared_ptr<NativeAlertModal> Alert;
};
InstallerState& S() { return Engine::Runtime::Current().Get<InstallerState>(); }
}  // namespace

void PlatformServicesInstaller::Install(const PlatformServicesOptions& options) {
    Framework::FA::SetSink(std::make_shared<ServiceAnalyticsSink>());
    auto& s = S();
    s.Alert = std::make_shared<NativeAlertModal>();
    Engine::NativeAlert::SetPresenter(s.Alert);
    // Without a simulated advert service, or below without a desktop notification service, the
    // matching step is skipped. The view made by Present removes itself, so its pointer is
    // dropped.
    if (auto simulated = Engine::AdMediation::Simulated()) {
        simulated->SetPresenter([](std::shared_ptr<Engine::SimulatedAdSession> session) {
            SimulatedAdView::Present(std::move(session));
        });
    }
    if (auto desktop = std::dynamic_pointer_cast<Engine::DesktopNotificationService>(Engine::LocalNotifications::Service())) {
        desktop->SetShowEnabled(!options.Headless);
    }
    GameServices::VersionConfigUrl::SetEndpoint(options.RemoteConfigEndpoint);
    GameServices::TOSFlow::SetTermsOfUseUrl(options.TermsOfUseUrl);
}

// Null until Install has run in the current runtime.
std::shared_ptr<NativeAlertModal> PlatformServicesInstaller::AlertModal() { return S().Alert; }

Engine::Task<void> PlatformServicesInstaller::StartAnalyticsAsync() { return GameServices::AnalyticsUtils::InitializeAsync(); }

void PlatformServicesInstaller::PrepareNotifications() {
    // When Initialize returns false, nothing is deleted and what is scheduled stays as it is.
    if (GameServices::MobileNotificationManager::Initialize()) GameServices::MobileNotificationManager::DeleteAllNotifications();
}

Engine::Task<void> PlatformServicesInstaller::RunDeferredInitialization() {
    // Not awaited, so the one-second wait before the adverts does not depend on the configuration
    // arriving.
    GameServices::VersionConfigInitializationFlow::RunAsync();
    co_await Engine::Delay(1.0);
    Ads::AdInitializer::Initialize();
}

void PlatformServicesInstaller::RunConsent(bool isFirstPlay) { GameServices::TOSFlow::Run(isFirstPlay); }

void PlatformServicesInstaller::OnTowerFocusChanged(bool hasFocus, const GameModels::UserData& userData) {
    if (hasFocus) {
        GameServices::GameNotificationUtils::DeleteAllNotifications();
        GameServices::CrashReportErrorLogger::EnableLogging();
    } else {
        GameServices::GameNotificationUtils::ReservePencilRefillNotification(userData);
        GameServices::CrashReportErrorLogger::DisableLogging();
    }
}

// Each call makes another object that survives scene loads, so it is up to the caller to call this
// once.
Engine::GameObject* PlatformServicesInstaller::CreateAttributionObject() {
    auto* go = Engine::GameObject::Create("AttributionManager");
    Engine::DontDestroyOnLoad(go);
    go->AddComponent<Ads::AttributionManager>();
    return go;
}

}  // namespace GameServicesScene
