/*
 * Stores the UTC time of the last play in the current runtime's state and measures elapsed time
 * against it.
 */
#include "Ads/AdGlobalState.h"

#include "Core/Chrono.h"
#include "engine/Core/Runtime.h"

namespace Ads {

namespace {
struct AdGlobalStateSlot {
    Core::DateTime LastPlayTime;
};
AdGlobalStateSlot& S() { return Engine::Runtime::Current().Get<AdGlobalStateSlot>(); }
}  // namespace

Core::DateTime AdGlobalState::LastPlayTime() { return S().LastPlayTime; }

void AdGlobalState::SetPlayTime() { S().LastPlayTime = Core::Chrono::UtcNow(); }

bool AdGlobalState::IsTimePassedFromLastPlay(int seconds) {
    const auto last = S().LastPlayTime;
    if (last.Ticks() == 0) return true;
    // The limit is inclusive: with 30 seconds asked, exactly 30 passes and 29 does not.
    return (Core::Chrono::UtcNow() - last).TotalSeconds() >= seconds;
}

}  // namespace Ads
