/*
 * Checks how a font style changes a text's font, sizes and line spacing, and how the style set of
 * a language is loaded and kept. The first test applies styles to plain text states. The provider
 * test swaps in a loader that records each address it is asked for, so loads can be counted. The
 * last test reads the generated resources, so the assets folder has to be set before its first
 * load.
 */
#include <gtest/gtest.h>

#include "Localization/FontStyle.h"
#include "Localization/ResourceProvider.h"
#include "LocalizationTestSupport.h"
#include "engine/Core/Log.h"

using namespace Localization;
namespace fs = std::filesystem;

namespace {
class FontStyleTest : public LocalizationTests::LocalizationTest {};
}

TEST(FontStyle, ApplyScalesAndRoundsHalfToEven) {
    const struct {
        float SizeFactor;
        float SpacingFactor;
        int Size, Min, Max;
        float Spacing;
        int ExpectedSize, ExpectedMin, ExpectedMax;
        float ExpectedSpacing;
    } cases[] = {
        {1.5f, 1, 15, 17, 7, 1.0f, 22, 26, 10, 1.0f},  // 22.5 -> 22, 25.5 -> 26, 10.5 -> 10
        {1, 1, 15, 10, 40, 1.2f, 15, 10, 40, 1.2f},    // both factors 1: only the font changes
        {0.9f, 1.25f, 30, 10, 41, 2.0f, 27, 9, 37, 2.5f},
    };
    // Each size is scaled by itself and min is not held below max: the first row starts with 17
    // and 7 and ends with 26 and 10. Third row: 30 * 0.9 = 27, 10 * 0.9 = 9, 41 * 0.9 = 36.9,
    // rounded to 37, and spacing 2.0 * 1.25 = 2.5.
    for (const auto& c : cases) {
        FontStyle style{{"Fonts/X.ttf", 2}, c.SizeFactor, c.SpacingFactor, {}};
        TextStyleState text{{"old.ttf", 0}, c.Size, c.Min, c.Max, c.Spacing};
        style.Apply(text);
        EXPECT_EQ(text.Font, (FontAsset{"Fonts/X.ttf", 2}));
        EXPECT_EQ(text.FontSize, c.ExpectedSize);
        EXPECT_EQ(text.AutoSizeMin, c.ExpectedMin);
        EXPECT_EQ(text.AutoSizeMax, c.ExpectedMax);
        EXPECT_FLOAT_EQ(text.LineSpacing, c.ExpectedSpacing);
    }
    // Absent components are skipped; styling twice multiplies twice.
    struct Label {
        TextStyleState State;
        TextStyleState& StyleState() { return State; }
    } a{{{}, 10}}, b{{{}, 10}};
    // The null sits between the two labels, so b is styled only if the loop goes on after it.
    Label* labels[] = {&a, nullptr, &b};
    FontStyle doubler{{"F", 0}, 2, 1, {}};
    doubler.Apply(std::span<Label* const>(labels));
    doubler.Apply(&a);
    // 10 doubles to 20 through the span and to 40 through the single call; b had only the first.
    EXPECT_EQ(a.State.FontSize, 40);
    EXPECT_EQ(b.State.FontSize, 20);
}

TEST_F(FontStyleTest, ProviderLoadsEachLanguageOnce) {
    std::vector<std::string> loaded;
    bool failNext = false;
    // The address is recorded before the failure check, so failed loads count too. The loader
    // refers to this test's locals and must not run after the test ends.
    FontStyleSet::SetLoaderForTests([&](const std::string& address) -> std::shared_ptr<const FontStyleSet> {
        loaded.push_back(address);
        if (failNext) return nullptr;
        return std::make_shared<FontStyleSet>();
    });
    EXPECT_EQ(FontStyleProvider::Get(), nullptr);
    FontStyleProvider::SetLanguage(GameLanguage::Korean);
    FontStyleProvider::SetLanguage(GameLanguage::Korean);
    EXPECT_EQ(loaded, (std::vector<std::string>{"FontStyleSet_Korean"}));
    const auto korean = FontStyleProvider::Get();
    FontStyleProvider::SetLanguage(GameLanguage::English);
    FontStyleProvider::SetLanguage(GameLanguage::Korean);  // cached per language
    EXPECT_EQ(FontStyleProvider::Get(), korean);
    EXPECT_EQ(loaded.size(), 2u);

    // A set that does not load is not cached: the next call tries again.
    failNext = true;
    FontStyleProvider::SetLanguage(GameLanguage::Turkish);
    // A failed load leaves no current set; the Korean one does not stay in use.
    EXPECT_EQ(FontStyleProvider::Get(), nullptr);
    failNext = false;
    FontStyleProvider::SetLanguage(GameLanguage::Turkish);
    EXPECT_NE(FontStyleProvider::Get(), nullptr);
    // Korean, English and two tries for Turkish.
    EXPECT_EQ(loaded.size(), 4u);
}

// The style sets and fonts copied into the generated resources.
TEST_F(FontStyleTest, EveryLanguageHasAStyleSetWhoseFontsExist) {
    Engine::Paths::SetGeneratedAssetsFolder(LocalizationTests::GeneratedAssets());
    for (GameLanguage language : GameLanguageUtils::All) {
        const auto set = FontStyleSet::Load(language);
        // Stops the test here, because the set is dereferenced next.
        ASSERT_NE(set, nullptr) << GameLanguageUtils::ToStringFast(language);
        for (const FontStyle* style : {&set->Header, &set->MainText}) {
            EXPECT_TRUE(fs::is_regular_file(LocalizationTests::GeneratedAssets() / "Resources" / style->Font.Path))
                << style->Font.Path;
            EXPECT_GT(style->FontSizeMultiplier, 0.5f);
        }
    }
    // A .ttc file holds several faces, so the number beside the path is compared as well as the
    // path.
    EXPECT_EQ(FontStyleSet::Load(GameLanguage::Korean)->MainText.Font, (FontAsset{"Fonts/NotoSansCJK-Regular.ttc", 1}));
    EXPECT_EQ(FontStyleSet::Load(GameLanguage::Russian)->Header.Font.Path, "Fonts/DejaVuSans-Bold.ttf");

    Engine::LogCapture log;
    // Valid JSON with missing fields gives null and a log line carrying the name passed in, not an
    // exception.
    EXPECT_EQ(FontStyleSet::FromJson("{\"Header\": {}}", "Broken"), nullptr);
    EXPECT_TRUE(log.Contains("malformed font style set Broken"));
}
