#pragma once
// Connects the app shell's start-up hooks to the game's services (sound, analytics,
// notifications, the remote configuration, adverts, consent), once per engine runtime,
// before the title scene is loaded.
#include <string>

namespace Zelmora {

struct ServiceOptions {
    bool Headless = false;
    // The remote version configuration's endpoint; empty: nothing is fetched.
    std::string RemoteConfigEndpoint;
};

void InstallServiceHooks(const ServiceOptions& options);

}  // namespace Zelmora
