/*
 * Ties the platform's notification, crash-report and logging hooks to the focus for as long as the
 * component lives. Awake subscribes, OnDestroy unsubscribes, and both directions go through
 * OnApplicationFocus.
 */
#include "TowerScene/TowerSceneSentinel.h"

#include "App/StartupHooks.h"
#include "GameModels/UserData.h"
#include "engine/DI/DiContainer.h"

namespace TowerScene {

void TowerSceneSentinel::Inject(Engine::InjectContext& context) { _userData = context.Resolve<GameModels::UserData>(); }

void TowerSceneSentinel::Awake() {
    // The callback captures this, so the subscription must not outlive the component; OnDestroy
    // ends it through the kept id.
    _listener = Engine::Application::AddFocusListener([this](bool hasFocus) { OnApplicationFocus(hasFocus); });
}

void TowerSceneSentinel::OnDestroy() {
    // Zero means no subscription, as when Awake never ran.
    if (_listener) Engine::Application::RemoveStateListener(_listener);
    _listener = 0;
}

void TowerSceneSentinel::OnApplicationFocus(bool hasFocus) {
    App::PlatformHooks& platform = App::StartupHooks::Current().Platform;
    if (hasFocus) {
        App::StartupHooks::Call(platform.DeleteAllNotifications);
        App::StartupHooks::Call(platform.SetCrashReportingEnabled, true);
        // An unset hook counts as not launched from a notification.
        const bool fromNotification = platform.LaunchedFromNotification && platform.LaunchedFromNotification();
        if (_userData && platform.LogApplicationForeground) platform.LogApplicationForeground(*_userData, fromNotification);
    } else {
        // Without a record there is no reminder, yet crash reporting is still switched.
        if (_userData && platform.ReservePencilRefillNotification) platform.ReservePencilRefillNotification(*_userData);
        App::StartupHooks::Call(platform.SetCrashReportingEnabled, false);
        if (_userData && platform.LogApplicationBackground) platform.LogApplicationBackground(*_userData);
    }
}

}  // namespace TowerScene
