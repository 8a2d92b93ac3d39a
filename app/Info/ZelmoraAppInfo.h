#pragma once
// zelmora's name and asset folders, which the engine is given at start.
#include "engine/Core/AppInfo.h"

namespace Zelmora {

Engine::AppInfo MakeAppInfo();

}  // namespace Zelmora
