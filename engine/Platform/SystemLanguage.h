#pragma once
// The device's system language, as the platform reports it. On the desktop it is
// read from the locale environment (LC_ALL, LC_MESSAGES, LANG, then the first entry
// of LANGUAGE); tests set it directly.
#include <optional>
#include <string_view>

namespace Engine {

enum class SystemLanguage : int {
    Afrikaans = 0,
    Arabic,
    Basque,
    Belarusian,
    Bulgarian,
    Catalan,
    Chinese,
    Czech,
    Danish,
    Dutch,
    English,
    Estonian,
    Faroese,
    Finnish,
    French,
    German,
    Greek,
    Hebrew,
    Hungarian,
    Icelandic,
    Indonesian,
    Italian,
    Japanese,
    Korean,
    Latvian,
    Lithuanian,
    Norwegian,
    Polish,
    Portuguese,
    Romanian,
    Russian,
    SerboCroatian,
    Slovak,
    Slovenian,
    Spanish,
    Swedish,
    Thai,
    Turkish,
    Ukrainian,
    Vietnamese,
    ChineseSimplified,
    ChineseTraditional,
    Unknown,  // 42: an undetermined language
};

class SystemLocale {
public:
    // The current system language (the override when one is set).
    static SystemLanguage Language();
    // Replaces the reported language; nullopt goes back to the environment.
    static void SetLanguageOverride(std::optional<SystemLanguage> language);
    // The language of a POSIX locale name such as "ko_KR.UTF-8", "zh_TW" or "pt-BR".
    static SystemLanguage FromLocaleName(std::string_view locale);
};

}  // namespace Engine
