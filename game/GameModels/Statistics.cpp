/*
 * Reads stored play statistics and measures how long ago the last play day was. Both dates become
 * day numbers first, so their difference crosses months and years correctly.
 */
#include "GameModels/Statistics.h"

#include "GameModels/StoredValueCheck.h"

namespace GameModels {

Statistics::Statistics(const FlatBufGen::Statistics& stored)
    : LastPlayDate(Core::GameDate::Unflat(StoredValueCheck::PackedDate(stored.LastPlayDate()))),
      ConsecutivePlayDays(stored.ConsecutivePlayDays()),
      GoldEarn(static_cast<std::int32_t>(stored.GoldEarn())) {}

Statistics Statistics::CreateInitialState(Core::StandardTime now) {
    return Statistics(Core::GameDate(now), 0, GameBase::Gold::Zero);
}

std::int32_t StatisticsUtils::DayNumber(Core::GameDate date) {
    // Days from civil: the proleptic Gregorian count, shifted so that 2020-01-01 is 0.
    const auto daysFromCivil = [](int y, int m, int d) {
        // January and February count as months 10 and 11 of the year before, which puts the leap
        // day last.
        y -= m <= 2 ? 1 : 0;
        const int era = (y >= 0 ? y : y - 399) / 400;
        const int yoe = y - era * 400;
        // For 2020-01-01, m gives 10, so doy is 1532 / 5 + 0 = 306.
        const int doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
        const int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
        return era * 146097 + doe - 719468;
    };
    return daysFromCivil(2020 + date.YearFrom2020, date.Month, date.Day) - daysFromCivil(2020, 1, 1);
}

std::int32_t StatisticsUtils::DaysSinceLastPlay(const Statistics& statistics, Core::GameDate today) {
    // Tested first, because month 0 has no meaningful day number.
    if (statistics.LastPlayDate == Statistics::NoDate) return LongAgo;
    return DayNumber(today) - DayNumber(statistics.LastPlayDate);
}

}  // namespace GameModels
