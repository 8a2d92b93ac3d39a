// The language popup: the order of its languages, choosing the current language does
// nothing, and choosing another re-lays every visible text of the open popups at once
// (the settings popup and the language popup as drawn in Korean, Japanese and Russian).
#include <filesystem>

#include "FrameworkScene/FA.h"
#include "GameData/Texts.h"
#include "GameFeature.Settings/LanguagePopup.h"
#include "GameFeature.Settings/LocalizedTexts.h"
#include "GameFeature.Settings/SettingsPopup.h"
#include "Localization/LangPackCache.h"
#include "Localization/LanguageManager.h"
#include "SettingsFixture.h"
#include "engine/Render/RenderPipeline.h"
#include "engine/Render/Renderer.h"
#include "engine/UI/Selectable.h"
#include "engine/UI/Text.h"

using namespace SettingsTest;
using GameFeature::Settings::LanguagePopup;
using GameFeature::Settings::SettingsPopup;
using Localization::GameLanguage;
using Keys = Localization::SettingsPopup;

namespace {

// Adds an in-memory analytics sink to the settings fixture, so a test can tell a real language
// change from a click that changed nothing by counting the logged events.
class LanguageSwitchTest : public SettingsFixture {
protected:
    void SetUp() override {
        SettingsFixture::SetUp();
        // A new sink for each test, so counts start at zero.
        Sink = std::make_shared<Framework::InMemoryAnalyticsSink>();
        Framework::FA::SetSink(Sink);
    }
    void TearDown() override {
        // The sink is set through a static call and would still be installed when the next test
        // runs, so it is taken out before the base fixture comes down.
        Framework::FA::SetSink(nullptr);
        SettingsFixture::TearDown();
    }
    int Count(const std::string& event) const {
        return static_cast<int>(std::count_if(Sink->Events.begin(), Sink->Events.end(),
                                              [&](const auto& e) { return e.Name == event; }));
    }
    // Every label of the popup, read from the screen.
    static std::vector<std::string> Labels(Engine::GameObject& popup) {
        // The order of the result matters: the switch test compares two of these lists position by
        // position, which works as long as the popup keeps the same text components between the
        // calls.
        std::vector<std::string> texts;
        for (auto* text : popup.GetComponentsInChildren<Engine::Text>(true)) texts.push_back(text->text());
        return texts;
    }
    std::shared_ptr<Framework::InMemoryAnalyticsSink> Sink;
};

TEST_F(LanguageSwitchTest, TheSystemsLanguageComesFirstThenTheGamesOrder) {
    // Set before the list is asked for, because the list depends on the system's language at that
    // moment.
    Engine::SystemLocale::SetLanguageOverride(Engine::SystemLanguage::Russian);
    const auto listed = LanguagePopup::ListedLanguages();
    ASSERT_EQ(listed.size(), 13u);
    EXPECT_EQ(listed.front(), GameLanguage::Russian);
    // Dropping the first entry must leave the game's order without Russian: 1 + 12 = 13. This also
    // catches Russian being listed a second time at its usual place.
    std::vector<GameLanguage> rest(listed.begin() + 1, listed.end());
    std::vector<GameLanguage> expected;
    for (GameLanguage l : Localization::GameLanguageUtils::Ordered) {
        if (l != GameLanguage::Russian) expected.push_back(l);
    }
    EXPECT_EQ(rest, expected);
    // The override is static too. The next test expects English in the first cell, so it is put
    // back here.
    Engine::SystemLocale::SetLanguageOverride(Engine::SystemLanguage::English);
}

TEST_F(LanguageSwitchTest, ChoosingTheCurrentLanguageDoesNothing) {
    auto* languages = Open<LanguagePopup>("LanguagePopup");
    ASSERT_NE(languages, nullptr);
    ASSERT_EQ(languages->Cells().size(), 13u);
    // The first cell is the system's language, which here is also the current one, so the click
    // below picks what is already chosen.
    EXPECT_EQ(languages->Cells()[0]->gameObject()->GetName(), "English");
    languages->Cells()[0]->onClick.Invoke();
    EXPECT_EQ(Localization::LangPackCache::Language(), GameLanguage::English);
    // The language alone could not show whether a change to the same value was carried out; the
    // missing event does.
    EXPECT_EQ(Count("Settings_LanguageChanged"), 0);
}

TEST_F(LanguageSwitchTest, ASwitchRelaysEveryVisibleTextAtOnce) {
    auto renderer = Engine::Renderer::CreateOffscreen(1080, 1920);
    ASSERT_TRUE(renderer);
    // Lays out the canvases before each rendered frame, so texts whose length changed with the
    // language are drawn at their new layout.
    Engine::RenderPipeline::SetPreRender(&Engine::Canvas::UpdateAllRootLayouts);
    SettingsPopup* settings = Open<SettingsPopup>("SettingsPopup");
    ASSERT_NE(settings, nullptr);
    Engine::GameObject& settingsRoot = *settings->gameObject();
    // Taken before the first switch, as the base for the comparison after each one.
    const std::vector<std::string> english = Labels(settingsRoot);
    EXPECT_EQ(settings->_languageText->text(), "English");

    // The language button opens the language popup over the settings.
    Engine::PointerEventData click;
    // Goes through the button's own click handler instead of Open, so the way from the settings
    // popup to the language popup is tested as well.
    settingsRoot.transform()->Find("Panel/LanguageRow/LanguageButton")->gameObject()
        ->GetComponent<Framework::PopupOpenButton>()->OnPointerClick(click);
    Frame(3);
    Engine::GameObject* languageRoot = Stack().FindOpenedByName("LanguagePopup");
    ASSERT_NE(languageRoot, nullptr);
    auto* languages = languageRoot->GetComponent<LanguagePopup>();

    // The cases run one after another on the same two open popups. The second switch therefore
    // starts from Korean and the third from Japanese, not from English.
    const struct {
        GameLanguage Language;
        const char* Shot;
    } cases[] = {
        {GameLanguage::Korean, "screenshot_settings_korean.png"},
        {GameLanguage::Japanese, "screenshot_settings_japanese.png"},
        {GameLanguage::Russian, "screenshot_settings_russian.png"},
    };
    int changes = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(Localization::GameLanguageUtils::ToStringFast(c.Language));
        // Languages() and Cells() run in parallel: the position of a language in the first is the
        // position of its cell in the second.
        const auto it = std::find(languages->Languages().begin(), languages->Languages().end(), c.Language);
        ASSERT_NE(it, languages->Languages().end());
        languages->Cells()[static_cast<size_t>(it - languages->Languages().begin())]->onClick.Invoke();
        // One event for each switch, so the count reads 1, 2 and 3 over the three cases.
        EXPECT_EQ(Count("Settings_LanguageChanged"), ++changes);
        Frame(1);  // the next frame shows the new language everywhere

        EXPECT_EQ(settings->_languageText->text(), Localization::GameLanguageUtils::GetName(c.Language));
        // The expected text is looked up after the switch, so it comes from the table in the new
        // language.
        EXPECT_EQ(settings->_bgmButton->_stateText->text(), GameData::Texts::Get(Keys::Sound_OnState));
        const std::vector<std::string> now = Labels(settingsRoot);
        // An assertion, because the loop below uses one index for both lists.
        ASSERT_EQ(now.size(), english.size());
        for (size_t i = 0; i < now.size(); ++i) {
            // Only the numbers stay as they were: the "+3", the version and the id.
            const bool fixed = english[i] == "+3" || english[i].rfind("Version: ", 0) == 0 || english[i].rfind("ID: ", 0) == 0;
            // A text that kept its English wording fails here, and the message names it, so a
            // label that was left out of the switch is easy to find.
            if (!fixed) {
                EXPECT_NE(now[i], english[i]) << "still English: " << english[i];
            }
        }
        // Both popups must have applied the language, the one in front and the one lying under it.
        for (auto* texts : {settingsRoot.GetComponent<GameFeature::Settings::LocalizedTexts>(),
                            languageRoot->GetComponent<GameFeature::Settings::LocalizedTexts>()}) {
            EXPECT_EQ(texts->AppliedLanguage(), c.Language);
        }
        // The settings popup alone, and with the language popup over it.
        languageRoot->SetActive(false);
        Frame(1);
        Engine::RenderPipeline::RenderFrame(*renderer);
        // The test checks that the picture can be written, not what it shows; the files in the
        // build folder are there to be looked at.
        ASSERT_TRUE(renderer->ReadPixels()->SavePng((std::filesystem::path(ZEL_BINARY_DIR) / c.Shot).string()));
        // Shown again for the second picture, and because the next case clicks a cell of this
        // popup.
        languageRoot->SetActive(true);
        Frame(1);
        Engine::RenderPipeline::RenderFrame(*renderer);
        const std::string withLanguages = std::string("with_languages_") + c.Shot;
        ASSERT_TRUE(renderer->ReadPixels()->SavePng((std::filesystem::path(ZEL_BINARY_DIR) / withLanguages).string()));
    }
    // The language is static state shared with the other tests, which expect to start in English.
    Localization::LanguageManager::ChangeLanguage(GameLanguage::English);
}

}  // namespace
