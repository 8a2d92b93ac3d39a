/*
 * Takes UTC from the wall clock and derives local time from it with one cached offset. Both
 * conversion directions and LocalNow go through LocalToUtcTicks, so they agree with each other for
 * as long as the runtime lives. Converting a value there and back therefore returns the same
 * ticks.
 */
#include "Core/Chrono.h"

#include <optional>

#include "Core/Exceptions.h"
#include "Core/StandardTime.h"
#include "engine/Core/WallClock.h"
#include "engine/Core/Runtime.h"

namespace Core {

namespace {
// The standard offset, read once per runtime.
struct Offset {
    std::optional<std::int64_t> Ticks;
};
std::optional<std::int64_t>& OffsetSlot() { return Engine::Runtime::Current().Get<Offset>().Ticks; }
}  // namespace

// Whatever the name suggests, the result is added to UTC to get local time and subtracted to go
// back.
std::int64_t Chrono::LocalToUtcTicks() {
    auto& slot = OffsetSlot();
    // Widened before multiplying, since nine hours is already 32400 * 10,000,000 = 324,000,000,000
    // ticks, beyond 32 bits.
    if (!slot) slot = static_cast<std::int64_t>(Engine::WallClock::Current().StandardOffsetSeconds()) * DateTime::TicksPerSecond;
    return *slot;
}

DateTime Chrono::UtcNow() { return DateTime::FromUnixSeconds(Engine::WallClock::Current().UtcNowSeconds(), DateTimeKind::Utc); }

DateTime Chrono::LocalNow() { return DateTime(UtcNow().Ticks() + LocalToUtcTicks(), DateTimeKind::Local); }

StandardTime Chrono::Now() { return StandardTime::FromDateTimeUtc(UtcNow()); }

DateTime Chrono::ToUtc(DateTime dateTime) {
    switch (dateTime.Kind()) {
        case DateTimeKind::Utc: return dateTime;
        case DateTimeKind::Local: return DateTime(dateTime.Ticks() - LocalToUtcTicks(), DateTimeKind::Utc);
        case DateTimeKind::Unspecified: break;
    }
    throw ArgumentOutOfRangeException("dateTime", "Unspecified");
}

DateTime Chrono::ToLocal(DateTime dateTime) {
    switch (dateTime.Kind()) {
        case DateTimeKind::Utc: return DateTime(dateTime.Ticks() + LocalToUtcTicks(), DateTimeKind::Local);
        case DateTimeKind::Local: return dateTime;
        case DateTimeKind::Unspecified: break;
    }
    throw ArgumentOutOfRangeException("dateTime", "Unspecified");
}

DateTime Chrono::ToLocal(StandardTime standardTime) {
    return DateTime(standardTime.ToUtc().Ticks() + LocalToUtcTicks(), DateTimeKind::Local);
}

}  // namespace Core
