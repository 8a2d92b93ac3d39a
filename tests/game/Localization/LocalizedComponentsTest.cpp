// The scene components: a localised text field and the font-style applier.
#include <gtest/gtest.h>

#include "LocalizationScene/FontStyleApplier.h"
#include "LocalizationScene/FontStyleText.h"
#include "LocalizationScene/TextLocalizeBehaviour.h"
#include "LocalizationTestSupport.h"
#include "engine/Core/Log.h"
#include "engine/Scene/GameObject.h"
#include "engine/Scene/SceneManager.h"
#include "engine/Text/Font.h"
#include "engine/UI/Text.h"
#include "engine/Core/Runtime.h"

#include <memory>
#include <vector>

using namespace Localization;

namespace {

class LocalizedComponentsTest : public LocalizationTests::LocalizationTest {
protected:
    Engine::Text* Label(const char* name, float size) {
        auto* text = Engine::GameObject::CreateUI(name)->AddComponent<Engine::Text>();
        text->SetFontSize(size);
        text->SetResizeTextMinSize(10);
        text->SetResizeTextMaxSize(40);
        return text;
    }
};

}  // namespace

TEST_F(LocalizedComponentsTest, TextLocalizeBehaviourFillsItsTextWhenItAwakes) {
    Engine::Text* quit = Label("Quit", 20);
    quit->gameObject()->AddComponent<TextLocalizeBehaviour>(Engine::Ref<Engine::Text>(quit), TextKey(Common::Ask_Quit));
    EXPECT_EQ(quit->text(), "Built-in quit");

    // On an inactive object it waits until the object becomes active.
    Engine::Text* missing = Label("Missing", 20);
    missing->gameObject()->SetActive(false);
    auto* localize = missing->gameObject()->AddComponent<TextLocalizeBehaviour>();
    localize->Text = missing;
    localize->TextSetType = static_cast<std::int32_t>(static_cast<std::uint32_t>(TextSetType::Common));
    localize->TextSubKey = 123;
    EXPECT_EQ(missing->text(), "");
    missing->gameObject()->SetActive(true);
    EXPECT_EQ(missing->text(), "Common:123");
    EXPECT_EQ(localize->TextKey(), TextKey(TextSetType::Common, 123));
}

TEST_F(LocalizedComponentsTest, FontStyleApplierStylesItsTextsWithTheCurrentSet) {
    Engine::Paths::SetGeneratedAssetsFolder(LocalizationTests::GeneratedAssets());
    FontStyleProvider::SetLanguage(GameLanguage::Korean);
    ASSERT_NE(FontStyleProvider::Get(), nullptr);

    Engine::Text* title = Label("Title", 20);
    Engine::Text* body = Label("Body", 15);
    title->gameObject()->AddComponent<FontStyleApplier>(std::vector<Engine::Ref<Engine::Text>>{title, nullptr},
                                                        std::vector<Engine::Ref<Engine::Text>>{body});
    ASSERT_NE(title->font(), nullptr);
    EXPECT_NE(title->font()->Path().find("NotoSansCJK-Bold.ttc"), std::string::npos);
    EXPECT_NE(body->font()->Path().find("NotoSansCJK-Regular.ttc"), std::string::npos);
    EXPECT_EQ(title->fontSize(), 19);  // 20 x 0.95
    EXPECT_EQ(body->fontSize(), 14);   // 14.25
    EXPECT_EQ(body->resizeTextMaxSize(), 38);
    EXPECT_FLOAT_EQ(body->lineSpacing(), 1.1f);

    // Latin styles carry a CJK fallback for the native names of other languages.
    FontStyleProvider::SetLanguage(GameLanguage::German);
    Engine::Text* german = Label("German", 20);
    german->gameObject()->AddComponent<FontStyleApplier>(std::vector<Engine::Ref<Engine::Text>>{},
                                                         std::vector<Engine::Ref<Engine::Text>>{german});
    ASSERT_NE(german->font(), nullptr);
    EXPECT_NE(german->font()->Path().find("DejaVuSans.ttf"), std::string::npos);
    EXPECT_EQ(german->font()->Fallbacks().size(), 1u);
    EXPECT_EQ(german->fontSize(), 20);

    // Without a selected set, awaking is a programming error, reported in the log.
    FontStyleProvider::ClearCache();
    Engine::LogCapture log;
    Engine::GameObject::CreateUI("Orphan")->AddComponent<FontStyleApplier>();
    EXPECT_TRUE(log.Contains("no font style set is selected"));
}

// The rounding of the size factor on the path the game styles its texts: the applier
// on engine text components (halves to even).
TEST_F(LocalizedComponentsTest, TheApplierRoundsScaledSizesHalfToEven) {
    Engine::Paths::SetGeneratedAssetsFolder(LocalizationTests::GeneratedAssets());
    FontStyleProvider::SetLanguage(GameLanguage::English);  // the set the applier takes when it awakes
    FontStyleSet set;
    set.Header = FontStyle{{"Fonts/DejaVuSans-Bold.ttf", 0}, 1.5f, 1, {}};
    set.MainText = FontStyle{{"Fonts/DejaVuSans.ttf", 0}, 1.5f, 1, {}};
    const struct {
        float Size, Min, Max;
        float ExpectedSize, ExpectedMin, ExpectedMax;
    } cases[] = {
        {15, 7, 17, 22, 10, 26},  // 22.5 -> 22, 10.5 -> 10, 25.5 -> 26
        {17, 9, 15, 26, 14, 22},  // 25.5 -> 26, 13.5 -> 14, 22.5 -> 22
        {20, 10, 40, 30, 15, 60},
    };
    for (const auto& c : cases) {
        Engine::Text* header = Label("Header", c.Size);
        Engine::Text* body = Label("Body", c.Size);
        for (Engine::Text* t : {header, body}) {
            t->SetResizeTextMinSize(c.Min);
            t->SetResizeTextMaxSize(c.Max);
        }
        auto* applier = header->gameObject()->AddComponent<FontStyleApplier>(std::vector<Engine::Ref<Engine::Text>>{},
                                                                             std::vector<Engine::Ref<Engine::Text>>{});
        applier->Headers = {header};
        applier->MainTexts = {body};
        applier->ForceApply(set);
        for (Engine::Text* t : {header, body}) {
            EXPECT_EQ(t->fontSize(), c.ExpectedSize) << c.Size;
            EXPECT_EQ(t->resizeTextMinSize(), c.ExpectedMin) << c.Min;
            EXPECT_EQ(t->resizeTextMaxSize(), c.ExpectedMax) << c.Max;
        }
    }
    EXPECT_EQ(FontStyle::ScaleSize(1.5f, 15), 22);
    EXPECT_EQ(FontStyle::ScaleSize(1.5f, 17), 26);
}

// Texts that name no font take the current language's main-text font once the game
// chooses so: the Chinese, Japanese and Korean faces of the CJK collection each for its
// language (each reads its own forms of the shared characters), DejaVu Sans for the
// Latin and Cyrillic languages, and the engine's built-in font before any language.
TEST_F(LocalizedComponentsTest, TextsWithoutAFontReadInTheLanguagesOwnFont) {
    Engine::Paths::SetGeneratedAssetsFolder(LocalizationTests::GeneratedAssets());
    FontStyleProvider::ClearCache();
    UseLanguageFontAsDefault();
    const auto builtIn = Engine::Text::DefaultFont();
    ASSERT_NE(builtIn, nullptr);
    EXPECT_EQ(builtIn->Path(), "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");

    const struct {
        GameLanguage Language;
        const char* File;
        char32_t OwnScript;  // a character the font has itself, not from a fallback
    } cases[] = {
        {GameLanguage::English, "DejaVuSans.ttf", U'e'},
        {GameLanguage::Russian, "DejaVuSans.ttf", U'ж'},
        {GameLanguage::ChineseSimplified, "NotoSansCJK-Regular.ttc", U'直'},
        {GameLanguage::ChineseTraditional, "NotoSansCJK-Regular.ttc", U'直'},
        {GameLanguage::Japanese, "NotoSansCJK-Regular.ttc", U'直'},
        {GameLanguage::Korean, "NotoSansCJK-Regular.ttc", U'한'},
    };
    std::vector<std::shared_ptr<Engine::Font>> cjk;
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.Language));
        FontStyleProvider::SetLanguage(c.Language);
        const auto font = Engine::Text::DefaultFont();
        ASSERT_NE(font, nullptr);
        EXPECT_NE(font->Path().find(c.File), std::string::npos) << font->Path();
        EXPECT_EQ(font->FaceFor(c.OwnScript, 20), font->Face(20));
        EXPECT_EQ(Engine::Text::DefaultFont(), font) << "opened once";
        if (font->Path().find("CJK") != std::string::npos) cjk.push_back(font);
        // A text without a font lays out in it.
        Engine::Text* text = Label("Text", 20);
        text->SetText("直");
        ASSERT_FALSE(text->GetTextInfo().characters.empty());
    }
    // Each CJK language has its own face of the collection.
    ASSERT_EQ(cjk.size(), 4u);
    for (std::size_t i = 0; i < cjk.size(); ++i)
        for (std::size_t j = i + 1; j < cjk.size(); ++j) EXPECT_NE(cjk[i], cjk[j]);
    // Back to no language: the built-in font again.
    FontStyleProvider::ClearCache();
    EXPECT_EQ(Engine::Text::DefaultFont(), builtIn);
}
