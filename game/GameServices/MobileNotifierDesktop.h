#pragma once
// The local notifications on the platform's notification service (the desktop's
// stand-in records them in the data folder and shows them with notify-send).
// Notifications go out on the channel "default".
#include <memory>
#include <optional>

#include "GameServices/IMobileNotifier.h"
#include "engine/Platform/LocalNotifications.h"

namespace GameServices {

class MobileNotifierDesktop final : public IMobileNotifier {
public:
    static constexpr const char* _channelId = "default";
    static constexpr const char* SmallIcon = "icon_0";
    static constexpr const char* LargeIcon = "icon_1";

    // Null: the service of the current runtime.
    explicit MobileNotifierDesktop(std::shared_ptr<Engine::ILocalNotificationService> service = nullptr);

    bool IsInitialized() const override { return _isInitialized; }
    bool Initialize() override;
    Engine::Task<void> TryAuthorize() override;
    void DeleteAllNotification() override;
    void Register(Core::DateTime time, const std::string& id, const std::string& title, const std::string& body) override;
    bool IsAppLaunchedFromNotification() override;

    // The permission status of this run (none before the first request).
    std::optional<Engine::NotificationPermission> Status() const { return _status; }

private:
    Engine::ILocalNotificationService& Service();

    std::shared_ptr<Engine::ILocalNotificationService> _service;
    bool _isInitialized = false;
    std::optional<Engine::NotificationPermission> _status;
    bool _requesting = false;
};

}  // namespace GameServices
