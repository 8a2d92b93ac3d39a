#pragma once
// The game's clock. Local time is UTC plus the local zone's standard offset, read
// once on first use and kept for the whole run (the runtime's life): daylight saving and zone changes
// while the game runs are not applied, so midnight stays put.
#include <cstdint>

#include "Core/DateTime.h"

namespace Core {

class StandardTime;

class Chrono {
public:
    static DateTime UtcNow();
    static DateTime LocalNow();
    static StandardTime Now();
    // A UTC value unchanged, a local one minus the offset; an unspecified kind throws
    // ArgumentOutOfRangeException.
    static DateTime ToUtc(DateTime dateTime);
    // A UTC value plus the offset, a local one unchanged; unspecified throws.
    static DateTime ToLocal(DateTime dateTime);
    static DateTime ToLocal(StandardTime standardTime);

    // The offset in ticks (reads it on first use).
    static std::int64_t LocalToUtcTicks();
};

}  // namespace Core
