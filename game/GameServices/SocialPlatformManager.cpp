/*
 * Signs the player in through the platform's sign-in and hands out one manager per runtime.
 * Concurrent sign-in calls share a single attempt, held in _authenticateTcs from its start until
 * the platform's callback. That callback passes on the player's id, clears the attempt and then
 * completes the task all callers wait on.
 */
#include "GameServices/SocialPlatformManager.h"

#include "engine/Core/Runtime.h"
#include "engine/Platform/GamesSignIn.h"
#include "engine/Platform/SavedGameService.h"

namespace GameServices {

namespace {
// The manager of the current runtime.
struct ProviderState {
    std::shared_ptr<GamesServiceSocialPlatformManager> Instance;
};
std::shared_ptr<GamesServiceSocialPlatformManager>& InstanceSlot() {
    return Engine::Runtime::Current().Get<ProviderState>().Instance;
}
}  // namespace

GamesServiceSocialPlatformManager::GamesServiceSocialPlatformManager(std::shared_ptr<Engine::IGamesSignIn> signIn)
    : _signIn(std::move(signIn)) {}

bool GamesServiceSocialPlatformManager::IsAuthenticated() const { return _signIn && _signIn->IsSignedIn(); }

// The local service needs no configuration; saved games are always enabled there.
void GamesServiceSocialPlatformManager::Initialize() { _initialized = true; }

Engine::Task<bool> GamesServiceSocialPlatformManager::AuthenticateAsync(int prompt) {
    if (IsAuthenticated()) co_return true;
    if (_authenticateTcs) co_return co_await _authenticateTcs->Task();

    auto self = shared_from_this();
    Engine::TaskCompletionSource<bool> tcs;
    _authenticateTcs = tcs;
    // Taken before the call, so a callback that ran at once would still leave a finished task to
    // await.
    auto task = tcs.Task();
    // The lambda owns the manager and a copy of the completion source, so both outlive the wait
    // for the callback.
    _signIn->Authenticate(prompt == 1, [self, tcs](bool success) mutable {
        if (success && self->_socialIdHandler) self->_socialIdHandler(self->_signIn->PlayerId());
        // Cleared before the result is set, so a caller resumed by it finds no attempt pending and
        // can start another.
        self->_authenticateTcs.reset();
        tcs.TrySetResult(success);
    });
    co_return co_await task;
}

Engine::Task<bool> SocialPlatformManager_Dummy::AuthenticateAsync(int) { co_return false; }

const std::shared_ptr<GamesServiceSocialPlatformManager>& SocialPlatformProvider::Instance() {
    auto& instance = InstanceSlot();
    if (!instance) {
        instance = std::make_shared<GamesServiceSocialPlatformManager>(
            std::make_shared<Engine::LocalGamesSignIn>(Engine::LocalSavedGameService::DefaultFolder()));
    }
    return instance;
}

void SocialPlatformProvider::SetInstanceForTests(std::shared_ptr<GamesServiceSocialPlatformManager> instance) {
    InstanceSlot() = std::move(instance);
}

}  // namespace GameServices
