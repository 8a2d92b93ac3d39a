#pragma once
// The game's side of the platform's local notifications.
#include <string>

#include "Core/DateTime.h"
#include "engine/Tasks/Task.h"

namespace GameServices {

class IMobileNotifier {
public:
    virtual ~IMobileNotifier() = default;
    virtual bool IsInitialized() const = 0;
    virtual bool Initialize() = 0;
    virtual Engine::Task<void> TryAuthorize() = 0;
    virtual void DeleteAllNotification() = 0;
    // time: a local date and time.
    virtual void Register(Core::DateTime time, const std::string& id, const std::string& title, const std::string& body) = 0;
    virtual bool IsAppLaunchedFromNotification() = 0;
};

}  // namespace GameServices
