#pragma once
// The 13 languages of the game, their names, display order and matching system
// languages. The member names are also the folder names of the language packs.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/Platform/SystemLanguage.h"

namespace Localization {

enum class GameLanguage : std::uint8_t {
    English = 0,
    French = 1,
    German = 2,
    Spanish = 3,
    ChineseSimplified = 4,
    Japanese = 5,
    Korean = 6,
    Portuguese = 7,
    Turkish = 8,
    Russian = 9,
    Indonesian = 10,
    Italian = 11,
    ChineseTraditional = 12,
};

class GameLanguageUtils {
public:
    static constexpr int LanguageCount = 13;
    // The value of a language that has not been resolved yet.
    static constexpr GameLanguage Invalid = static_cast<GameLanguage>(255);

    // Value order, 0 to 12.
    static constexpr std::array<GameLanguage, 13> All{
        GameLanguage::English,    GameLanguage::French,     GameLanguage::German,
        GameLanguage::Spanish,    GameLanguage::ChineseSimplified, GameLanguage::Japanese,
        GameLanguage::Korean,     GameLanguage::Portuguese, GameLanguage::Turkish,
        GameLanguage::Russian,    GameLanguage::Indonesian, GameLanguage::Italian,
        GameLanguage::ChineseTraditional,
    };
    // Display order of the language list.
    static constexpr std::array<GameLanguage, 13> Ordered{
        GameLanguage::English,    GameLanguage::French,   GameLanguage::German,
        GameLanguage::Spanish,    GameLanguage::Italian,  GameLanguage::ChineseSimplified,
        GameLanguage::ChineseTraditional, GameLanguage::Japanese, GameLanguage::Korean,
        GameLanguage::Portuguese, GameLanguage::Russian,  GameLanguage::Turkish,
        GameLanguage::Indonesian,
    };

    // Member names in value order; also the language folder names of a pack.
    static constexpr std::array<std::string_view, 13> MemberNames{
        "English", "French", "German", "Spanish", "ChineseSimplified", "Japanese", "Korean",
        "Portuguese", "Turkish", "Russian", "Indonesian", "Italian", "ChineseTraditional",
    };

    static constexpr bool IsValid(GameLanguage language) { return static_cast<std::uint8_t>(language) < 13; }

    // The member name ("English" ... "ChineseTraditional"); throws an
    // argument-out-of-range error for "language" when the value is 13 or more.
    static std::string_view ToStringFast(GameLanguage language);
    // The value whose member name equals `token` exactly; throws an
    // argument-out-of-range error for "token" otherwise.
    static GameLanguage Parse(std::string_view token);
    // The native display name ("Français", "한국어" ...); throws like ToStringFast.
    static std::string_view GetName(GameLanguage language);
    // The system language of the same name; throws for "language" when invalid.
    static Engine::SystemLanguage ToSystemLanguage(GameLanguage language);
    // The text form of any value: the member name, or the bare number.
    static std::string ToText(GameLanguage language);
};

class LanguageResolver {
public:
    // The language of a first launch: the matching language, English for any other.
    static GameLanguage ResolveGameLanguage(Engine::SystemLanguage systemLanguage);
};

// The current language, resolved once per process from the stored choice or the
// system language, and the player's choice kept in the preference store.
class LanguageProvider {
public:
    static constexpr std::string_view _prefKey = "LanguageProvider_Language_1.23.0";

    static GameLanguage Language();
    // Stores a new choice; writing the current language writes nothing.
    static void SetLanguage(GameLanguage language);

};

}  // namespace Localization
