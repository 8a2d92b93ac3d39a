/*
 * Fills the hook tables of the level and of the app shell with lambdas that forward to the sound,
 * advert, cat, haptic, notification and analytics services. Installing the platform services is
 * the one piece of service work done at once; the rest waits until a hook is called. The lambdas
 * capture nothing, so they keep no service alive and look up what they need at the call. The music
 * hooks depend on this, as the player exists only for part of the run.
 */
#include "ServiceHooks.h"

#include <string>
#include <string_view>

#include "App/StartupHooks.h"
#include "Ads/AdInitializer.h"
#include "Ads/AdPlayer.h"
#include "Ads/AdRegistry.h"
#include "Ads/AdsUtils.h"
#include "Ads/WaterfallAdProvider.h"
#include "FrameworkScene/Audio/Taptic.h"
#include "GameBase/CatType.h"
#include "GameFeature.NonogramGame/NonogramGameSeams.h"
#include "WorldObjects/CatClips.h"
#include "WorldObjects/CatPoseAnimationController.h"
#include "engine/Scene/GameObject.h"
#include "GameServices/AnalyticsUtils.h"
#include "GameServices/VersionConfig.h"
#include "GameServices/GameNotificationUtils.h"
#include "GameServices/MobileNotificationManager.h"
#include "GameServicesScene/EventLoggers.h"
#include "GameServicesScene/PlatformServicesInstaller.h"
#include "engine/Tasks/Task.h"
#include "FrameworkScene/Audio/AudioMaster.h"
#include "FrameworkScene/Audio/BgmPlayer.h"
#include "FrameworkScene/Audio/SfxPlayerInstance.h"
#include "FrameworkScene/PopupSfxPlayBehaviour.h"
#include "FrameworkScene/SfxPlayer.h"

namespace Zelmora {

namespace {

// What a level asks of the music, the adverts, the cats and the haptics.
void InstallLevelHooks() {
    namespace Level = GameFeature::NonogramGame;
    Level::NonogramGameSeams& level = Level::NonogramGameSeams::Current();
    // Without a music player the call does nothing. The cast drops what the ducking call returns,
    // so the level does not wait for the fade.
    level.DuckBgm = [](float factor, float seconds) {
        if (auto* p = Framework::BgmPlayer::Inst()) (void)p->DOImposeDucking(factor, seconds);
    };
    level.UnduckBgm = [](float seconds) {
        if (auto* p = Framework::BgmPlayer::Inst()) (void)p->DOLiftDucking(seconds);
    };
    level.ApplyMute = [](bool bgmMuted, bool sfxMuted) {
        Framework::AudioMaster::SetBgmMuted(bgmMuted);
        Framework::AudioMaster::SetSfxMuted(sfxMuted);
    };
    // The three advert hooks name the same rewarded video, so the advert the level asks about is
    // the one it loads and plays.
    level.CanPlayRewardedAdvert = [] { return Ads::AdsUtils::CanPlay(Ads::AdRegistry::RewardedVideo()); };
    level.LoadRewardedAdvertIfNecessary = [] { Ads::AdsUtils::LoadImmediateIfNecessary(Ads::AdRegistry::RewardedVideo()); };
    // The return type must be written out, as it is what makes this lambda a coroutine of the
    // engine's Task. With no captures, the task does not depend on the lambda object staying alive
    // while the advert plays.
    level.PlayRewardedAdvert = []() -> Engine::Task<Level::PlayAdResult> {
        const Ads::PlayAdResult result = co_await Ads::AdPlayer::PlayAsync(Ads::AdRegistry::RewardedVideo());
        // The adverts and the level have separate result enums. Whatever is neither Success nor
        // Cancelled becomes Failed, so a result added to the adverts later would not count as a
        // watched advert.
        switch (result) {
            case Ads::PlayAdResult::Success: co_return Level::PlayAdResult::Success;
            case Ads::PlayAdResult::Cancelled: co_return Level::PlayAdResult::Cancelled;
            default: co_return Level::PlayAdResult::Failed;
        }
    };
    level.SpawnCat = [](Engine::Transform* anchor, GameBase::CatType cat) -> Engine::GameObject* {
        // The addresses are registered on each call, before the clip is loaded.
        WorldObjects::CatClips::RegisterAddresses();
        auto clip = WorldObjects::CatClips::Load(cat);
        // The caller must be ready for null: it gets it when the clip does not load, when there is
        // no anchor, or when the cat cannot be created.
        if (!clip || !anchor) return nullptr;
        const std::string name = "Cat_" + std::string(GameBase::CatTypeUtils::ToResourceKeyString(cat));
        auto* controller = WorldObjects::CatClips::CreateCat(name, anchor, clip);
        if (!controller) return nullptr;
        controller->PlayPose(GameBase::CatPoseType::Sit);
        return controller->gameObject();
    };
    // The level passes the kind as a plain number. Numbers other than 0, 1 and 2 give no haptic,
    // so a new kind needs its own case here.
    level.Haptic = [](int kind) {
        switch (kind) {
            case 0: Framework::Taptic::Impact(Framework::ImpactFeedback::Light); break;
            case 1: Framework::Taptic::Selection(); break;
            case 2: Framework::Taptic::Notification(Framework::NotificationFeedback::Warning); break;
            default: break;
        }
    };
}

}  // namespace

void InstallServiceHooks(const ServiceOptions& options) {
    InstallLevelHooks();
    App::AudioHooks& audio = App::StartupHooks::Current().Audio;
    // The audio master is set up before the player is initialized, and this is the one audio hook
    // that does so.
    audio.InitializeMusic = [] {
        Framework::AudioMaster::EnsureSetUp();
        Framework::BgmPlayer::Initialize();
    };
    audio.InitializeSfx = [] { Framework::SfxPlayer::Initialize(); };
    audio.InitializeMute = [] { Framework::MuteManager::Initialize(); };
    audio.DisposeMusic = [] { Framework::BgmPlayer::Dispose(); };
    audio.DisposeSfx = [] { Framework::SfxPlayer::Dispose(); };
    audio.DisposeMute = [] { Framework::MuteManager::Dispose(); };
    // The player is looked up on each tick, so ticks before InitializeMusic or after DisposeMusic
    // find none and do nothing.
    audio.TickMusic = [] {
        if (auto* p = Framework::BgmPlayer::Inst()) p->Update();
    };
    // A string is built for the player because a string_view need not end in a null character or
    // outlive the call.
    audio.PlayMusic = [](std::string_view address) {
        if (auto* p = Framework::BgmPlayer::Inst()) p->Play(std::string(address));
    };
    audio.FadeOutAndStopAllMusic = [] {
        if (auto* p = Framework::BgmPlayer::Inst()) p->FadeOutAndStopAll();
    };
    // The address is returned by value, so it stays usable after the player is disposed. An empty
    // result can mean that there is no player.
    audio.MusicAddressToPlay = []() -> std::string {
        auto* p = Framework::BgmPlayer::Inst();
        return p ? p->AddressToPlay : std::string();
    };
    audio.PrewarmSfxCatalog = [] { Framework::CommonSfxCatalog::Prewarm(); };
    audio.SuppressPopupCloseSound = [](float seconds) { Framework::PopupSfxPlayBehaviour::SuppressPlayCloseForTime(seconds); };

    // The options are used up within this call: no hook below captures them, so the caller's
    // object may go away afterwards.
    GameServicesScene::PlatformServicesOptions platformOptions;
    platformOptions.Headless = options.Headless;
    platformOptions.RemoteConfigEndpoint = options.RemoteConfigEndpoint;
    // The services are installed now, but starting analytics and running the consent flow wait for
    // their hooks below.
    GameServicesScene::PlatformServicesInstaller::Install(platformOptions);

    App::PlatformHooks& platform = App::StartupHooks::Current().Platform;
    // The start's result is handed back to the shell, which can wait for it, unlike the
    // authorization below.
    platform.InitializeAnalyticsAsync = [] { return GameServicesScene::PlatformServicesInstaller::StartAnalyticsAsync(); };
    platform.SetAnalyticsUserId = [](std::uint32_t saveId) { GameServices::AnalyticsUtils::SetUserId(saveId); };
    platform.InitializeNotifications = [] { return GameServices::MobileNotificationManager::Initialize(); };
    platform.DeleteAllNotifications = [] { GameServices::MobileNotificationManager::DeleteAllNotifications(); };
    // Forget detaches the task, so the caller neither waits for the authorization nor learns its
    // outcome from this hook.
    platform.TryAuthorizeNotifications = [] {
        GameServices::MobileNotificationManager::TryAuthorize().Forget();
    };
    platform.LaunchedFromNotification = [] { return GameServices::MobileNotificationManager::IsAppLaunchedFromNotification(); };
    // The tower's focus sentinel: the reminder, crash reporting and the app's events.
    platform.ReservePencilRefillNotification = [](const GameModels::UserData& userData) {
        GameServices::GameNotificationUtils::ReservePencilRefillNotification(userData);
    };
    platform.SetCrashReportingEnabled = [](bool enabled) {
        if (enabled) GameServices::CrashReportErrorLogger::EnableLogging();
        else GameServices::CrashReportErrorLogger::DisableLogging();
    };
    // The logger is a temporary built around the record passed in and is gone when the statement
    // ends, so nothing here holds on to the user data between events.
    platform.LogApplicationForeground = [](const GameModels::UserData& userData, bool fromNotification) {
        GameServicesScene::AppEventLogger(userData).LogApplicationForeground(fromNotification);
    };
    platform.LogApplicationBackground = [](const GameModels::UserData& userData) {
        GameServicesScene::AppEventLogger(userData).LogApplicationBackground();
    };
    // The title's deferred start: the remote configuration at once, adverts a second later.
    platform.RunVersionConfigFlow = [] { GameServices::VersionConfigInitializationFlow::RunAsync(); };
    // The hook itself has no delay: adverts are initialized as soon as it is called, and the
    // timing is up to the caller.
    platform.InitializeAdverts = [] { Ads::AdInitializer::Initialize(); };
    // Whether this is the first play is decided by the caller and passed on unchanged.
    platform.RunConsentFlow = [](bool isFirstPlay) { GameServicesScene::PlatformServicesInstaller::RunConsent(isFirstPlay); };
}

}  // namespace Zelmora
