#pragma once
// Whether the platform's tracking authorisation must be asked for before adverts. It
// never must on this platform: TryAuthorize completes at once and does nothing.
#include "engine/Tasks/Task.h"

namespace GameServices {

class ATTSupport {
public:
    static constexpr bool ShouldAuthorize() { return false; }
    static Engine::Task<void> TryAuthorize() { return Engine::Tasks::CompletedTask(); }
};

}  // namespace GameServices
