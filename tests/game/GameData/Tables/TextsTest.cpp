// The typed text accessors: the keys they compute, and the built-in English pack holding
// a text for every key the game's tables lead to.
#include <gtest/gtest.h>

#include <cctype>
#include <functional>

#include "Core/Exceptions.h"
#include "GameData/TableLoader.h"
#include "GameData/Texts.h"
#include "GameBase/Nonogram/NonogramLevelConverter.h"
#include "GameBase/Nonogram/NonogramThemeCollection.h"
#include "Localization/LanguageManager.h"
#include "TableTestSupport.h"
#include "engine/Core/Paths.h"
#include "engine/Core/PlayerPrefs.h"
#include "engine/Platform/SystemLanguage.h"
#include "engine/Core/Runtime.h"

using namespace GameData;
using namespace GameBase;
using Localization::TextSetType;
using F = TextKeyFormulas;
using Nonogram::NonogramThemeKey;
using Nonogram::NonogramThemeLevel;

namespace {

// One computed key beside the number it must equal. Name is printed on a mismatch, because two
// bare numbers would not tell which formula broke.
struct Formula {
    const char* Name;
    std::uint32_t Key;
    std::uint32_t Expected;
};

TEST(TextKeyFormulas, ComputeTheKeysOfTheDataKeyedSets) {
    // The keys pack their parts into decimal digits. A quote is cat * 100 + 1, so cat 7 gives 701,
    // and a diary tag is cat * 100 + tag. Bubbles use cat * 10000, plus 100 for thanks. An
    // interior is (cat * 100 + index) * 100, so cat 12 with index 3 gives 120300, and its line is
    // one higher. Tips count from 0 but their keys start at 101: tip 2 has the title key (2 + 1) *
    // 100 + 1 = 301. A condition is type * 10 + sub-index, with 0 when none is given.
    const Formula cases[] = {
        {"cat 7's name", F::Cat(CatType::Detective), 7},
        {"cat 7's quote", F::CatQuote(CatType::Detective), 701},
        {"cat 7's thanks bubble", F::SpeechBubbleThanks(CatType::Detective), 70100},
        {"cat 7's ask-for-help bubble", F::SpeechBubbleAskHelp(CatType::Detective), 70000},
        {"cat 7's totem nickname", F::TotemBoxNickname(CatType::Detective), 107},
        {"cat 14's diary tag 2", F::CatDiaryTag(CatType::Scientist, 2), 1402},
        {"interior 1203's name", F::InteriorName(CatType::Cartoonist, static_cast<InteriorIndex>(3)), 120300},
        {"interior 1203's line", F::InteriorFlavor(CatType::Cartoonist, static_cast<InteriorIndex>(3)), 120301},
        {"tip 0 title", F::TipTitle(0), 101},
        {"tip 0 description", F::TipDesc(0), 102},
        {"tip 0 message", F::TipMessage(0), 103},
        {"tip 2 title", F::TipTitle(2), 301},
        {"tip 2 message", F::TipMessage(2), 303},
        {"condition 5, sub-index 3", F::ConditionDesc(AchievementConditionType::BoxInteriorCount, 3), 53},
        {"condition 10", F::ConditionDesc(AchievementConditionType::TowerSkinCount), 100},
        {"chore type 2, index 4", F::ChoreGoal(ChoreType::CollectThings, 4), 204},
        {"level 5 of theme 132", F::LevelName(NonogramThemeKey{132}, NonogramThemeLevel{5}), 13205},
    };
    for (const auto& c : cases) EXPECT_EQ(c.Key, c.Expected) << c.Name;
}

TEST(TextKeyFormulas, ThemesSplitOverTwoSetsAt81) {
    // Both sides of the split are checked: 80 is the last theme of the first set and 81 the first
    // of the second. The second set ends at 160, so 161 has no set to select.
    EXPECT_EQ(F::ThemeNameSet(NonogramThemeKey{80}), TextSetType::NonogramThemeName_1);
    EXPECT_EQ(F::ThemeNameSet(NonogramThemeKey{81}), TextSetType::NonogramThemeName_2);
    EXPECT_EQ(F::LevelNameSet(NonogramThemeKey{132}), TextSetType::NonogramLevelName_2);
    EXPECT_EQ(F::LevelNameSet(NonogramThemeKey{1}), TextSetType::NonogramLevelName_1);
    EXPECT_EQ(F::ThemeNameSet(NonogramThemeKey{160}), TextSetType::NonogramThemeName_2);
    EXPECT_THROW(F::ThemeNameSet(NonogramThemeKey{161}), Core::UnmatchedValueException);
    // An unknown theme throws even through the getter. The "set:key" fallback needs a set name,
    // and here none can be chosen.
    EXPECT_THROW(Texts::GetNonogramLevelName(NonogramThemeKey{200}, NonogramThemeLevel{1}), Core::UnmatchedValueException);
}

// Runs the getters against the generated text packs, with settings and language fixed for each
// test so that the results do not depend on the machine.
class BuiltInTexts : public ::testing::Test {
protected:
    void SetUp() override {
        // A fresh store keeps preferences written by an earlier test from influencing this one.
        Engine::PlayerPrefs::Use(std::make_shared<Engine::PreferenceStore>());
        // Without the override, the English texts expected below would depend on the language of
        // the system running the tests.
        Engine::SystemLocale::SetLanguageOverride(Engine::SystemLanguage::English);
        // The packs are read from the build tree, not from the source tree, so they have to be
        // built before these tests run.
        Engine::Paths::SetGeneratedAssetsFolder(std::string(ZEL_BINARY_DIR) + "/assets");
    }
    // A key the pack lacks comes back as "set:key".
    static bool IsFallback(const std::string& text) {
        // The first colon splits the text into set name and key. "CatName:99" counts as a
        // fallback, while "Tip: 5" does not, because the space after the colon is not a digit. A
        // real text of the form "Word:12" would be taken for a fallback too.
        const auto colon = text.find(':');
        // Both sides must be non-empty, so a text that starts with its only colon, or ends with
        // it, is an ordinary text.
        if (colon == std::string::npos || colon == 0 || colon + 1 == text.size()) return false;
        for (std::size_t i = 0; i < text.size(); ++i) {
            // The character functions are undefined for negative values, and bytes of UTF-8 text
            // can be negative when char is signed.
            const unsigned char c = static_cast<unsigned char>(text[i]);
            // Before the colon letters, digits and underscores are allowed, the last for names
            // such as NonogramThemeName_1. After it only digits are. The colon itself passes
            // through both arms.
            if (i < colon ? !(std::isalnum(c) || c == '_') : (i > colon && !std::isdigit(c))) return false;
        }
        return true;
    }
    // Both checks are non-fatal, so a single run lists every text that is absent instead of
    // stopping at the first.
    static void ExpectText(const std::string& text, const std::string& what) {
        EXPECT_FALSE(text.empty()) << what;
        EXPECT_FALSE(IsFallback(text)) << what << " has no text: " << text;
    }
};

TEST_F(BuiltInTexts, EveryKeyTheTablesLeadToHasAnEnglishText) {
    // The loaded rows decide which interior, achievement, chore, tag and theme keys are asked for,
    // so new rows are covered without touching this test. Relationships and tips have fixed ranges
    // below.
    auto tables = TableLoader::LoadContainerFromFolder(TableTest::ShippedFolder());
    auto diary = TableLoader::LoadCatDiaryTable(*TableLoader::FolderReader(TableTest::ShippedFolder())("CatDiary.json"));
    auto gallery = TableLoader::LoadNonogramGalleryThemeList(
        *TableLoader::FolderReader(TableTest::ShippedFolder())("NonogramGalleryThemeList.json"));
    for (CatType cat : CatTypeUtils::All) {
        const std::string c = CatTypeUtils::ToStringFast(cat);
        ExpectText(Texts::GetCatName(cat), c + " name");
        ExpectText(Texts::GetCatQuote(cat), c + " quote");
        ExpectText(Texts::GetCatDiarySecret(cat), c + " secret");
        ExpectText(Texts::GetCatDiaryDescription(cat), c + " description");
        ExpectText(Texts::GetCatSpeechBubbleAskHelp(cat), c + " ask");
        ExpectText(Texts::GetCatSpeechBubbleThanks(cat), c + " thanks");
        ExpectText(Texts::GetTotemMessage_BoxNickname(cat), c + " nickname");
        ExpectText(Texts::GetBoxCompleteThankYouMessage(cat), c + " thank-you");
        // Each cat has as many tags as its diary row lists. The index starts at 0 and goes into
        // the key unchanged, so tag 2 of cat 14 asks for 1402.
        for (std::size_t t = 0; t < (*diary)[cat].Tags.size(); ++t)
            ExpectText(Texts::GetCatDiaryTag(cat, static_cast<int>(t)), c + " tag " + std::to_string(t));
        for (const auto& row : tables->Interior[cat]) {
            ExpectText(Texts::GetInteriorName(row.Key()), row.ToString() + " name");
            ExpectText(Texts::GetInteriorFlavorText(row.Key()), row.ToString() + " line");
        }
    }
    // Both ends are included, which gives six relationship levels from 0 to 5.
    for (int r = 0; r <= 5; ++r) ExpectText(Texts::GetRelationshipText(static_cast<Relationship>(r)), "relationship");
    for (const auto& row : tables->Achievement) {
        ExpectText(Texts::GetAchievementTitle(row.Key), "achievement title");
        ExpectText(Texts::GetAchievementConditionDesc(row.ConditionType), "condition");
    }
    // The loop above only asks for conditions without a sub-index. This one has its own key, 5 *
    // 10 + 1 = 51 instead of 50, so it needs a separate check.
    ExpectText(Texts::GetAchievementConditionDesc(AchievementConditionType::BoxInteriorCount, 1), "room complete");
    // The sub-key is part of the key, so rows of the same chore type still need a text each.
    for (const auto& row : tables->Chore)
        ExpectText(Texts::GetChoreGoal(row.ChoreType, row.SubKey), "chore " + std::to_string(row.SubKey));
    for (NonogramThemeKey theme : gallery->Data) ExpectText(Texts::GetNonogramThemeName(theme), "theme");
    // Tips 0 to 3 ask for the titles 101, 201, 301 and 401, and for the descriptions one above
    // each.
    for (int tip = 0; tip < 4; ++tip) {
        ExpectText(Texts::GetNonogramTipTitle(tip), "tip");
        ExpectText(Texts::GetNonogramTipDesc(tip), "tip");
    }
    // The checks so far accept any real text. These two fixed names catch a pack whose texts sit
    // under the wrong keys.
    EXPECT_EQ(Texts::GetCatName(CatType::Normal), "Momo");
    EXPECT_EQ(Texts::GetInteriorName(InteriorKey(CatType::Normal, InteriorIndex::First)), "Cushion");
}

TEST_F(BuiltInTexts, AMissingKeyAnswersTheSetAndKey) {
    // The getter does not check the range of the cat. Value 20 goes through the formula as 20 *
    // 100 + 1 = 2001, and only the lookup fails.
    EXPECT_EQ(Texts::GetCatQuote(static_cast<CatType>(20)), "CatQuote:2001");
    EXPECT_EQ(Texts::Get(Localization::TextKey(TextSetType::CatName, 99)), "CatName:99");
}

// Every data-keyed getter asks its own set for its own key. The arguments name things
// the pack has no text for, so the answer is the set's name and the key it asked for.
TEST_F(BuiltInTexts, EachGetterAsksItsOwnSetAndKey) {
    const auto cat = static_cast<CatType>(20);
    const auto index = static_cast<InteriorIndex>(3);
    // Each call is stored as a function and runs in the loop below, so a failure can be reported
    // with its getter's name. The lambdas refer to the local cat and index, which must outlive
    // that loop. Worked keys: interior (20 * 100 + 3) * 100 = 200300, tip (40 + 1) * 100 + 1 =
    // 4101, condition 20 * 10 + 7 = 207, chore 9 * 100 + 99 = 999. An interior's line has no set
    // of its own; it shares InteriorName and differs only in the last digit.
    const struct {
        const char* Getter;
        std::function<std::string()> Call;
        const char* Expected;
    } cases[] = {
        {"GetCatName", [&] { return Texts::GetCatName(cat); }, "CatName:20"},
        {"GetCatQuote", [&] { return Texts::GetCatQuote(cat); }, "CatQuote:2001"},
        {"GetCatDiaryTag", [&] { return Texts::GetCatDiaryTag(cat, 3); }, "CatDiaryTag:2003"},
        {"GetCatDiarySecret", [&] { return Texts::GetCatDiarySecret(cat); }, "CatDiarySecret:20"},
        {"GetCatDiaryDescription", [&] { return Texts::GetCatDiaryDescription(cat); }, "CatDiaryDescription:20"},
        {"GetCatSpeechBubbleAskHelp", [&] { return Texts::GetCatSpeechBubbleAskHelp(cat); }, "CatSpeechBubble:200000"},
        {"GetCatSpeechBubbleThanks", [&] { return Texts::GetCatSpeechBubbleThanks(cat); }, "CatSpeechBubble:200100"},
        {"GetRelationshipText", [] { return Texts::GetRelationshipText(static_cast<Relationship>(9)); }, "AlbumRelationship:9"},
        {"GetNonogramTipTitle", [] { return Texts::GetNonogramTipTitle(40); }, "NonogramTips:4101"},
        {"GetNonogramTipDesc", [] { return Texts::GetNonogramTipDesc(40); }, "NonogramTips:4102"},
        {"GetNonogramTipMessage", [] { return Texts::GetNonogramTipMessage(40); }, "NonogramTips:4103"},
        {"GetAchievementTitle", [] { return Texts::GetAchievementTitle(static_cast<AchievementKey>(250)); }, "AchievementTitle:250"},
        {"GetAchievementConditionDesc",
         [] { return Texts::GetAchievementConditionDesc(static_cast<AchievementConditionType>(20)); },
         "AchievementConditionDesc:200"},
        {"GetAchievementConditionDesc with a sub-index",
         [] { return Texts::GetAchievementConditionDesc(static_cast<AchievementConditionType>(20), 7); },
         "AchievementConditionDesc:207"},
        {"GetTotemMessage_BoxNickname", [&] { return Texts::GetTotemMessage_BoxNickname(cat); }, "TotemMessage:120"},
        {"GetBoxCompleteThankYouMessage", [&] { return Texts::GetBoxCompleteThankYouMessage(cat); }, "BoxCompleteThankYouMessage:20"},
        {"GetInteriorName", [&] { return Texts::GetInteriorName(cat, index); }, "InteriorName:200300"},
        {"GetInteriorName of a key", [&] { return Texts::GetInteriorName(InteriorKey(cat, index)); }, "InteriorName:200300"},
        {"GetInteriorFlavorText", [&] { return Texts::GetInteriorFlavorText(InteriorKey(cat, index)); }, "InteriorName:200301"},
        {"GetNonogramThemeName below 81", [] { return Texts::GetNonogramThemeName(NonogramThemeKey{0}); }, "NonogramThemeName_1:0"},
        {"GetNonogramThemeName above 80", [] { return Texts::GetNonogramThemeName(NonogramThemeKey{150}); }, "NonogramThemeName_2:150"},
        {"GetNonogramLevelName below 81", [] { return Texts::GetNonogramLevelName(NonogramThemeKey{0}, NonogramThemeLevel{7}); },
         "NonogramLevelName_1:7"},
        {"GetNonogramLevelName above 80",
         [] { return Texts::GetNonogramLevelName(NonogramThemeKey{150}, NonogramThemeLevel{5}); }, "NonogramLevelName_2:15005"},
        {"GetNonogramLevelName of a key",
         [] { return Texts::GetNonogramLevelName(Nonogram::NonogramThemeLevelKey{NonogramThemeKey{150}, NonogramThemeLevel{5}}); },
         "NonogramLevelName_2:15005"},
        {"GetChoreGoal", [] { return Texts::GetChoreGoal(static_cast<ChoreType>(9), 99); }, "ChoreGoal:999"},
    };
    // The answer holds both set and key, so a getter with the right key but a neighbour's set
    // fails as well.
    for (const auto& c : cases) EXPECT_EQ(c.Call(), c.Expected) << c.Getter;
}

// Every level of the catalogue has its name in the pack, in the set its theme selects.
TEST_F(BuiltInTexts, EveryLevelOfTheCatalogueHasAName) {
    using Nonogram::NonogramDifficulty;
    for (const NonogramDifficulty difficulty : {NonogramDifficulty::Normal, NonogramDifficulty::Hard}) {
        const int count = Nonogram::NonogramThemeCollection::LevelCount(difficulty);
        // Level indices run without gaps from 0 to the count, so the loop visits each level of the
        // difficulty.
        for (int i = 0; i < count; ++i) {
            const Nonogram::NonogramLevelKey level{difficulty, static_cast<Nonogram::NonogramLevelIndex>(i)};
            // Names are keyed by theme and level within the theme, not by difficulty and running
            // index, so the key has to be converted first.
            const auto key = Nonogram::NonogramLevelConverter::ToThemeLevelKey(level);
            const std::string name = Texts::GetNonogramLevelName(key);
            ExpectText(name, Nonogram::NonogramThemeCollection::ToStringFast(key.Theme) + " level " +
                                 std::to_string(static_cast<int>(key.Level)));
        }
    }
    // The first Nature level and a level of a theme above 80 read their own names.
    EXPECT_NE(Texts::GetNonogramLevelName(NonogramThemeKey{1}, NonogramThemeLevel{1}),
              Texts::GetNonogramLevelName(NonogramThemeKey{1}, NonogramThemeLevel{2}));
}

TEST_F(BuiltInTexts, FollowTheCurrentLanguage) {
    // The text is kept as a string before the switch, because the same call gives a different text
    // afterwards.
    const std::string english = Texts::Get(Localization::Common::Button_Confirm);
    // This is fatal on purpose: if the language did not change, the comparisons below would say
    // nothing about the texts.
    ASSERT_TRUE(Localization::LanguageManager::ChangeLanguage(Localization::GameLanguage::Korean));
    const std::string korean = Texts::Get(Localization::Common::Button_Confirm);
    EXPECT_NE(english, korean);
    // The data-keyed sets follow too: the cats' names are Korean.
    EXPECT_EQ(Texts::GetCatName(CatType::Rock), "지기");
}

}  // namespace
