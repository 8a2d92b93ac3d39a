/*
 * Initialises the games-service manager before asking it to sign in, and returns without waiting
 * for the result.
 */
#include "App/SocialPlatformAuthenticateBehaviour.h"

#include "GameServices/SocialPlatformManager.h"

namespace App {

void SocialPlatformAuthenticateBehaviour::Start() {
    const auto& manager = GameServices::SocialPlatformProvider::Instance();
    manager->Initialize();
    manager->AuthenticateAsync(0).Forget();
}

}  // namespace App
