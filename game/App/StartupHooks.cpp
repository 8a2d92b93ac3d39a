/*
 * Looks the hook set up in the current runtime at each call.
 */
#include "App/StartupHooks.h"

#include "engine/Core/Runtime.h"

namespace App {

StartupHooks& StartupHooks::Current() { return Engine::Runtime::Current().Get<StartupHooks>(); }

}  // namespace App
