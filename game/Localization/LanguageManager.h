#pragma once
// The change of language: stores the choice, switches the pack cache and the font
// styles to the new language.
#include <string_view>

#include "Localization/GameLanguage.h"

namespace Localization {

class LanguageManager {
public:
    // False (and nothing changes) when `language` is the current pack's language.
    static bool ChangeLanguage(GameLanguage language);
};

class LanguageUtils {
public:
    // The language code of a system language ("ko", "zh-cn" ...); throws an
    // argument-out-of-range error for "language" outside the table.
    static std::string_view GetLanguageCode(Engine::SystemLanguage language);
};

}  // namespace Localization
