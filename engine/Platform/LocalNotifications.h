#pragma once
// The platform's local notification service: channels, a permission request,
// notifications scheduled at a time, cancelling them all, and whether the app was
// opened from one.
//
// The desktop stand-in keeps its state in "<data folder>/Notifications/
// notifications.json": the channels, the permission answer and the scheduled
// notifications ({"channel", "title", "text", "smallIcon", "largeIcon",
// "fireUnixSeconds"}), rewritten atomically at each change. While the game runs, a
// notification whose time has come is shown with notify-send when showing is switched
// on (a window, not headless) and notify-send is installed; it is then removed from
// the schedule. The desktop grants the permission on the first request (one frame
// later) and is never opened from a notification.
//
// Main thread only.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Engine {

struct NotificationChannel {
    std::string Id;
    std::string Name;
    std::string Description;
    int Importance = 4;
    bool CanShowBadge = true;
    bool CanBypassDnd = false;
    bool EnableLights = false;
    bool EnableVibration = false;
    bool LockScreenPublic = true;
};

struct ScheduledNotification {
    std::string Channel;
    std::string Title;
    std::string Text;
    std::string SmallIcon;
    std::string LargeIcon;
    double FireUnixSeconds = 0;  // UTC
};

enum class NotificationPermission { NotDetermined, Pending, Allowed, Denied };

class ILocalNotificationService {
public:
    virtual ~ILocalNotificationService() = default;
    virtual bool Initialize() = 0;
    virtual bool HasChannel(const std::string& id) const = 0;
    virtual void RegisterChannel(const NotificationChannel& channel) = 0;
    // Starts a permission request (at most one is pending); the answer is read from
    // PermissionStatus, which stays Pending until the platform answers.
    virtual void RequestPermission() = 0;
    virtual NotificationPermission PermissionStatus() const = 0;
    virtual void Send(const ScheduledNotification& notification) = 0;
    virtual void CancelAll() = 0;
    virtual bool WasLaunchedFromNotification() const = 0;
};

class DesktopNotificationService final : public ILocalNotificationService {
public:
    // Shows a due notification (title, text); true when it was handed to the desktop.
    using Shower = std::function<bool(const ScheduledNotification&)>;

    explicit DesktopNotificationService(std::filesystem::path folder);
    ~DesktopNotificationService() override;
    DesktopNotificationService(const DesktopNotificationService&) = delete;
    DesktopNotificationService& operator=(const DesktopNotificationService&) = delete;

    bool Initialize() override;
    bool HasChannel(const std::string& id) const override;
    void RegisterChannel(const NotificationChannel& channel) override;
    void RequestPermission() override;
    NotificationPermission PermissionStatus() const override { return _permission; }
    void Send(const ScheduledNotification& notification) override;
    void CancelAll() override;
    bool WasLaunchedFromNotification() const override { return false; }

    const std::vector<ScheduledNotification>& Scheduled() const { return _scheduled; }
    const std::filesystem::path& File() const { return _file; }
    // Showing due notifications while the game runs (off by default; the app turns it
    // on when it has a window). Checks once a second of real time.
    void SetShowEnabled(bool enabled);
    // Replaces notify-send (tests).
    void SetShower(Shower shower) { _shower = std::move(shower); }
    // Shows and unschedules every notification due at `utcNowSeconds`; returns how many.
    int ShowDue(double utcNowSeconds);
    // Runs notify-send without a shell, without waiting for it; false when it is not
    // installed.
    static bool ShowWithNotifySend(const ScheduledNotification& notification);

private:
    void Load();
    void Store() const;
    void Tick();

    std::filesystem::path _file;
    bool _initialized = false;
    std::vector<NotificationChannel> _channels;
    std::vector<ScheduledNotification> _scheduled;
    NotificationPermission _permission = NotificationPermission::NotDetermined;
    Shower _shower;
    std::uint64_t _tickHandler = 0;
    double _nextCheck = 0;
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

// The service of the current runtime: the desktop stand-in in "<data>/Notifications"
// unless replaced.
class LocalNotifications {
public:
    static std::shared_ptr<ILocalNotificationService> Service();
    static void SetService(std::shared_ptr<ILocalNotificationService> service);
};

}  // namespace Engine
