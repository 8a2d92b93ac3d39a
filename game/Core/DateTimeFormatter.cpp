/*
 * Chooses a date pattern and lets the date format itself with it under the current culture. The
 * installed language query decides first; only when it is absent or false is the system pattern
 * fetched, trimmed and cached in the current runtime. FormatShortDate has a hand-built result for
 * when that path throws.
 */
#include "Core/DateTimeFormatter.h"
#include "engine/Core/Runtime.h"

#include <optional>

#include "Core/CultureInfo.h"
#include "Core/DebugLogger.h"
#include "Core/SmallNumberUtils.h"

namespace Core {

namespace {
const DebugLogger Log("DateTimeFormatter");

// The system's short-date format, read once per runtime.
struct Cached {
    std::optional<std::string> Format;
};
std::optional<std::string>& CachedFormat() { return Engine::Runtime::Current().Get<Cached>().Format; }
// Installed once at start-up by the language module (a link between modules, not the
// state of a runtime).
std::function<bool()>& YearFirstQuery() {
    static std::function<bool()> query;
    return query;
}
void ReplaceAll(std::string& text, const std::string& from, const std::string& to) {
    // The search resumes after the inserted text, so a replacement is not matched again. The
    // searched text must not be empty, or the loop would not end.
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
}
}  // namespace

void DateTimeFormatter::SetYearFirstLanguageQuery(std::function<bool()> query) { YearFirstQuery() = std::move(query); }

const std::string& DateTimeFormatter::GetSystemShortDateFormat() {
    auto& cached = CachedFormat();
    // Later calls in the same runtime return the stored pattern, even if the current culture has
    // changed since.
    if (!cached) {
        std::string pattern = CultureInfo::Current().ShortDatePattern;
        // The longer run must go first: replacing "yyy" first would turn "yyyy" into "yyy" and
        // leave it so.
        ReplaceAll(pattern, "yyyy", "yy");
        ReplaceAll(pattern, "yyy", "yy");
        cached = std::move(pattern);
    }
    return *cached;
}

std::string DateTimeFormatter::FormatShortDate(DateTime dateTime) {
    try {
        const auto& query = YearFirstQuery();
        // Calling an empty std::function throws, so it is tested before the call.
        const bool yearFirst = query && query();
        return dateTime.ToString(yearFirst ? std::string("yy/MM/dd") : GetSystemShortDateFormat(),
                                 CultureInfo::Current());
    } catch (const std::exception& e) {
        Log.Exception(e);
    }
    std::string text = SmallNumberUtils::ToTwoDigits(dateTime.Year() % 100);
    text += '/';
    text += SmallNumberUtils::ToTwoDigits(dateTime.Month());
    text += '/';
    text += SmallNumberUtils::ToTwoDigits(dateTime.Day());
    return text;
}

std::string DateTimeFormatter::FormatHHMMSS(DateTime dateTime) { return dateTime.ToString("HH:mm:ss", CultureInfo::Current()); }

}  // namespace Core
