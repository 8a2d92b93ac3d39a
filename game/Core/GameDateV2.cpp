/*
 * Turns a local time into a day count by integer division of ticks, with the local clock feeding
 * the same path.
 */
#include "Core/GameDateV2.h"

#include "Core/Chrono.h"

namespace Core {

GameDateV2 GameDateV2::FromLocalTime(DateTime dateTime) {
    const std::int64_t days = (dateTime.Ticks() - VeryBeginning.Ticks()) / DateTime::TicksPerDay;
    // One whole day before the start gives -1, which the cast stores as 65535.
    return GameDateV2(static_cast<std::uint16_t>(days));
}

GameDateV2 GameDateV2::Today() { return FromLocalTime(Chrono::LocalNow()); }

}  // namespace Core
