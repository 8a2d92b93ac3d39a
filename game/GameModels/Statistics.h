#pragma once
// Play statistics: the last day played, the days played in a row and all gold ever
// earned. A record that never stored a play date (version 1) holds the all-zero date,
// which counts as long ago.
#include <cstdint>

#include "Core/GameDate.h"
#include "Core/StandardTime.h"
#include "FlatBufGen/SaveStructs_generated.h"
#include "GameBase/Gold.h"

namespace GameModels {

class Statistics {
public:
    // The date of records that never stored one.
    static constexpr Core::GameDate NoDate{0, 0, 0};

    Statistics(Core::GameDate lastPlayDate, std::uint16_t consecutivePlayDays, GameBase::Gold goldEarn)
        : LastPlayDate(lastPlayDate), ConsecutivePlayDays(consecutivePlayDays), GoldEarn(goldEarn) {}
    // A date that is neither a calendar date nor all zero throws UserDataFormatException.
    explicit Statistics(const FlatBufGen::Statistics& stored);
    // Played today (the local date of now), no days in a row, no gold.
    static Statistics CreateInitialState(Core::StandardTime now);

    Core::GameDate LastPlayDate;
    std::uint16_t ConsecutivePlayDays;
    GameBase::Gold GoldEarn;

    FlatBufGen::Statistics Flat() const {
        return FlatBufGen::Statistics(LastPlayDate.Flat(), ConsecutivePlayDays, static_cast<std::uint32_t>(GoldEarn.Raw()));
    }

    bool operator==(const Statistics& other) const {
        return LastPlayDate == other.LastPlayDate && ConsecutivePlayDays == other.ConsecutivePlayDays &&
               GoldEarn == other.GoldEarn;
    }
};

class StatisticsUtils {
public:
    // Whole calendar days from the last play date to today (negative when the last
    // play date lies after today). The all-zero date of a record that never stored
    // one gives LongAgo, so every "more than n days" test passes.
    static constexpr std::int32_t LongAgo = 0x7FFFFFFF;
    static std::int32_t DaysSinceLastPlay(const Statistics& statistics, Core::GameDate today);
    // The day count of a date (days since 2020-01-01) without the calendar checks of
    // GameDate::ToDateTime.
    static std::int32_t DayNumber(Core::GameDate date);
};

}  // namespace GameModels
