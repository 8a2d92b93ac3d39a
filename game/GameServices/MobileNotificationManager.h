#pragma once
// The game-facing entry of local notifications: forwards to one notifier of the
// current runtime, the desktop one unless a test sets another.
#include <memory>
#include <string>

#include "GameServices/IMobileNotifier.h"

namespace GameServices {

class MobileNotificationManager {
public:
    static bool IsInitialized();
    static bool Initialize();
    static Engine::Task<void> TryAuthorize();
    static void DeleteAllNotifications();
    static void Register(Core::DateTime time, const std::string& id, const std::string& title, const std::string& body);
    static bool IsAppLaunchedFromNotification();

    static IMobileNotifier& Notifier();
    static void SetNotifier(std::shared_ptr<IMobileNotifier> notifier);
};

}  // namespace GameServices
