#pragma once
// What the app shell's start-up and scene loading ask of services built elsewhere:
// audio (music, sound effects, mute), analytics and crash reporting, notifications,
// the remote version configuration, adverts and the terms-of-service consent. Each
// hook is empty until the program sets it; an empty hook does nothing (or answers the
// harmless value named beside it), so the shell runs on its own in tests and before
// a service exists. One set per engine runtime.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "engine/Tasks/Task.h"

namespace GameModels {
class UserData;
}

namespace App {

struct AudioHooks {
    // Made at launch in this order (music, sound effects, mute), disposed in the same.
    std::function<void()> InitializeMusic, InitializeSfx, InitializeMute;
    std::function<void()> DisposeMusic, DisposeSfx, DisposeMute;
    // Once a frame: the music source's volume (ducking times fade).
    std::function<void()> TickMusic;
    // Plays a music address (the music player decides cross-fades and repeats).
    std::function<void(std::string_view address)> PlayMusic;
    std::function<void()> FadeOutAndStopAllMusic;
    // The address the music player is playing or about to play ("" when none).
    std::function<std::string()> MusicAddressToPlay;
    // The common sound catalogue and the earn-effect catalogue start loading.
    std::function<void()> PrewarmSfxCatalog, PrewarmEarnEffectCatalog;
    // The popups' close sound stays silent for that many seconds.
    std::function<void(float seconds)> SuppressPopupCloseSound;
};

struct PlatformHooks {
    // Analytics and crash-reporting start-up (empty: done at once).
    std::function<Engine::Task<void>()> InitializeAnalyticsAsync;
    std::function<void(std::uint32_t saveId)> SetAnalyticsUserId;
    // Local notifications: start-up (empty: false, not initialised), cancelling every
    // scheduled one, the permission request, and whether the app was opened from one.
    std::function<bool()> InitializeNotifications;
    std::function<void()> DeleteAllNotifications;
    std::function<void()> TryAuthorizeNotifications;
    std::function<bool()> LaunchedFromNotification;
    // The pencil-refill reminder scheduled from the record (when the app goes away).
    std::function<void(const GameModels::UserData&)> ReservePencilRefillNotification;
    // Crash reporting of error logs is on while the app is in the foreground.
    std::function<void(bool enabled)> SetCrashReportingEnabled;
    // The app's foreground (with whether a notification launched it) and background events.
    std::function<void(const GameModels::UserData&, bool launchedFromNotification)> LogApplicationForeground;
    std::function<void(const GameModels::UserData&)> LogApplicationBackground;
    // The remote version configuration flow (started, not awaited).
    std::function<void()> RunVersionConfigFlow;
    // Advert start-up (one second after the deferred start begins).
    std::function<void()> InitializeAdverts;
    // The terms-of-service consent flow; isFirstPlay on the launch that made the record.
    std::function<void(bool isFirstPlay)> RunConsentFlow;
};

struct StartupHooks {
    AudioHooks Audio;
    PlatformHooks Platform;
    // The title accepts taps from this frame on (the record, texts and tables loaded).
    std::function<void()> TitleReady;

    // The hooks of the current engine runtime.
    static StartupHooks& Current();

    // Calls a hook when it is set.
    template <class F, class... A>
    static void Call(const F& hook, A&&... args) {
        if (hook) hook(std::forward<A>(args)...);
    }
};

}  // namespace App
