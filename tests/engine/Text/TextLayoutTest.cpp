#include <gtest/gtest.h>

#include "engine/Text/RichText.h"
#include "engine/Text/TextLayout.h"
#include "engine/Text/Utf8.h"

using namespace Engine;

namespace {

constexpr const char* kLatin = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr const char* kCjk = "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc";

class TextLayoutTest : public ::testing::Test {
protected:
    // The fonts are loaded in each test's runtime (the registry of open files lives there).
    void SetUp() override {
        latin = Font::Load(kLatin);
        cjk = Font::Load(kCjk);
        ASSERT_TRUE(latin && cjk);
        latin->AddFallback(cjk);
    }
    TextSettings Settings(float size, Vector2 box) const {
        TextSettings s;
        s.font = latin;
        s.fontSize = size;
        s.extents = box;
        return s;
    }
    static inline std::shared_ptr<Font> latin, cjk;
};

TEST_F(TextLayoutTest, FontMetricsOfDejaVuAtTwentyPixels) {
    FontFace* f = latin->Face(20);
    ASSERT_NE(f, nullptr);
    // Known metrics of DejaVu Sans at 20 px: ascent 19, descent -4, line skip 24.
    EXPECT_EQ(f->Ascent(), 19);
    EXPECT_EQ(f->Descent(), -4);
    EXPECT_EQ(f->LineHeight(), 24);
    EXPECT_EQ(f->Glyph(U'H').Advance, 15);
    EXPECT_EQ(f->Glyph(U' ').Advance, 6);
    EXPECT_TRUE(f->HasGlyph(U'H'));
    EXPECT_FALSE(f->HasGlyph(U'한'));
    EXPECT_TRUE(latin->FaceFor(U'한', 20)->HasGlyph(U'한'));
}

TEST_F(TextLayoutTest, MarkupCharactersAreZeroWidthAndKeepTheirIndices) {
    auto l = LayoutText(std::string_view("A<b>B</b><color=#FF000080>C</color>"), Settings(20, {1000, 100}));
    ASSERT_EQ(l.characters.size(), 35u);
    ASSERT_EQ(l.lines.size(), 1u);
    const auto& c = l.characters;
    EXPECT_FALSE(c[0].isMarkup);
    for (int i = 1; i <= 3; ++i) {
        EXPECT_TRUE(c[i].isMarkup) << i;
        EXPECT_EQ(c[i].advance, 0) << i;
        EXPECT_EQ(c[i].cursorX, c[0].cursorX + c[0].advance) << i;
    }
    EXPECT_EQ(c[4].character, U'B');
    EXPECT_EQ(c[4].cursorX, c[0].advance);
    EXPECT_EQ(c[26].character, U'C');
    EXPECT_EQ(c[26].color, Color32(255, 0, 0, 128));
    EXPECT_EQ(c[4].color, Color32(255, 255, 255, 255));
    // Bold B is wider than the regular one.
    EXPECT_GT(c[4].advance, latin->Face(20)->Glyph(U'B').Advance);
    // The rectangle spans the line: from the line's bottom, one line high.
    EXPECT_EQ(c[26].rect, Rect(c[26].cursorX, -24, c[26].advance, 24));
    // Glyph quads only for A, B and C, in character order.
    ASSERT_EQ(l.quads.size(), 3u);
    EXPECT_EQ(l.quads[0].characterIndex, 0);
    EXPECT_EQ(l.quads[1].characterIndex, 4);
    EXPECT_EQ(l.quads[2].characterIndex, 26);
    EXPECT_EQ(l.quads[2].vertices[0].color, Color32(255, 0, 0, 128));
}

TEST_F(TextLayoutTest, WrapsAtSpacesAndGivesEachLinesFirstIndexTopAndHeight) {
    // "Hello " is 51 + 6 px, "world" 70 px at 20 px: a 100 px box breaks after the space.
    auto l = LayoutText(std::string_view("Hello world\nab"), Settings(20, {100, 200}));
    ASSERT_EQ(l.lines.size(), 3u);
    EXPECT_EQ(l.lines[0].firstCharacterIndex, 0);
    EXPECT_EQ(l.lines[1].firstCharacterIndex, 6);
    EXPECT_EQ(l.lines[2].firstCharacterIndex, 12);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(l.lines[i].top, -24.0f * i);
        EXPECT_EQ(l.lines[i].height, 24);
    }
    EXPECT_EQ(l.lines[0].width, 51);  // the trailing blank does not count
    EXPECT_EQ(l.characters[6].cursorX, 0);
    EXPECT_EQ(l.characters[6].lineNumber, 1);
    EXPECT_EQ(l.preferredHeight, 72);
}

TEST_F(TextLayoutTest, AWordWiderThanTheBoxBreaksBetweenCharacters) {
    auto l = LayoutText(std::string_view("WWWWWWWW"), Settings(20, {60, 200}));
    EXPECT_GT(l.lines.size(), 1u);
    EXPECT_FALSE(l.fits);
    for (const auto& line : l.lines) EXPECT_LE(line.width, 60);
}

TEST_F(TextLayoutTest, JapaneseBreaksAnywhereHangulAtSpaces) {
    auto ja = LayoutText(std::string_view("こんにちは世界です"), Settings(20, {60, 200}));
    EXPECT_GE(ja.lines.size(), 3u);
    EXPECT_TRUE(ja.fits);
    auto ko = LayoutText(std::string_view("안녕 하세요"), Settings(20, {70, 200}));
    ASSERT_EQ(ko.lines.size(), 2u);
    EXPECT_EQ(ko.lines[1].firstCharacterIndex, 3);
    // Hangul comes from the fallback font and has glyph quads.
    EXPECT_EQ(ko.quads.size(), 5u);
}

TEST_F(TextLayoutTest, ClosingPunctuationNeverStartsALine) {
    // Each kana is 20 px at 20 px: a 60 px box holds three, and the full stop after the
    // third would start the second line; it stays with the character before it instead.
    auto l = LayoutText(std::string_view("ねこの。タワー"), Settings(20, {60, 200}));
    ASSERT_GE(l.lines.size(), 2u);
    for (const auto& line : l.lines) EXPECT_NE(l.characters[line.firstCharacterIndex].character, U'。');
    EXPECT_EQ(l.lines[1].firstCharacterIndex, 2);
}

TEST_F(TextLayoutTest, LinesBreakWhereTheScriptAllows) {
    // Each case's box is as wide as the text up to (not including) the character at
    // `overflow`, so that the line must break at or before it; the line then starts at
    // the character `expected` (the break goes back past what must stay together).
    struct Case {
        const char* Name;
        const char* Text;
        size_t Overflow;  // index of the first character that does not fit
        int Expected;     // first index of the second line
    } cases[] = {
        // French sets a space before ? ! : ; and inside guillemets; the mark stays with its word.
        {"question mark after a space", "Un coussin ?", 11, 3},
        {"colon after a space", "Tiens ceci : un coussin", 11, 6},
        {"closing guillemet", "Il dit « oui »", 13, 7},
        {"opening guillemet", "Il dit « oui", 9, 7},
        // Japanese small kana and the long-vowel mark belong to the kana before them.
        {"small tsu", "ネコのクッション", 4, 3},
        {"small yo", "ネコのクッション", 6, 5},
        // An opening bracket goes to the next line with what it opens.
        {"opening bracket", "ねこの「タワー」", 4, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const auto whole = LayoutText(std::string_view(c.Text), Settings(20, {1000, 200}));
        ASSERT_EQ(whole.lines.size(), 1u);
        ASSERT_LT(c.Overflow, whole.characters.size());
        const float width = whole.characters[c.Overflow].cursorX + whole.characters[c.Overflow].advance - 1;
        const auto l = LayoutText(std::string_view(c.Text), Settings(20, {width, 200}));
        ASSERT_GE(l.lines.size(), 2u);
        EXPECT_EQ(l.lines[1].firstCharacterIndex, c.Expected);
        EXPECT_TRUE(l.fits);
    }
}

TEST_F(TextLayoutTest, AlignmentAndLineSpacing) {
    auto s = Settings(20, {200, 100});
    s.alignment = TextAnchor::MiddleRight;
    s.lineSpacing = 1.5f;
    auto l = LayoutText(std::string_view("Hi\nHi"), s);
    ASSERT_EQ(l.lines.size(), 2u);
    EXPECT_EQ(l.lines[0].height, 36);
    float w = l.lines[0].width;
    EXPECT_EQ(l.characters[0].cursorX, 200 - w);
    // Two lines of 36 centred in 100: the first top is 14 below the box's top.
    EXPECT_FLOAT_EQ(l.lines[0].top, -14);
    EXPECT_FLOAT_EQ(l.lines[1].top, -50);
}

TEST_F(TextLayoutTest, SizeTagsChangeTheLineHeight) {
    auto l = LayoutText(std::string_view("a<size=40>b</size>\nc"), Settings(20, {500, 500}));
    ASSERT_EQ(l.lines.size(), 2u);
    EXPECT_GT(l.lines[0].height, l.lines[1].height);
    EXPECT_EQ(l.characters[10].size, 40);
    auto pct = LayoutText(std::string_view("<size=200%>b"), Settings(20, {500, 500}));
    EXPECT_EQ(pct.characters[11].size, 40);
}

TEST_F(TextLayoutTest, AutoSizePicksTheLargestSizeThatFits) {
    auto s = Settings(20, {300, 60});
    s.autoSize = true;
    s.minSize = 10;
    s.maxSize = 80;
    auto l = LayoutText(std::string_view("Auto sized text"), s);
    EXPECT_TRUE(l.fits);
    EXPECT_LE(l.preferredHeight, 60);
    s.fontSize = l.fontSize + 1;
    s.autoSize = false;
    auto bigger = LayoutText(std::string_view("Auto sized text"), s);
    EXPECT_FALSE(bigger.fits) << l.fontSize;
}

TEST_F(TextLayoutTest, GlyphQuadsSitOnTheBaseline) {
    auto l = LayoutText(std::string_view("Hg"), Settings(20, {500, 100}));
    ASSERT_EQ(l.quads.size(), 2u);
    const auto& h = l.quads[0].vertices;
    const auto& g = l.quads[1].vertices;
    float baseline = l.lines[0].baseline;
    EXPECT_EQ(baseline, -19);
    EXPECT_NEAR(h[0].position.y, baseline, 1.0f);            // H stands on the baseline
    EXPECT_NEAR(h[1].position.y, baseline + 15, 1.5f);       // cap height about 14.6 px
    EXPECT_LT(g[0].position.y, baseline - 3);                // g descends below it
    EXPECT_GE(g[0].position.x, l.characters[1].cursorX - 1);
    EXPECT_NE(l.quads[0].texture, nullptr);
}

TEST(RichTextTest, UnknownOrBrokenTagsStayText) {
    struct Case { const char* In; const char* Out; };
    const Case cases[] = {
        {"<b>bold</b>", "bold"},
        {"<color=red>x</color>", "x"},
        {"<color=#12345>x", "<color=#12345>x"},
        {"<u>x</u>", "<u>x</u>"},
        {"a < b", "a < b"},
        {"<size=12>s</size><i>i</i>", "si"},
        {"<B>case</B>", "case"},
    };
    for (const auto& c : cases) EXPECT_EQ(RichText::StripTags(c.In), c.Out) << c.In;
}

TEST(RichTextTest, DisabledRichTextShowsTagsAsText) {
    auto chars = RichText::Parse(U"<b>x", {}, false);
    ASSERT_EQ(chars.size(), 4u);
    for (const auto& c : chars) EXPECT_FALSE(c.IsMarkup);
}

TEST(Utf8Test, RoundTripAndInvalidBytes) {
    std::string s = "aé한日🙂";
    EXPECT_EQ(Utf8::Decode(s).size(), 5u);
    EXPECT_EQ(Utf8::Encode(Utf8::Decode(s)), s);
    EXPECT_EQ(Utf8::Decode("\xff" "a"), std::u32string(U"\uFFFDa"));
}

}  // namespace

// A font file is opened once, whatever the number of sizes, styles and Font objects; a
// fallback named by its path is opened only when a character first needs it.
TEST(FontFilesTest, EachFileOpensOnceAndFallbacksWhenFirstNeeded) {
    auto a = Font::Load(kLatin);
    ASSERT_TRUE(a);
    const int opened = Font::OpenedFileCount();
    auto b = Font::Load(kLatin);
    for (int size : {12, 20, 31, 64})
        for (FontStyle st : {FontStyle::Normal, FontStyle::Bold, FontStyle::Italic}) {
            ASSERT_NE(a->Face(size, st), nullptr);
            ASSERT_NE(b->Face(size, st), nullptr);
        }
    EXPECT_EQ(Font::OpenedFileCount(), opened);
    EXPECT_EQ(a->Face(20), b->Face(20)) << "the same file's faces are shared";
    // Sizes asked in turn keep their own metrics.
    EXPECT_EQ(a->Face(20)->Ascent(), 19);
    EXPECT_GT(a->Face(64)->Ascent(), 50);
    EXPECT_EQ(a->Face(20)->Glyph(U'H').Advance, 15);

    a->AddFallback(std::string(kCjk));
    EXPECT_TRUE(a->Fallbacks().empty());
    TextSettings s;
    s.font = a;
    s.fontSize = 20;
    s.extents = {500, 100};
    LayoutText(std::string_view("Latin only"), s);
    EXPECT_TRUE(a->Fallbacks().empty()) << "no character needed the fallback";
    auto l = LayoutText(std::string_view("고양이"), s);
    ASSERT_EQ(a->Fallbacks().size(), 1u);
    EXPECT_EQ(l.quads.size(), 3u);
    EXPECT_TRUE(a->FaceFor(U'한', 20)->HasGlyph(U'한'));
}
