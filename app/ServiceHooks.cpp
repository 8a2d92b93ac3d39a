#include "ServiceHooks.h"

#include <string>
#include <string_view>

#include "App/StartupHooks.h"
#include "Ads/AdInitializer.h"
#include "GameServices/AnalyticsUtils.h"
#include "GameServices/VersionConfig.h"
#include "GameServices/MobileNotificationManager.h"
#include "GameServicesScene/EventLoggers.h"
#include "GameServicesScene/PlatformServicesInstaller.h"
#include "Localization/LangPackCache.h"
#include "engine/Tasks/Task.h"
#include "FrameworkScene/Audio/AudioMaster.h"
#include "FrameworkScene/Audio/BgmPlayer.h"
#include "FrameworkScene/Audio/SfxPlayerInstance.h"
#include "FrameworkScene/PopupSfxPlayBehaviour.h"
#include "FrameworkScene/SfxPlayer.h"

namespace Zelmora {

void InstallServiceHooks(const ServiceOptions& options) {
    App::AudioHooks& audio = App::StartupHooks::Current().Audio;
    audio.InitializeMusic = [] {
        Framework::AudioMaster::EnsureSetUp();
        Framework::BgmPlayer::Initialize();
    };
    audio.InitializeSfx = [] { Framework::SfxPlayer::Initialize(); };
    audio.InitializeMute = [] { Framework::MuteManager::Initialize(); };
    audio.DisposeMusic = [] { Framework::BgmPlayer::Dispose(); };
    audio.DisposeSfx = [] { Framework::SfxPlayer::Dispose(); };
    audio.DisposeMute = [] { Framework::MuteManager::Dispose(); };
    audio.TickMusic = [] {
        if (auto* p = Framework::BgmPlayer::Inst()) p->Update();
    };
    audio.PlayMusic = [](std::string_view address) {
        if (auto* p = Framework::BgmPlayer::Inst()) p->Play(std::string(address));
    };
    audio.FadeOutAndStopAllMusic = [] {
        if (auto* p = Framework::BgmPlayer::Inst()) p->FadeOutAndStopAll();
    };
    audio.MusicAddressToPlay = []() -> std::string {
        auto* p = Framework::BgmPlayer::Inst();
        return p ? p->AddressToPlay : std::string();
    };
    audio.PrewarmSfxCatalog = [] { Framework::CommonSfxCatalog::Prewarm(); };
    audio.SuppressPopupCloseSound = [](float seconds) { Framework::PopupSfxPlayBehaviour::SuppressPlayCloseForTime(seconds); };

    GameServicesScene::PlatformServicesOptions platformOptions;
    platformOptions.Headless = options.Headless;
    platformOptions.RemoteConfigEndpoint = options.RemoteConfigEndpoint;
    GameServicesScene::PlatformServicesInstaller::Install(platformOptions);

    App::PlatformHooks& platform = App::StartupHooks::Current().Platform;
    platform.InitializeAnalyticsAsync = [] { return GameServicesScene::PlatformServicesInstaller::StartAnalyticsAsync(); };
    platform.SetAnalyticsUserId = [](std::uint32_t saveId) { GameServices::AnalyticsUtils::SetUserId(saveId); };
    platform.LogTitleLoadEnded = [](const App::TitleLoadEndedInfo& info) {
        if (!info.UserData) return;
        GameServicesScene::TitleSceneEventLogger{}.LogLoadEnded(info.Seconds, *info.UserData, Localization::LangPackCache::Language(),
                                                               info.CloudSaveEnabled, info.LaunchedFromNotification);
    };
    platform.InitializeNotifications = [] { return GameServices::MobileNotificationManager::Initialize(); };
    platform.DeleteAllNotifications = [] { GameServices::MobileNotificationManager::DeleteAllNotifications(); };
    platform.TryAuthorizeNotifications = [] {
        GameServices::MobileNotificationManager::TryAuthorize().Forget();
    };
    platform.LaunchedFromNotification = [] { return GameServices::MobileNotificationManager::IsAppLaunchedFromNotification(); };
    // The title's deferred start: the remote configuration at once, adverts a second later.
    platform.RunVersionConfigFlow = [] { GameServices::VersionConfigInitializationFlow::RunAsync(); };
    platform.InitializeAdverts = [] { Ads::AdInitializer::Initialize(); };
    platform.RunConsentFlow = [](bool isFirstPlay) { GameServicesScene::PlatformServicesInstaller::RunConsent(isFirstPlay); };
}

}  // namespace Zelmora
