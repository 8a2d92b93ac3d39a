#pragma once
// The games-service sign-in over the platform's sign-in (Engine::IGamesSignIn), the
// stand-in that is always signed in, and the one manager of the run.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "Core/DebugLogger.h"
#include "GameServices/ISocialPlatformManager.h"
#include "engine/Tasks/TaskCompletionSource.h"

namespace Engine {
class IGamesSignIn;
}

namespace GameServices {

class GamesServiceSocialPlatformManager final : public ISocialPlatformManager,
                                                public std::enable_shared_from_this<GamesServiceSocialPlatformManager> {
public:
    static inline const Core::DebugLogger Logger{"GamesServiceSocialPlatformManager"};

    explicit GamesServiceSocialPlatformManager(std::shared_ptr<Engine::IGamesSignIn> signIn);

    bool IsAuthenticated() const override;
    bool IsAuthenticating() const override { return _authenticateTcs.has_value(); }
    void Initialize() override;
    // Signed in: true at once. A sign-in pending: its result (all callers share one
    // attempt). Otherwise a new attempt; on success the player's id goes to the
    // social-id handler.
    Engine::Task<bool> AuthenticateAsync(int prompt) override;

    // Receives the player's games-service id after each successful sign-in (analytics
    // sets it as the social id).
    void SetSocialIdHandler(std::function<void(const std::string&)> handler) { _socialIdHandler = std::move(handler); }
    const std::shared_ptr<Engine::IGamesSignIn>& SignIn() const { return _signIn; }

private:
    std::shared_ptr<Engine::IGamesSignIn> _signIn;
    std::optional<Engine::TaskCompletionSource<bool>> _authenticateTcs;
    std::function<void(const std::string&)> _socialIdHandler;
    bool _initialized = false;
};

// Stands in where no games service exists: always signed in, never signing in.
class SocialPlatformManager_Dummy final : public ISocialPlatformManager {
public:
    bool IsAuthenticated() const override { return true; }
    bool IsAuthenticating() const override { return false; }
    void Initialize() override {}
    Engine::Task<bool> AuthenticateAsync(int) override;
};

class SocialPlatformProvider {
public:
    // The manager of the run (the current Engine::Runtime), made on first use over the
    // local sign-in of the local cloud folder.
    static const std::shared_ptr<GamesServiceSocialPlatformManager>& Instance();
    // Replaces the instance (tests); null makes the next Instance make a new one.
    static void SetInstanceForTests(std::shared_ptr<GamesServiceSocialPlatformManager> instance);
};

}  // namespace GameServices
