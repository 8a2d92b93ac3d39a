/*
 * Fetches user-facing texts by turning a typed identifier into a text set and a numeric key. Most
 * getters pair a fixed set with a formula from TextKeyFormulas, or with the identifier's own
 * number, and end in the two-argument Get. Names of nonogram themes and levels are spread over two
 * sets, so those getters choose the set from the theme number first.
 */
#include "GameData/Texts.h"

#include "Core/Exceptions.h"

namespace GameData {

using namespace GameBase;
using Localization::TextSetType;
using F = TextKeyFormulas;

// The split is by theme number, but the key is not restarted in the second set: theme 80 is key 80
// in NonogramThemeName_1 and theme 81 is key 81 in NonogramThemeName_2.
TextSetType TextKeyFormulas::ThemeNameSet(Nonogram::NonogramThemeKey t) {
    const int theme = static_cast<int>(t);
    if (theme <= 80) return TextSetType::NonogramThemeName_1;
    if (theme <= 160) return TextSetType::NonogramThemeName_2;
    // Reports the zero-based number of the set that would be needed: theme 161 gives (161 - 1) /
    // 80 = 2, while the existing sets are 0 and 1.
    throw Core::UnmatchedValueException((theme - 1) / 80);
}

// Splits at the same limits as ThemeNameSet, so a theme's name and its level names come from sets
// with the same suffix.
TextSetType TextKeyFormulas::LevelNameSet(Nonogram::NonogramThemeKey t) {
    const int theme = static_cast<int>(t);
    if (theme <= 80) return TextSetType::NonogramLevelName_1;
    if (theme <= 160) return TextSetType::NonogramLevelName_2;
    throw Core::UnmatchedValueException((theme - 1) / 80);
}

std::string Texts::Get(TextSetType textSetType, std::uint32_t textKey) {
    return Localization::LangPackCache::TextSetDB().Get(textSetType, textKey);
}

std::string Texts::GetCatName(CatType c) { return Get(TextSetType::CatName, F::Cat(c)); }
std::string Texts::GetCatQuote(CatType c) { return Get(TextSetType::CatQuote, F::CatQuote(c)); }
std::string Texts::GetCatDiaryTag(CatType c, int index) { return Get(TextSetType::CatDiaryTag, F::CatDiaryTag(c, index)); }
std::string Texts::GetCatDiarySecret(CatType c) { return Get(TextSetType::CatDiarySecret, F::Cat(c)); }
std::string Texts::GetCatDiaryDescription(CatType c) { return Get(TextSetType::CatDiaryDescription, F::Cat(c)); }
// The ask-help and thanks lines share one set and are told apart by key alone.
std::string Texts::GetCatSpeechBubbleAskHelp(CatType c) { return Get(TextSetType::CatSpeechBubble, F::SpeechBubbleAskHelp(c)); }
std::string Texts::GetCatSpeechBubbleThanks(CatType c) { return Get(TextSetType::CatSpeechBubble, F::SpeechBubbleThanks(c)); }
std::string Texts::GetRelationshipText(Relationship r) { return Get(TextSetType::AlbumRelationship, static_cast<std::uint32_t>(r)); }
std::string Texts::GetNonogramTipTitle(int rule) { return Get(TextSetType::NonogramTips, F::TipTitle(rule)); }
std::string Texts::GetNonogramTipDesc(int rule) { return Get(TextSetType::NonogramTips, F::TipDesc(rule)); }
std::string Texts::GetNonogramTipMessage(int rule) { return Get(TextSetType::NonogramTips, F::TipMessage(rule)); }
std::string Texts::GetAchievementTitle(AchievementKey key) {
    return Get(TextSetType::AchievementTitle, static_cast<std::uint32_t>(key));
}
// Reads sub-index 0, the same text as the two-argument form gives for 0.
std::string Texts::GetAchievementConditionDesc(AchievementConditionType t) {
    return Get(TextSetType::AchievementConditionDesc, F::ConditionDesc(t));
}
std::string Texts::GetAchievementConditionDesc(AchievementConditionType t, int subIndex) {
    return Get(TextSetType::AchievementConditionDesc, F::ConditionDesc(t, subIndex));
}
std::string Texts::GetTotemMessage_BoxNickname(CatType c) { return Get(TextSetType::TotemMessage, F::TotemBoxNickname(c)); }
std::string Texts::GetBoxCompleteThankYouMessage(CatType c) { return Get(TextSetType::BoxCompleteThankYouMessage, F::Cat(c)); }
std::string Texts::GetInteriorName(CatType c, InteriorIndex i) { return Get(TextSetType::InteriorName, F::InteriorName(c, i)); }
std::string Texts::GetInteriorName(InteriorKey k) { return GetInteriorName(k.CatType(), k.Index()); }
// Flavor texts sit in the InteriorName set, one key after the name: cat 2 with index 3 has its
// name at 20300 and its flavor at 20301.
std::string Texts::GetInteriorFlavorText(InteriorKey k) {
    return Get(TextSetType::InteriorName, F::InteriorFlavor(k.CatType(), k.Index()));
}
std::string Texts::GetNonogramThemeName(Nonogram::NonogramThemeKey t) {
    return Get(F::ThemeNameSet(t), static_cast<std::uint32_t>(t));
}
// The theme is used twice, to pick the set and as part of the key: theme 81, level 5 reads key
// 8105 in NonogramLevelName_2.
std::string Texts::GetNonogramLevelName(Nonogram::NonogramThemeKey t, Nonogram::NonogramThemeLevel l) {
    return Get(F::LevelNameSet(t), F::LevelName(t, l));
}
std::string Texts::GetNonogramLevelName(const Nonogram::NonogramThemeLevelKey& k) { return GetNonogramLevelName(k.Theme, k.Level); }
std::string Texts::GetChoreGoal(ChoreType t, int index) { return Get(TextSetType::ChoreGoal, F::ChoreGoal(t, index)); }

}  // namespace GameData
