#include "TimelineUtils/TimelineHaptics.h"

namespace TimelineUtils {

namespace {
std::shared_ptr<IHaptics>& Slot() {
    static std::shared_ptr<IHaptics> haptics;
    return haptics;
}
}  // namespace

void TimelineHaptics::Set(std::shared_ptr<IHaptics> haptics) { Slot() = std::move(haptics); }
const std::shared_ptr<IHaptics>& TimelineHaptics::Get() { return Slot(); }

}  // namespace TimelineUtils
