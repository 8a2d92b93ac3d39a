/*
 * Turns a locale name into a SystemLanguage and finds out which name applies. Language takes the
 * current runtime's override first, then the locale variables, then LANGUAGE, and passes the text
 * it picks to FromLocaleName. That function is a pure lookup, which touches neither the override
 * nor the environment. SetLanguageOverride writes the state that Language reads.
 */
#include "engine/Platform/SystemLanguage.h"

#include <atomic>
#include <cctype>
#include <cstdlib>
#include <string>

#include "engine/Core/Runtime.h"

namespace Engine {

namespace {
// The language set for one runtime instead of the environment's (tests).
struct OverrideState {
    static constexpr int RuntimeRank = 100;
    // -1 means no override; the enum starts at 0, so each language, Unknown included, can be set.
    std::atomic<int> Language{-1};
};

std::string Lower(std::string_view s) {
    std::string r(s);
    // std::tolower is undefined for most negative values, and a char with its high bit set may be
    // negative, hence the step through unsigned char.
    for (char& c : r) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return r;
}
}  // namespace

SystemLanguage SystemLocale::FromLocaleName(std::string_view locale) {
    // Drop the encoding and modifier ("ko_KR.UTF-8@euro").
    if (auto cut = locale.find_first_of(".@"); cut != std::string_view::npos) locale = locale.substr(0, cut);
    std::string name = Lower(locale);
    for (char& c : name)
        if (c == '-') c = '_';
    std::string lang = name.substr(0, name.find('_'));
    // Everything after the first separator counts as the region: "zh-Hant-TW" has become
    // "zh_hant_tw" and gives "hant_tw", which is why the tests below also accept a prefix. Without
    // a separator the region is empty.
    std::string region = name.find('_') == std::string::npos ? "" : name.substr(name.find('_') + 1);

    if (lang == "zh") {
        if (region == "tw" || region == "hk" || region == "mo" || region == "hant" || region.rfind("hant", 0) == 0)
            return SystemLanguage::ChineseTraditional;
        if (region == "cn" || region == "sg" || region == "hans" || region.rfind("hans", 0) == 0)
            return SystemLanguage::ChineseSimplified;
        return SystemLanguage::Chinese;
    }
    struct Entry {
        const char* Code;
        SystemLanguage Language;
    };
    static constexpr Entry table[] = {
        {"af", SystemLanguage::Afrikaans},  {"ar", SystemLanguage::Arabic},      {"eu", SystemLanguage::Basque},
        {"be", SystemLanguage::Belarusian}, {"bg", SystemLanguage::Bulgarian},   {"ca", SystemLanguage::Catalan},
        {"cs", SystemLanguage::Czech},      {"da", SystemLanguage::Danish},      {"nl", SystemLanguage::Dutch},
        {"en", SystemLanguage::English},    {"et", SystemLanguage::Estonian},    {"fo", SystemLanguage::Faroese},
        {"fi", SystemLanguage::Finnish},    {"fr", SystemLanguage::French},      {"de", SystemLanguage::German},
        {"el", SystemLanguage::Greek},      {"he", SystemLanguage::Hebrew},      {"iw", SystemLanguage::Hebrew},
        {"hu", SystemLanguage::Hungarian},  {"is", SystemLanguage::Icelandic},   {"id", SystemLanguage::Indonesian},
        {"in", SystemLanguage::Indonesian}, {"it", SystemLanguage::Italian},     {"ja", SystemLanguage::Japanese},
        {"ko", SystemLanguage::Korean},     {"lv", SystemLanguage::Latvian},     {"lt", SystemLanguage::Lithuanian},
        {"no", SystemLanguage::Norwegian},  {"nb", SystemLanguage::Norwegian},   {"nn", SystemLanguage::Norwegian},
        {"pl", SystemLanguage::Polish},     {"pt", SystemLanguage::Portuguese},  {"ro", SystemLanguage::Romanian},
        {"ru", SystemLanguage::Russian},    {"sh", SystemLanguage::SerboCroatian}, {"sr", SystemLanguage::SerboCroatian},
        {"hr", SystemLanguage::SerboCroatian}, {"bs", SystemLanguage::SerboCroatian}, {"sk", SystemLanguage::Slovak},
        {"sl", SystemLanguage::Slovenian},  {"es", SystemLanguage::Spanish},     {"sv", SystemLanguage::Swedish},
        {"th", SystemLanguage::Thai},       {"tr", SystemLanguage::Turkish},     {"uk", SystemLanguage::Ukrainian},
        {"vi", SystemLanguage::Vietnamese},
    };
    // Codes must match whole: "fil" is not taken for "fi" and gives Unknown, as does an empty
    // name.
    for (const auto& e : table)
        if (lang == e.Code) return e.Language;
    return SystemLanguage::Unknown;
}

SystemLanguage SystemLocale::Language() {
    if (const OverrideState* s = Runtime::FindCurrent<OverrideState>())
        if (int o = s->Language.load(); o >= 0) return static_cast<SystemLanguage>(o);
    // The first variable that is set and not empty decides, even if its name maps to Unknown. "C",
    // "POSIX" and "C.UTF-8" name no language, so they end this search and leave the answer to
    // LANGUAGE: with LC_ALL=C and LANG=ko_KR, LANG is not looked at.
    for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* v = std::getenv(var);
        if (v && *v) {
            std::string_view value(v);
            if (value == "C" || value == "POSIX" || value.rfind("C.", 0) == 0) break;
            return FromLocaleName(value);
        }
    }
    if (const char* v = std::getenv("LANGUAGE"); v && *v) {
        std::string_view value(v);
        // LANGUAGE is a list in order of preference: "ko:en" gives "ko". Without a colon, find
        // returns npos and substr keeps the whole value.
        return FromLocaleName(value.substr(0, value.find(':')));
    }
    return SystemLanguage::Unknown;
}

void SystemLocale::SetLanguageOverride(std::optional<SystemLanguage> language) {
    Runtime::Current().Get<OverrideState>().Language.store(language ? static_cast<int>(*language) : -1);
}

}  // namespace Engine
