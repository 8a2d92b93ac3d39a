/*
 * Builds analytics parameters in two forms: most functions add one coded value to the event
 * builder they receive and return the builder, so calls can be chained, while LevelPlayTime
 * returns a separate parameter. The functions keep no state; those given the player record read it
 * at the moment of the call, so an event shows the values before or after a change depending on
 * where it is built. Numbers added to a builder are first cast to 32 bits, which a larger value
 * would not survive.
 */
#include "GameServicesScene/AnalyticsParamFactory.h"

#include "GameBase/Nonogram/NonogramLevelKey.h"
#include "GameModels/CatRepo.h"
#include "GameModels/MissionResultRepo.h"
#include "GameModels/NonogramProgressModel.h"
#include "GameModels/NonogramResultRepo.h"
#include "GameModels/PencilState.h"
#include "GameModels/UserData.h"
#include "GameModels/Wallet.h"

namespace GameServicesScene {

using Framework::FA;

std::string AnalyticsParamFactory::SystemLanguageName(Engine::SystemLanguage language) {
    // The enum's numeric value is the index, so the order here must follow Engine::SystemLanguage
    // exactly: value 10 gives "English". An entry inserted or removed in the middle would shift
    // every name after it. The 43 names cover 0 to 42; values outside that range give "Unknown"
    // without touching the table.
    static constexpr const char* Names[] = {
        "Afrikaans", "Arabic",   "Basque",    "Belarusian", "Bulgarian", "Catalan",  "Chinese",       "Czech",
        "Danish",    "Dutch",    "English",   "Estonian",   "Faroese",   "Finnish",  "French",        "German",
        "Greek",     "Hebrew",   "Hungarian", "Icelandic",  "Indonesian", "Italian", "Japanese",      "Korean",
        "Latvian",   "Lithuanian", "Norwegian", "Polish",   "Portuguese", "Romanian", "Russian",      "SerboCroatian",
        "Slovak",    "Slovenian", "Spanish",  "Swedish",    "Thai",      "Turkish",  "Ukrainian",     "Vietnamese",
        "ChineseSimplified", "ChineseTraditional", "Unknown"};
    const int i = static_cast<int>(language);
    return i >= 0 && i < static_cast<int>(std::size(Names)) ? Names[i] : "Unknown";
}

FA AnalyticsParamFactory::SystemLanguage(FA fa, Engine::SystemLanguage language) {
    return fa.Add("SL", SystemLanguageName(language));
}
FA AnalyticsParamFactory::GameLanguage(FA fa, Localization::GameLanguage language) {
    return fa.Add("GL", Localization::GameLanguageUtils::ToStringFast(language));
}
FA AnalyticsParamFactory::GamePlayTime(FA fa, const GameModels::UserData& u) {
    return fa.Add("GPT", static_cast<std::int32_t>(u.CalculatePlayTime().Value()));
}
FA AnalyticsParamFactory::TowerLevel(FA fa, int level) { return fa.Add("L", static_cast<std::int32_t>(level)); }
FA AnalyticsParamFactory::Gold(FA fa, const GameModels::UserData& u) {
    // The record's Wallet is dereferenced unchecked, so it must exist before the event is built;
    // the same holds for the other parts reached through an arrow below.
    return fa.Add("G", static_cast<std::int32_t>(u.Wallet->Gold().GetValue()));
}
FA AnalyticsParamFactory::Pencil(FA fa, const GameModels::UserData& u) {
    return fa.Add("P", static_cast<std::int32_t>(u.PencilState->Pencil().GetValue()));
}
FA AnalyticsParamFactory::CatType(FA fa, GameBase::CatType cat) { return fa.Add("CT", static_cast<std::int32_t>(cat)); }
// Takes the parameter name from the caller, so that one event can carry several cats without
// reusing the "CT" code. Its extra arguments also keep it from serving as a RecordParam.
FA AnalyticsParamFactory::CatType(FA fa, const std::string& name, GameBase::CatType cat) {
    return fa.Add(name, static_cast<std::int32_t>(cat));
}
FA AnalyticsParamFactory::CatCount(FA fa, const GameModels::UserData& u) {
    return fa.Add("CC", static_cast<std::int32_t>(u.CatRepo->Count()));
}
FA AnalyticsParamFactory::InteriorKey(FA fa, GameBase::InteriorKey key) {
    return fa.Add("IK", static_cast<std::int32_t>(key.GetRawValue()));
}
FA AnalyticsParamFactory::InteriorIndex(FA fa, int index) { return fa.Add("II", static_cast<std::int32_t>(index)); }
FA AnalyticsParamFactory::NonogramNormalLevel(FA fa, const GameModels::UserData& u) {
    // The stored level is converted to its display number first, so the event carries that number
    // and not the raw index. The hard level below is treated alike.
    return fa.Add("N2_NL", static_cast<std::int32_t>(
                               GameBase::Nonogram::NonogramLevelIndexUtils::ToDisplayInteger(u.NonogramProgress->NormalLevel)));
}
FA AnalyticsParamFactory::NonogramHardLevel(FA fa, const GameModels::UserData& u) {
    return fa.Add("N2_HL", static_cast<std::int32_t>(
                               GameBase::Nonogram::NonogramLevelIndexUtils::ToDisplayInteger(u.NonogramProgress->HardLevel)));
}
FA AnalyticsParamFactory::ThemeCompleteCount(FA fa, const GameModels::UserData& u) {
    return fa.Add("TC", static_cast<std::int32_t>(u.NonogramResult().CountCompletedTheme()));
}
FA AnalyticsParamFactory::MissionCompleteCount(FA fa, const GameModels::UserData& u) {
    return fa.Add("MC", static_cast<std::int32_t>(u.MissionResult->TotalCompletedMissionCount()));
}
Framework::FAParameterInt AnalyticsParamFactory::LevelPlayTime(Core::Second seconds) {
    // Brace initialisation rejects narrowing, so a seconds type too wide for the parameter would
    // fail to compile instead of being cut.
    return {"LevelPlayTime", seconds.Value()};
}

}  // namespace GameServicesScene
