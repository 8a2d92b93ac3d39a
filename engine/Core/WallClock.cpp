/*
 * Reads time and zone offsets from the system, and keeps the clock in use in a runtime slot that
 * starts with the system clock and can be replaced.
 */
#include "engine/Core/WallClock.h"

#include <chrono>
#include <ctime>

#include "engine/Core/Runtime.h"

namespace Engine {

double SystemWallClock::UtcNowSeconds() const {
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
}

int SystemWallClock::LocalOffsetSeconds(double utcSeconds) const {
    std::time_t t = static_cast<std::time_t>(utcSeconds);
    std::tm local{};
    localtime_r(&t, &local);
    return static_cast<int>(local.tm_gmtoff);
}

int SystemWallClock::StandardOffsetSeconds() const {
    // Daylight saving only ever adds to the standard offset, so the standard offset
    // is the smaller of the offsets in January and in July, in either hemisphere.
    std::time_t now = std::time(nullptr);
    std::tm t{};
    gmtime_r(&now, &t);
    auto offsetAt = [](int year, int month) {
        std::tm probe{};
        probe.tm_year = year;
        probe.tm_mon = month;
        probe.tm_mday = 1;
        probe.tm_hour = 12;
        probe.tm_isdst = -1;
        // The probe is noon on the first of the month, read as UTC, so the local zone does not
        // shift it.
        std::time_t when = timegm(&probe);
        std::tm local{};
        localtime_r(&when, &local);
        return static_cast<int>(local.tm_gmtoff);
    };
    int jan = offsetAt(t.tm_year, 0);
    int jul = offsetAt(t.tm_year, 6);
    // With 3600 in January and 7200 in July the result is 3600; with 39600 and 36000 it is 36000.
    return jan < jul ? jan : jul;
}

double SystemWallClock::MonotonicSeconds() const {
    using namespace std::chrono;
    // Taken once, by the first call; later calls measure from the same start.
    static const auto start = steady_clock::now();
    return duration<double>(steady_clock::now() - start).count();
}

namespace {
struct ClockState {
    static constexpr int RuntimeRank = 100;
    std::shared_ptr<IWallClock> Clock = std::make_shared<SystemWallClock>();
};
std::shared_ptr<IWallClock>& Slot() { return Runtime::Current().Get<ClockState>().Clock; }
}  // namespace

// Set drops the slot's share of the clock, so do not keep this reference across a call to it.
const IWallClock& WallClock::Current() { return *Slot(); }

void WallClock::Set(std::shared_ptr<IWallClock> clock) {
    Slot() = clock ? std::move(clock) : std::make_shared<SystemWallClock>();
}

}  // namespace Engine
