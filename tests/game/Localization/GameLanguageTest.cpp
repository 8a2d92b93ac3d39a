/*
 * Checks how the game's language is chosen, stored and named. The table tests convert between game
 * languages, their names, system languages, locale names and language codes. The provider tests
 * follow the choice itself: a valid stored number wins, otherwise the system language decides. The
 * provider resolves the language once and keeps it, so the stored value and the system override
 * have to be in place before the first read after a Relaunch.
 */
#include <gtest/gtest.h>

#include "Core/DateTimeFormatter.h"
#include "Core/Exceptions.h"
#include "Localization/GameLanguage.h"
#include "Localization/LanguageManager.h"
#include "LocalizationTestSupport.h"
#include "engine/Core/Log.h"
#include "engine/Core/PlayerPrefs.h"
#include "engine/Core/Runtime.h"

using namespace Localization;
using Engine::SystemLanguage;

namespace {
// The preference under which the provider keeps the chosen language as a number. The tests write
// and read it directly, so it has to match the provider's own key exactly.
const std::string PrefKey = "LanguageProvider_Language_1.23.0";
}

TEST(GameLanguageUtils, NamesAndOrders) {
    EXPECT_EQ(GameLanguageUtils::LanguageCount, 13);
    EXPECT_EQ(static_cast<int>(GameLanguageUtils::Invalid), 255);
    // The values run from 0 to 12 without gaps, and All lists them in that order. Each one has to
    // survive the way to its name and back, and to its system language and back.
    for (int i = 0; i < 13; ++i) {
        auto l = static_cast<GameLanguage>(i);
        EXPECT_EQ(GameLanguageUtils::All[static_cast<std::size_t>(i)], l);
        EXPECT_EQ(GameLanguageUtils::Parse(GameLanguageUtils::ToStringFast(l)), l);
        EXPECT_EQ(LanguageResolver::ResolveGameLanguage(GameLanguageUtils::ToSystemLanguage(l)), l);
    }
    EXPECT_EQ(GameLanguageUtils::ToStringFast(GameLanguage::ChineseTraditional), "ChineseTraditional");
    EXPECT_EQ(GameLanguageUtils::GetName(GameLanguage::Korean), "한국어");
    EXPECT_EQ(GameLanguageUtils::GetName(GameLanguage::Turkish), "Türkçe");
    // Ordered is a separate sequence from All, so an index into it is not a language's number.
    EXPECT_EQ(GameLanguageUtils::Ordered[4], GameLanguage::Italian);
    EXPECT_EQ(GameLanguageUtils::Ordered[12], GameLanguage::Indonesian);
    EXPECT_EQ(GameLanguageUtils::Parse("English"), GameLanguage::English);
    // Names are matched with their case.
    EXPECT_THROW(GameLanguageUtils::Parse("english"), Core::ArgumentOutOfRangeException);
    // Caught by hand because the parameter name is checked too; FAIL is reached only when nothing
    // is thrown.
    try {
        GameLanguageUtils::ToStringFast(static_cast<GameLanguage>(13));
        FAIL();
    } catch (const Core::ArgumentOutOfRangeException& e) {
        EXPECT_EQ(e.ParamName(), "language");
    }
    EXPECT_THROW(GameLanguageUtils::GetName(static_cast<GameLanguage>(200)), Core::ArgumentOutOfRangeException);
    EXPECT_THROW(GameLanguageUtils::ToSystemLanguage(static_cast<GameLanguage>(13)), Core::ArgumentOutOfRangeException);
}

TEST(LanguageResolver, SystemLanguagesMapToGameLanguages) {
    // Chinese without a script counts as Simplified, and a system language the game does not have
    // falls back to English.
    const struct {
        SystemLanguage System;
        GameLanguage Expected;
    } cases[] = {
        {SystemLanguage::Chinese, GameLanguage::ChineseSimplified},
        {SystemLanguage::ChineseSimplified, GameLanguage::ChineseSimplified},
        {SystemLanguage::ChineseTraditional, GameLanguage::ChineseTraditional},
        {SystemLanguage::Korean, GameLanguage::Korean},
        {SystemLanguage::Indonesian, GameLanguage::Indonesian},
        {SystemLanguage::Dutch, GameLanguage::English},
        {SystemLanguage::Ukrainian, GameLanguage::English},
        {SystemLanguage::Unknown, GameLanguage::English},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LanguageResolver::ResolveGameLanguage(c.System), c.Expected) << static_cast<int>(c.System);
}

TEST(SystemLocale, LocaleNames) {
    // The encoding after "." and the modifier after "@" are ignored, and "-" separates as well as
    // "_". For Chinese the region decides: TW and HK are Traditional, CN is Simplified, and no
    // region gives plain Chinese.
    const struct {
        const char* Locale;
        SystemLanguage Expected;
    } cases[] = {
        {"ko_KR.UTF-8", SystemLanguage::Korean},  {"zh_TW.UTF-8", SystemLanguage::ChineseTraditional},
        {"zh_HK", SystemLanguage::ChineseTraditional}, {"zh_CN.UTF-8", SystemLanguage::ChineseSimplified},
        {"zh", SystemLanguage::Chinese},          {"pt-BR", SystemLanguage::Portuguese},
        {"tr_TR", SystemLanguage::Turkish},       {"nl_NL@euro", SystemLanguage::Dutch},
        {"xx_YY", SystemLanguage::Unknown},
    };
    for (const auto& c : cases) EXPECT_EQ(Engine::SystemLocale::FromLocaleName(c.Locale), c.Expected) << c.Locale;
}

class LanguageProviderTest : public LocalizationTests::LocalizationTest {};

TEST_F(LanguageProviderTest, WithoutAStoredChoiceTheSystemLanguageDecidesAndIsNotStored) {
    const struct {
        SystemLanguage System;
        GameLanguage Expected;
    } cases[] = {
        {SystemLanguage::ChineseTraditional, GameLanguage::ChineseTraditional},
        {SystemLanguage::Chinese, GameLanguage::ChineseSimplified},
        {SystemLanguage::Dutch, GameLanguage::English},
    };
    for (const auto& c : cases) {
        // The provider would otherwise keep the language of the previous case. The override is set
        // after this and before the first read.
        Relaunch();
        Engine::SystemLocale::SetLanguageOverride(c.System);
        EXPECT_EQ(LanguageProvider::Language(), c.Expected);
        // With nothing stored, a later launch can still follow a changed system language.
        EXPECT_FALSE(Engine::PlayerPrefs::HasKey(PrefKey));
    }
}

TEST_F(LanguageProviderTest, StoredChoices) {
    // French differs from every stored language used below and from the English fallback, so the
    // result shows where the language came from.
    Engine::SystemLocale::SetLanguageOverride(SystemLanguage::French);
    // A stored choice wins over the system language.
    Engine::PlayerPrefs::SetInt(PrefKey, 6);
    EXPECT_EQ(LanguageProvider::Language(), GameLanguage::Korean);

    // 256 keeps only its low 8 bits: English.
    Relaunch();
    Engine::SystemLocale::SetLanguageOverride(SystemLanguage::French);
    // 256 is 0x100, whose low byte is 0, the number of English.
    Engine::PlayerPrefs::SetInt(PrefKey, 256);
    EXPECT_EQ(LanguageProvider::Language(), GameLanguage::English);

    // 13 is no language: logged, deleted, and the system language is used.
    Relaunch();
    Engine::SystemLocale::SetLanguageOverride(SystemLanguage::French);
    Engine::PlayerPrefs::SetInt(PrefKey, 13);
    // Starts before the read, because resolving the language is what writes the log line.
    Engine::LogCapture log;
    EXPECT_EQ(LanguageProvider::Language(), GameLanguage::French);
    // Stops the test if there is no line, since the first one is indexed next.
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].Level, Engine::LogLevel::Error);
    EXPECT_TRUE(log.Contains("설정된 언어는 지원되지 않습니다: 13"));
    EXPECT_FALSE(Engine::PlayerPrefs::HasKey(PrefKey));
}

TEST_F(LanguageProviderTest, ResolvedOnceAndWrittenOnlyWhenChanged) {
    // This first read settles the language as English for the rest of the test.
    EXPECT_EQ(LanguageProvider::Language(), GameLanguage::English);
    // Later reads do not look at the store again.
    Engine::PlayerPrefs::SetInt(PrefKey, 6);
    EXPECT_EQ(LanguageProvider::Language(), GameLanguage::English);
    // Removes the test's own value, so that the key can exist below only if SetLanguage wrote it.
    Engine::PlayerPrefs::DeleteKey(PrefKey);

    // English is already the current language, so setting it again stores nothing.
    LanguageProvider::SetLanguage(GameLanguage::English);
    EXPECT_FALSE(Engine::PlayerPrefs::HasKey(PrefKey));
    LanguageProvider::SetLanguage(GameLanguage::Turkish);
    // Turkish is number 8. The default of -1 is no language, so a missing key cannot pass.
    EXPECT_EQ(Engine::PlayerPrefs::GetInt(PrefKey, -1), 8);
    EXPECT_EQ(LanguageProvider::Language(), GameLanguage::Turkish);
}

TEST(LanguageUtils, LanguageCodes) {
    // These exact texts are pinned, including iw for Hebrew, whose current ISO code is he, and the
    // lower-case region in zh-tw. A language without a code throws; no empty text is returned.
    EXPECT_EQ(LanguageUtils::GetLanguageCode(SystemLanguage::Afrikaans), "af");
    EXPECT_EQ(LanguageUtils::GetLanguageCode(SystemLanguage::Belarusian), "by");
    EXPECT_EQ(LanguageUtils::GetLanguageCode(SystemLanguage::Hebrew), "iw");
    EXPECT_EQ(LanguageUtils::GetLanguageCode(SystemLanguage::SerboCroatian), "sh");
    EXPECT_EQ(LanguageUtils::GetLanguageCode(SystemLanguage::ChineseTraditional), "zh-tw");
    EXPECT_THROW(LanguageUtils::GetLanguageCode(SystemLanguage::Unknown), Core::ArgumentOutOfRangeException);
}

TEST_F(LanguageProviderTest, ShortDatesReadYearFirstInChineseJapaneseAndKorean) {
    // Year 26, month 3 and day 9 are all different, so a text that starts with 26 can only have
    // the year first.
    const Core::DateTime date(2026, 3, 9);
    for (GameLanguage l : {GameLanguage::ChineseSimplified, GameLanguage::Japanese, GameLanguage::Korean}) {
        // The date formatter takes no language argument; it follows the one set here.
        LanguageProvider::SetLanguage(l);
        EXPECT_EQ(Core::DateTimeFormatter::FormatShortDate(date).substr(0, 2), "26") << GameLanguageUtils::ToStringFast(l);
    }
    LanguageProvider::SetLanguage(GameLanguage::ChineseTraditional);
    // The text itself is not checked, because the system pattern can differ between machines.
    // Traditional Chinese and English only have to give the same one.
    const std::string traditional = Core::DateTimeFormatter::FormatShortDate(date);
    LanguageProvider::SetLanguage(GameLanguage::English);
    EXPECT_EQ(Core::DateTimeFormatter::FormatShortDate(date), traditional);  // the system pattern
}
