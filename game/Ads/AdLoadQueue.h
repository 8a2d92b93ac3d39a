#pragma once
// Loads sources strictly one at a time, in the order they were reserved, never while
// the auto-load lock is held; the need for a load is tested again just before it
// starts. A failed load is logged and forgotten. Main loop only.
#include <memory>
#include <string>

#include "Ads/IAdProvider.h"

namespace Ads {

class AdLoadQueue {
public:
    static void ReserveIfNecessary(const std::shared_ptr<IAdProvider>& provider);
    static int Count();
    static bool IsLoopRunning();
    static std::string Describe();
};

}  // namespace Ads
