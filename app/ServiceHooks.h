#pragma once
// Connects the app shell's start-up hooks to the game's services, once per engine
// runtime, before the title scene is loaded.
namespace Zelmora {

void InstallServiceHooks();

}  // namespace Zelmora
