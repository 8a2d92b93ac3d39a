#pragma once
// Sign-in to the platform's games service, which cloud saving needs.
#include "engine/Tasks/Task.h"

namespace GameServices {

class ISocialPlatformManager {
public:
    virtual ~ISocialPlatformManager() = default;
    virtual bool IsAuthenticated() const = 0;
    virtual bool IsAuthenticating() const = 0;
    virtual void Initialize() = 0;
    // prompt 0: never show the platform's sign-in screen; 1: it may. True when signed in.
    virtual Engine::Task<bool> AuthenticateAsync(int prompt) = 0;
};

}  // namespace GameServices
