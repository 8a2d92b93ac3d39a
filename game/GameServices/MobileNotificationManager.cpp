/*
 * Holds one notifier per runtime and passes each call on to it. The functions reach it through
 * Notifier(), which creates the desktop one on first use, so a replacement should be set before
 * Initialize: the desktop notifier keeps its initialized state in itself, and a new one starts
 * without it.
 */
#include "GameServices/MobileNotificationManager.h"

#include "GameServices/MobileNotifierDesktop.h"
#include "engine/Core/Runtime.h"

namespace GameServices {

namespace {
struct NotificationManagerState {
    std::shared_ptr<IMobileNotifier> _notifier;
};
}  // namespace

IMobileNotifier& MobileNotificationManager::Notifier() {
    auto& s = Engine::Runtime::Current().Get<NotificationManagerState>();
    if (!s._notifier) s._notifier = std::make_shared<MobileNotifierDesktop>();
    return *s._notifier;
}

// Null is accepted: the next call to Notifier() then creates a fresh desktop notifier. A reference
// taken from Notifier() earlier must not be used after this, since the old notifier may be
// destroyed here.
void MobileNotificationManager::SetNotifier(std::shared_ptr<IMobileNotifier> notifier) {
    Engine::Runtime::Current().Get<NotificationManagerState>()._notifier = std::move(notifier);
}

bool MobileNotificationManager::IsInitialized() { return Notifier().IsInitialized(); }
bool MobileNotificationManager::Initialize() { return Notifier().Initialize(); }
Engine::Task<void> MobileNotificationManager::TryAuthorize() { return Notifier().TryAuthorize(); }
void MobileNotificationManager::DeleteAllNotifications() { Notifier().DeleteAllNotification(); }
void MobileNotificationManager::Register(Core::DateTime time, const std::string& id, const std::string& title,
                                         const std::string& body) {
    Notifier().Register(time, id, title, body);
}
bool MobileNotificationManager::IsAppLaunchedFromNotification() { return Notifier().IsAppLaunchedFromNotification(); }

}  // namespace GameServices
