/*
 * Maps each game language to its native name and system language, and keeps the current language
 * for the running process. Lookups index tables by the enum's numeric value. The first read of the
 * current language takes the stored preference if it is usable and otherwise maps the system
 * language; the result is cached in per-runtime state that reads and writes share. A change
 * updates that cache and the preference. Date formatting is hooked to the same current language
 * during static initialization.
 */
#include "Localization/GameLanguage.h"

#include "Core/DateTimeFormatter.h"
#include "Core/DebugLogger.h"
#include "Core/Exceptions.h"
#include "engine/Core/PlayerPrefs.h"
#include "engine/Core/Runtime.h"

namespace Localization {

namespace {

struct LanguageRow {
    std::string_view NativeName;
    Engine::SystemLanguage System;
};

// Indexed by the numeric value of GameLanguage, so the rows must keep the enum's order: value 6 is
// Korean and must find its row at index 6.
constexpr LanguageRow Rows[13] = {
    {"English", Engine::SystemLanguage::English},
    {"Français", Engine::SystemLanguage::French},
    {"Deutsch", Engine::SystemLanguage::German},
    {"Español", Engine::SystemLanguage::Spanish},
    {"简体中文", Engine::SystemLanguage::ChineseSimplified},
    {"日本語", Engine::SystemLanguage::Japanese},
    {"한국어", Engine::SystemLanguage::Korean},
    {"Português", Engine::SystemLanguage::Portuguese},
    {"Türkçe", Engine::SystemLanguage::Turkish},
    {"Русский", Engine::SystemLanguage::Russian},
    {"Bahasa Indonesia", Engine::SystemLanguage::Indonesian},
    {"Italiano", Engine::SystemLanguage::Italian},
    {"繁體中文", Engine::SystemLanguage::ChineseTraditional},
};

const LanguageRow& RowOf(GameLanguage language) {
    const auto v = static_cast<std::uint8_t>(language);
    // Also stops Invalid (255) from indexing past the table.
    if (v >= 13) throw Core::ArgumentOutOfRangeException("language", static_cast<std::int64_t>(v));
    return Rows[v];
}

// The function-local static is built on the first call, so logging does not depend on the
// initialization order of globals.
const Core::DebugLogger& Logger() {
    static const Core::DebugLogger logger("LanguageProvider");
    return logger;
}

// The language chosen in the current runtime, read from the preferences on first use.
struct Backing {
    GameLanguage Language = GameLanguageUtils::Invalid;
};
// Returns a reference, so assignments made by Language and SetLanguage land in the runtime's own
// state.
GameLanguage& LanguageBacking() { return Engine::Runtime::Current().Get<Backing>().Language; }

// The short-date format reads year first in Chinese (simplified), Japanese and
// Korean; the formatter asks the current language through this hook.
bool InstallDateFormatHook() {
    // The language is looked up on each query, so date formats follow a later SetLanguage.
    Core::DateTimeFormatter::SetYearFirstLanguageQuery([] {
        const GameLanguage l = LanguageProvider::Language();
        return l == GameLanguage::ChineseSimplified || l == GameLanguage::Japanese || l == GameLanguage::Korean;
    });
    return true;
}
// Exists for its initializer, which installs the hook; the value itself is not read.
[[maybe_unused]] const bool g_dateFormatHookInstalled = InstallDateFormatHook();

}  // namespace

std::string_view GameLanguageUtils::ToStringFast(GameLanguage language) {
    RowOf(language);  // throws for a value outside the 13
    return MemberNames[static_cast<std::uint8_t>(language)];
}

GameLanguage GameLanguageUtils::Parse(std::string_view token) {
    // MemberNames is in value order, so the matching index is the enum value.
    for (std::uint8_t i = 0; i < 13; ++i)
        if (GameLanguageUtils::MemberNames[i] == token) return static_cast<GameLanguage>(i);
    throw Core::ArgumentOutOfRangeException("token", std::string(token));
}

std::string_view GameLanguageUtils::GetName(GameLanguage language) { return RowOf(language).NativeName; }

Engine::SystemLanguage GameLanguageUtils::ToSystemLanguage(GameLanguage language) { return RowOf(language).System; }

// Does not throw, unlike ToStringFast, so Language can log a rejected value: 13 gives "13".
std::string GameLanguageUtils::ToText(GameLanguage language) {
    const auto v = static_cast<std::uint8_t>(language);
    if (v < 13) return std::string(MemberNames[v]);
    return std::to_string(v);
}

GameLanguage LanguageResolver::ResolveGameLanguage(Engine::SystemLanguage systemLanguage) {
    using S = Engine::SystemLanguage;
    switch (systemLanguage) {
        // Chinese without a script variant counts as simplified.
        case S::Chinese:
        case S::ChineseSimplified: return GameLanguage::ChineseSimplified;
        case S::ChineseTraditional: return GameLanguage::ChineseTraditional;
        case S::French: return GameLanguage::French;
        case S::German: return GameLanguage::German;
        case S::Spanish: return GameLanguage::Spanish;
        case S::Japanese: return GameLanguage::Japanese;
        case S::Korean: return GameLanguage::Korean;
        case S::Portuguese: return GameLanguage::Portuguese;
        case S::Turkish: return GameLanguage::Turkish;
        case S::Russian: return GameLanguage::Russian;
        case S::Indonesian: return GameLanguage::Indonesian;
        case S::Italian: return GameLanguage::Italian;
        default: return GameLanguage::English;
    }
}

GameLanguage LanguageProvider::Language() {
    GameLanguage& backing = LanguageBacking();
    if (backing == GameLanguageUtils::Invalid) {
        const std::string key(_prefKey);
        if (Engine::PlayerPrefs::HasKey(key)) {
            const int stored = Engine::PlayerPrefs::GetInt(key);
            // Keeps the low byte only: 6 gives Korean, while -1 becomes 255 and is rejected below.
            const auto low = static_cast<std::uint8_t>(static_cast<unsigned>(stored) & 0xFFu);
            if (low > 12) {
                Logger().Error("설정된 언어는 지원되지 않습니다: " + GameLanguageUtils::ToText(static_cast<GameLanguage>(low)));
                // Removes the unusable value so that the next launch does not read it again.
                Engine::PlayerPrefs::DeleteKey(key);
            } else {
                backing = static_cast<GameLanguage>(low);
            }
        }
        // Reached with no stored key or a rejected one. The system's language is cached but not
        // written to the preferences, so a later launch resolves it afresh.
        if (backing == GameLanguageUtils::Invalid)
            backing = LanguageResolver::ResolveGameLanguage(Engine::SystemLocale::Language());
    }
    return backing;
}

void LanguageProvider::SetLanguage(GameLanguage language) {
    GameLanguage& backing = LanguageBacking();
    // Before any read the cache holds Invalid, so a valid language passes this test and is stored.
    if (language == backing) return;
    backing = language;
    Engine::PlayerPrefs::SetInt(std::string(_prefKey), static_cast<int>(static_cast<std::uint8_t>(language)));
}

}  // namespace Localization
