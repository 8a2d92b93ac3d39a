/*
 * Holds one shared haptics pointer for each runtime. Set and Get use the same slot, so setting
 * null turns haptic markers off again.
 */
#include "TimelineUtils/TimelineHaptics.h"

#include "engine/Core/Runtime.h"

namespace TimelineUtils {

namespace {
// The haptics of the current runtime.
struct HapticsState {
    std::shared_ptr<IHaptics> Haptics;
};
std::shared_ptr<IHaptics>& Slot() { return Engine::Runtime::Current().Get<HapticsState>().Haptics; }
}  // namespace

void TimelineHaptics::Set(std::shared_ptr<IHaptics> haptics) { Slot() = std::move(haptics); }
const std::shared_ptr<IHaptics>& TimelineHaptics::Get() { return Slot(); }

}  // namespace TimelineUtils
