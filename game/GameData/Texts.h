/*
 * Maps game identifiers to pairs of text set and numeric key, and fetches the text behind them.
 * Texts is the side callers use; TextKeyFormulas holds the arithmetic, which multiplies an
 * identifier's number to leave decimal digits free for an index or a variant. The formulas check
 * no ranges, so an index has to stay below its multiplier or the key lands in the next
 * identifier's block. Keys have to agree with the language pack's entries, so a formula cannot
 * change without them.
 */
#pragma once
// Turns game identifiers into user-facing texts of the current language. Each call
// asks the language-pack cache for its current text sets, so a change of language
// shows on the next call.
#include <cstdint>
#include <string>

#include "GameBase/AchievementKey.h"
#include "GameBase/CatType.h"
#include "GameBase/InteriorKey.h"
#include "GameBase/Nonogram/NonogramThemeKey.h"
#include "GameBase/Nonogram/NonogramThemeLevelKey.h"
#include "GameBase/Relationship.h"
#include "GameData/AchievementTable.h"
#include "GameData/ChoreTable.h"
#include "Localization/LangPackCache.h"
#include "Localization/TextKey.h"
#include "Localization/TextKeys.h"
#include "Localization/TextSetType.h"

namespace GameData {

// Holds no state, and returns strings by value, so a text already fetched keeps its old language
// until the caller asks again.
class Texts {
public:
    // The lookup that the other members end in. A key has meaning only within its set: the same
    // number in two sets names two different texts.
    static std::string Get(Localization::TextSetType textSetType, std::uint32_t textKey);
    static std::string Get(const Localization::TextKey& textKey) { return Get(textKey.TextSetType, textKey.TextSubKey); }
    // One overload per name-keyed text set: the key can only be looked up in its own set.
    template <Localization::TextKeyEnum E>
    static std::string Get(E textKey) {
        // The set follows from the enum's type and the key from its value, so the caller never
        // names the set.
        return Get(Localization::SetOf<E>(), Localization::ToKey(textKey));
    }

    static std::string GetCatName(GameBase::CatType catType);
    static std::string GetCatQuote(GameBase::CatType catType);
    // The index shares the key with the cat number and has to stay within 0 to 99.
    static std::string GetCatDiaryTag(GameBase::CatType catType, int index);
    static std::string GetCatDiarySecret(GameBase::CatType catType);
    static std::string GetCatDiaryDescription(GameBase::CatType catType);
    static std::string GetCatSpeechBubbleAskHelp(GameBase::CatType catType);
    static std::string GetCatSpeechBubbleThanks(GameBase::CatType catType);
    static std::string GetRelationshipText(GameBase::Relationship relationship);
    static std::string GetNonogramTipTitle(int ruleIndex);
    static std::string GetNonogramTipDesc(int ruleIndex);
    static std::string GetNonogramTipMessage(int ruleIndex);
    static std::string GetAchievementTitle(GameBase::AchievementKey key);
    static std::string GetAchievementConditionDesc(AchievementConditionType conditionType);
    static std::string GetAchievementConditionDesc(AchievementConditionType conditionType, int subIndex);
    static std::string GetTotemMessage_BoxNickname(GameBase::CatType catType);
    static std::string GetBoxCompleteThankYouMessage(GameBase::CatType catType);
    static std::string GetInteriorName(GameBase::CatType catType, GameBase::InteriorIndex interiorIndex);
    static std::string GetInteriorName(GameBase::InteriorKey interiorKey);
    static std::string GetInteriorFlavorText(GameBase::InteriorKey interiorKey);
    // Themes above 160 throw Core::UnmatchedValueException.
    static std::string GetNonogramThemeName(GameBase::Nonogram::NonogramThemeKey themeKey);
    // Throws for themes above 160, as GetNonogramThemeName does, because the theme also selects
    // the set.
    static std::string GetNonogramLevelName(GameBase::Nonogram::NonogramThemeKey themeKey,
                                            GameBase::Nonogram::NonogramThemeLevel themeLevel);
    static std::string GetNonogramLevelName(const GameBase::Nonogram::NonogramThemeLevelKey& levelKey);
    static std::string GetChoreGoal(ChoreType choreType, int choreIndex);
};

// The (set, key) pairs behind the data-keyed texts, for callers and tests that need
// the key rather than the text.
class TextKeyFormulas {
public:
    // Base of the cat formulas: the enum's number unchanged, so renumbering a cat moves all its
    // keys.
    static constexpr std::uint32_t Cat(GameBase::CatType c) { return static_cast<std::uint32_t>(c); }
    // Cat 7 gives 701, the same number as its diary tag 1; the two do not clash because they are
    // looked up in different sets.
    static constexpr std::uint32_t CatQuote(GameBase::CatType c) { return Cat(c) * 100u + 1u; }
    // A negative index wraps in unsigned arithmetic and ends up in the previous cat's block: cat 7
    // with -1 gives 699.
    static constexpr std::uint32_t CatDiaryTag(GameBase::CatType c, int index) { return Cat(c) * 100u + static_cast<std::uint32_t>(index); }
    // Each cat has a block of 10000 keys for its speech bubbles: cat 7 asks for help at 70000 and
    // gives thanks at 70100.
    static constexpr std::uint32_t SpeechBubbleAskHelp(GameBase::CatType c) { return Cat(c) * 10000u; }
    static constexpr std::uint32_t SpeechBubbleThanks(GameBase::CatType c) { return Cat(c) * 10000u + 100u; }
    // Rules count from 0 while their blocks start at 100: rule 0 has title 101, description 102
    // and message 103, and rule 4 has 501 to 503.
    static constexpr std::uint32_t TipTitle(int rule) { return static_cast<std::uint32_t>(rule) * 100u + 101u; }
    static constexpr std::uint32_t TipDesc(int rule) { return static_cast<std::uint32_t>(rule) * 100u + 102u; }
    static constexpr std::uint32_t TipMessage(int rule) { return static_cast<std::uint32_t>(rule) * 100u + 103u; }
    // Leaves one decimal digit for the sub-index: type 3 with sub 2 gives 32, while sub 10 would
    // give 40, the first key of type 4.
    static constexpr std::uint32_t ConditionDesc(AchievementConditionType t, int sub = 0) {
        return static_cast<std::uint32_t>(t) * 10u + static_cast<std::uint32_t>(sub);
    }
    // Adds 100 instead of multiplying, so cat 7 gives 107 and neighbouring cats have neighbouring
    // keys.
    static constexpr std::uint32_t TotemBoxNickname(GameBase::CatType c) { return Cat(c) + 100u; }
    // The cat fills the ten-thousands and the interior the hundreds: cat 2 with index 3 gives
    // 20300. An index of 100 would reach the next cat's block. The last two digits stay free for
    // variants such as InteriorFlavor.
    static constexpr std::uint32_t InteriorName(GameBase::CatType c, GameBase::InteriorIndex i) {
        return Cat(c) * 10000u + static_cast<std::uint32_t>(i) * 100u;
    }
    static constexpr std::uint32_t InteriorFlavor(GameBase::CatType c, GameBase::InteriorIndex i) { return InteriorName(c, i) + 1u; }
    // Theme 12, level 5 gives 1205, so levels have to stay below 100. The key goes with the set
    // that LevelNameSet returns for the same theme.
    static constexpr std::uint32_t LevelName(GameBase::Nonogram::NonogramThemeKey t, GameBase::Nonogram::NonogramThemeLevel l) {
        return static_cast<std::uint32_t>(t) * 100u + static_cast<std::uint32_t>(l);
    }
    // Goals of one chore type fill a block of 100: type 2 with index 5 gives 205.
    static constexpr std::uint32_t ChoreGoal(ChoreType t, int index) {
        return static_cast<std::uint32_t>(t) * 100u + static_cast<std::uint32_t>(index);
    }
    // NonogramThemeName_1 / NonogramLevelName_1 for themes up to 80, the _2 sets up to 160;
    // throws Core::UnmatchedValueException above.
    static Localization::TextSetType ThemeNameSet(GameBase::Nonogram::NonogramThemeKey t);
    // Has the same limits as ThemeNameSet but returns the level name sets.
    static Localization::TextSetType LevelNameSet(GameBase::Nonogram::NonogramThemeKey t);
};

}  // namespace GameData
