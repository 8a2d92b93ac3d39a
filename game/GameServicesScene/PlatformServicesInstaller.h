#pragma once
// Puts the platform services together for a run of the game on the desktop, and the
// start-up steps the title and the tower scene call. Nothing here runs by itself: the
// app's start-up calls these at the moments its sequence names.
//
//   Install(options)          once, before the title: the analytics sink, the in-game
//                             alert modal and advert view, notifications shown while
//                             the game runs (with a window), the remote endpoint
//   StartAnalyticsAsync()     the title's first frame; awaited before the tower loads
//   PrepareNotifications()    one frame later: initialise and cancel what is scheduled
//   RunDeferredInitialization()  the remote configuration at once, adverts 1 s later
//   RunConsent(isFirstPlay)   when the title accepts taps
//   OnTowerFocusChanged(...)  the tower scene's focus handler
#include <memory>
#include <string>

#include "engine/Tasks/Task.h"

namespace Engine {
class GameObject;
}
namespace GameModels {
class UserData;
}

namespace GameServicesScene {

class NativeAlertModal;

struct PlatformServicesOptions {
    // No window: nothing is shown on the desktop (notifications stay recorded).
    bool Headless = false;
    // The remote configuration's endpoint (ending in "/"); empty: nothing is fetched.
    std::string RemoteConfigEndpoint;
    // The licence agreement page; empty: the terms button only shows the alert again.
    std::string TermsOfUseUrl;
};

class PlatformServicesInstaller {
public:
    static void Install(const PlatformServicesOptions& options);
    // The alert modal the platform's alert uses (made by Install).
    static std::shared_ptr<NativeAlertModal> AlertModal();

    static Engine::Task<void> StartAnalyticsAsync();
    static void PrepareNotifications();
    // The remote configuration flow at once, the advert start-up one second later.
    static Engine::Task<void> RunDeferredInitialization();
    static void RunConsent(bool isFirstPlay);
    // The tower scene's focus change: losing focus schedules the pencil reminder and
    // switches crash logging off; regaining it cancels notifications and switches it on.
    static void OnTowerFocusChanged(bool hasFocus, const GameModels::UserData& userData);
    // The object that forwards advert revenue to attribution (kept across scenes);
    // made once, before the first advert plays.
    static Engine::GameObject* CreateAttributionObject();
};

}  // namespace GameServicesScene
