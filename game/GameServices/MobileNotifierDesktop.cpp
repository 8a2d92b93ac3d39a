/*
 * Drives the platform's notification service, with Initialize required before the permission
 * request, scheduling and cancelling. _isInitialized guards those calls: without it they log an
 * error or, for cancelling, quietly do nothing. Register doesn't look at the permission status.
 * The service is fetched on first use, unless one was passed in, and then kept.
 */
#include "GameServices/MobileNotifierDesktop.h"

#include "Core/Chrono.h"
#include "Core/DebugLogger.h"
#include "engine/Tasks/FrameWaits.h"

namespace GameServices {

namespace {
const Core::DebugLogger Logger("MobileNotifierDesktop");
}  // namespace

MobileNotifierDesktop::MobileNotifierDesktop(std::shared_ptr<Engine::ILocalNotificationService> service)
    : _service(std::move(service)) {}

Engine::ILocalNotificationService& MobileNotifierDesktop::Service() {
    if (!_service) _service = Engine::LocalNotifications::Service();
    return *_service;
}

bool MobileNotifierDesktop::Initialize() {
    _isInitialized = Service().Initialize();
    if (!_isInitialized) {
        Logger.Error("초기화에 실패했습니다.");
        return false;
    }
    // An existing channel is left as it is, so changed settings below don't reach a service that
    // already has one with this id.
    if (!Service().HasChannel(_channelId)) {
        Engine::NotificationChannel channel;
        channel.Id = _channelId;
        channel.Name = "Main Notifications";
        channel.Description = "Common notifications";
        channel.Importance = 4;
        channel.CanShowBadge = true;
        channel.CanBypassDnd = false;
        channel.EnableLights = false;
        channel.EnableVibration = false;
        channel.LockScreenPublic = true;
        Service().RegisterChannel(channel);
    }
    return true;
}

Engine::Task<void> MobileNotifierDesktop::TryAuthorize() {
    if (!_isInitialized) {
        Logger.Error("아직 초기화되지 않았습니다.");
        co_return;
    }
    // At most one request per run (a second call while the first waits does nothing).
    if (_status || _requesting) co_return;
    _requesting = true;
    auto& service = Service();
    service.RequestPermission();
    // The service is held by reference across the suspension, so it must outlive the wait.
    std::function<bool()> pending = [&service] { return service.PermissionStatus() == Engine::NotificationPermission::Pending; };
    co_await Engine::WaitWhile(pending);
    // Whatever the answer, a refusal included, it is stored and stops later requests by this
    // object.
    _status = service.PermissionStatus();
    _requesting = false;
}

void MobileNotifierDesktop::DeleteAllNotification() {
    if (_isInitialized) Service().CancelAll();
}

void MobileNotifierDesktop::Register(Core::DateTime time, const std::string&, const std::string& title,
                                     const std::string& body) {
    if (!_isInitialized) {
        Logger.Error("알림을 등록하려했지만 아직 초기화되지 않았습니다.");
        return;
    }
    Engine::ScheduledNotification n;
    n.Channel = _channelId;
    n.Title = title;
    n.Text = body;
    n.SmallIcon = SmallIcon;
    n.LargeIcon = LargeIcon;
    // The incoming kind is ignored: the ticks are taken as local time and then converted, because
    // Unix seconds count from an epoch in UTC.
    const Core::DateTime utc = Core::Chrono::ToUtc(Core::DateTime(time.Ticks(), Core::DateTimeKind::Local));
    // The cast comes before the division, so fractions of a second are kept: ticks worth 1.5
    // seconds past the epoch give 1.5.
    n.FireUnixSeconds = static_cast<double>(utc.Ticks() - Core::DateTime::UnixEpochTicks) / Core::DateTime::TicksPerSecond;
    Service().Send(n);
}

bool MobileNotifierDesktop::IsAppLaunchedFromNotification() {
    if (!_isInitialized) {
        Logger.Error("아직 초기화되지 않았습니다.");
        return false;
    }
    return Service().WasLaunchedFromNotification();
}

}  // namespace GameServices
