#pragma once
// The few culture facts date formatting needs: the short-date pattern and the date
// and time separators. The current culture comes from the process locale unless a
// test or the app sets one.
#include <string>

namespace Core {

class CultureInfo {
public:
    std::string ShortDatePattern = "MM/dd/yyyy";
    std::string DateSeparator = "/";
    std::string TimeSeparator = ":";

    // Month, day, four-digit year, "/" and ":".
    static CultureInfo Invariant() { return CultureInfo(); }
    // The culture of the process's time locale (LC_ALL, LC_TIME, LANG); Invariant when
    // none is set or it cannot be read.
    static CultureInfo FromSystem();
    // Builds a culture from a strftime date format such as "%d.%m.%Y".
    static CultureInfo FromStrftimeDateFormat(const std::string& format);

    static const CultureInfo& Current();
    static void SetCurrent(CultureInfo culture);
    // Back to the system culture, read again on next use.
    static void ResetCurrent();
};

}  // namespace Core
