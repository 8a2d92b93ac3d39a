#pragma once
// Short-date and time-of-day texts for screens. Chinese (simplified), Japanese and
// Korean always read year/month/day; other languages follow the culture's short-date
// pattern with a two-digit year.
#include <functional>
#include <string>

#include "Core/DateTime.h"

namespace Core {

class DateTimeFormatter {
public:
    // "yy/MM/dd" (with the culture's date separator) when the current language reads
    // year first, else the system short-date pattern. Never fails: a formatting
    // error is logged and the date built by hand as "yy/MM/dd".
    static std::string FormatShortDate(DateTime dateTime);
    // The current culture's short-date pattern with "yyyy", then "yyy", turned into
    // "yy"; read once and kept for the run.
    static const std::string& GetSystemShortDateFormat();
    // "HH:mm:ss", 24-hour clock.
    static std::string FormatHHMMSS(DateTime dateTime);

    // How the formatter learns whether the current language is one of the year-first
    // ones; the language provider installs it. Without one, no language is.
    static void SetYearFirstLanguageQuery(std::function<bool()> query);
};

}  // namespace Core
