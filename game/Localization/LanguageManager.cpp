/*
 * Applies a language choice to the stored setting, the pack cache and the font styles in one call,
 * and maps system languages to their codes through a table indexed by enum value.
 */
#include "Localization/LanguageManager.h"

#include "Core/Exceptions.h"
#include "Localization/FontStyle.h"
#include "Localization/LangPackCache.h"

namespace Localization {

bool LanguageManager::ChangeLanguage(GameLanguage language) {
    // Compares with the cached pack's language, so this call may itself build the pack.
    if (language == LangPackCache::Language()) return false;
    LanguageProvider::SetLanguage(language);
    LangPackCache::ClearCache(language);
    FontStyleProvider::SetLanguage(language);
    return true;
}

std::string_view LanguageUtils::GetLanguageCode(Engine::SystemLanguage language) {
    static constexpr std::string_view codes[] = {
        "af", "ar", "eu", "by", "bg", "ca", "zh", "cs", "da", "nl", "en", "et", "fo", "fi",
        "fr", "de", "el", "iw", "hu", "is", "id", "it", "ja", "ko", "lv", "lt", "no", "pl",
        "pt", "ro", "ru", "sh", "sk", "sl", "es", "sv", "th", "tr", "uk", "vi", "zh-cn", "zh-tw",
    };
    // The table has 42 entries, so Unknown must equal 42; it then falls outside the table and
    // throws below.
    static_assert(std::size(codes) == static_cast<std::size_t>(Engine::SystemLanguage::Unknown));
    const int v = static_cast<int>(language);
    if (v < 0 || v >= static_cast<int>(std::size(codes)))
        throw Core::ArgumentOutOfRangeException("language", static_cast<std::int64_t>(v));
    return codes[v];
}

}  // namespace Localization
