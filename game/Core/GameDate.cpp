/*
 * Converts moments to local calendar days and back to dates or text. Both converting constructors
 * and Today go through FromLocal, so the time zone is applied before the day is taken. ToString
 * has a fixed form, while FormatCultureShortDate follows language and culture.
 */
#include "Core/GameDate.h"

#include "Core/Chrono.h"
#include "Core/DateTimeFormatter.h"
#include "Core/SmallNumberUtils.h"
#include "Core/StandardTime.h"

namespace Core {

namespace {
GameDate FromLocal(DateTime local) {
    // The year is kept as an offset in one byte, so 2025 becomes 5 and the range is 2020 to 2275.
    return GameDate(static_cast<std::uint8_t>(local.Year() - 2020), static_cast<std::uint8_t>(local.Month()),
                    static_cast<std::uint8_t>(local.Day()));
}
}  // namespace

GameDate::GameDate(StandardTime standardTime) : GameDate(FromLocal(Chrono::ToLocal(standardTime))) {}

GameDate::GameDate(DateTime dateTime) : GameDate(FromLocal(Chrono::ToLocal(dateTime))) {}

GameDate GameDate::Today() { return FromLocal(Chrono::LocalNow()); }

std::string GameDate::ToString() const {
    std::string text = SmallNumberUtils::ToTwoDigits((2020 + YearFrom2020) % 100);
    text += '/';
    text += SmallNumberUtils::ToTwoDigits(Month);
    text += '/';
    text += SmallNumberUtils::ToTwoDigits(Day);
    return text;
}

std::string GameDate::FormatCultureShortDate() const { return DateTimeFormatter::FormatShortDate(ToDateTime()); }

DateTime GameDate::ToDateTime() const { return DateTime(2020 + YearFrom2020, Month, Day, DateTimeKind::Local); }

}  // namespace Core
