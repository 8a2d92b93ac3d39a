/*
 * Works out how the current locale writes a short date and keeps the answer per runtime. Current
 * fills an empty slot through FromSystem, which finds the locale name, asks the C library for its
 * date format and has FromStrftimeDateFormat translate that into a pattern. SetCurrent fills the
 * same slot directly, and ResetCurrent empties it.
 */
#include "Core/CultureInfo.h"
#include "engine/Core/Runtime.h"

#include <langinfo.h>
#include <locale.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <vector>

namespace Core {

namespace {
// The culture of the current runtime, read from the environment on first use.
struct Culture {
    std::optional<CultureInfo> Current;
};
std::optional<CultureInfo>& CurrentSlot() { return Engine::Runtime::Current().Get<Culture>().Current; }

// The first variable that is set and not empty wins, in the order POSIX gives them.
const char* TimeLocaleName() {
    for (const char* var : {"LC_ALL", "LC_TIME", "LANG"}) {
        const char* v = std::getenv(var);
        if (v && *v) return v;
    }
    return nullptr;
}
}  // namespace

CultureInfo CultureInfo::FromStrftimeDateFormat(const std::string& format) {
    // Split into fields and the literal runs between them.
    std::vector<std::string> fields;
    // Holds one entry more than fields: literals[k] stands before field k, and the last one
    // follows the final field.
    std::vector<std::string> literals(1);
    for (size_t i = 0; i < format.size(); ++i) {
        if (format[i] == '%' && i + 1 < format.size()) {
            const char f = format[++i];
            switch (f) {
                case 'd': fields.push_back("dd"); break;
                case 'e': fields.push_back("d"); break;
                case 'm': fields.push_back("MM"); break;
                case 'y': fields.push_back("yy"); break;
                case 'Y': fields.push_back("yyyy"); break;
                case 'D': return FromStrftimeDateFormat("%m/%d/%y");
                case 'F': return FromStrftimeDateFormat("%Y-%m-%d");
                default: return Invariant();  // names of months or weekdays: not a short date
            }
            literals.emplace_back();
        } else {
            literals.back() += format[i];
        }
    }
    if (fields.empty()) return Invariant();
    // One separator between every pair of fields becomes the culture's date separator.
    std::string separator = fields.size() > 1 ? literals[1] : std::string();
    // Only the literals between fields are compared; a single mismatch clears the separator, and
    // each literal is then written out quoted.
    for (size_t k = 1; k < fields.size(); ++k) {
        if (literals[k] != separator) separator.clear();
    }
    auto quoted = [](const std::string& text) { return text.empty() ? text : "'" + text + "'"; };
    CultureInfo culture;
    culture.DateSeparator = separator.empty() ? "/" : separator;
    std::string pattern = quoted(literals[0]);
    for (size_t k = 0; k < fields.size(); ++k) {
        pattern += fields[k];
        // "%d.%m.%Y" becomes dd/MM/yyyy with "." as separator, while "%d.%m-%Y" becomes
        // dd'.'MM'-'yyyy.
        if (k + 1 < fields.size()) pattern += separator.empty() ? quoted(literals[k + 1]) : "/";
    }
    pattern += quoted(literals[fields.size()]);
    culture.ShortDatePattern = pattern;
    return culture;
}

CultureInfo CultureInfo::FromSystem() {
    const char* name = TimeLocaleName();
    if (!name) return Invariant();
    locale_t loc = newlocale(LC_TIME_MASK, name, static_cast<locale_t>(0));
    if (loc == static_cast<locale_t>(0)) return Invariant();
    // Copied into a string before freelocale, because the returned pointer may not outlive the
    // locale.
    std::string format = nl_langinfo_l(D_FMT, loc);
    freelocale(loc);
    return FromStrftimeDateFormat(format);
}

// The reference points into the slot, so do not hold it across SetCurrent or ResetCurrent.
const CultureInfo& CultureInfo::Current() {
    auto& slot = CurrentSlot();
    if (!slot) slot = FromSystem();
    return *slot;
}

void CultureInfo::SetCurrent(CultureInfo culture) { CurrentSlot() = std::move(culture); }

void CultureInfo::ResetCurrent() { CurrentSlot().reset(); }

}  // namespace Core
