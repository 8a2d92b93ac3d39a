#include "Core/StandardTime.h"

#include "Core/Chrono.h"

namespace Core {

namespace {
// Whole seconds from the epoch, truncated toward zero, kept in the low 32 bits (so a
// moment just before the epoch becomes 4294967295).
std::uint32_t SecondsFromEpoch(std::int64_t utcTicks) {
    const std::int64_t seconds = (utcTicks - StandardTime::VeryBeginning.Ticks()) / DateTime::TicksPerSecond;
    return static_cast<std::uint32_t>(seconds);
}
}  // namespace

StandardTime::StandardTime(DateTime dateTime) : _value(SecondsFromEpoch(Chrono::ToUtc(dateTime).Ticks())) {}

StandardTime StandardTime::FromDateTimeUtc(DateTime dateTime) { return StandardTime(SecondsFromEpoch(dateTime.Ticks())); }

DateTime StandardTime::ToUtc() const {
    return DateTime(VeryBeginning.Ticks() + static_cast<std::int64_t>(_value) * DateTime::TicksPerSecond,
                    DateTimeKind::Utc);
}

StandardTime StandardTime::RepeatToFutureOrSameMoment(StandardTime time, Second period) const {
    if (IsFutureThanOrSameMoment(time)) return *this;
    if (period == Second::Zero) return *this;
    // this + period * ((time - this - 1) / period + 1), in 32-bit signed arithmetic with
    // division truncating toward zero; computed wide and wrapped to stay defined.
    const std::int64_t gap = static_cast<std::int32_t>(static_cast<std::uint32_t>((time - *this).Value()) - 1u);
    const std::int64_t p = period.Value();
    const std::int64_t steps = static_cast<std::int32_t>(static_cast<std::uint32_t>(gap / p + 1));
    const auto offset = static_cast<std::uint32_t>(static_cast<std::uint64_t>(steps) * static_cast<std::uint64_t>(p));
    return StandardTime(_value + offset);
}

}  // namespace Core
