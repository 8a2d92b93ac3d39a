#pragma once
// Runs callbacks when a game time is reached.
#include <functional>

#include "Core/ScheduledItemToken.h"
#include "Core/StandardTime.h"

namespace Core {

class IScheduler {
public:
    virtual ~IScheduler() = default;
    virtual void Register(ScheduledItemToken token, StandardTime time, std::function<void()> callback) = 0;
    // True when a registration with the token was found and cancelled.
    virtual bool TryCancel(ScheduledItemToken token) = 0;
    virtual void Cancel(ScheduledItemToken token) = 0;
};

class SchedulerUtils {
public:
    // Issues a token, registers the callback under it and returns the token.
    static ScheduledItemToken Register(IScheduler& scheduler, StandardTime time, std::function<void()> callback);
};

}  // namespace Core
