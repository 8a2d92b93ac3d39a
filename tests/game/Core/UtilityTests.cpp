/*
 * Fixes the accepted inputs, results and exception types of the small number, parsing and text
 * helpers. Many tests walk a table of inputs and expected outputs and stream the input into the
 * failure message, so a failing row can be identified. Malformed number text raises
 * FormatException, while a missing part or a value outside a lookup range raises
 * IndexOutOfRangeException.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "Core/Exceptions.h"
#include "Core/MathHelper.h"
#include "Core/ParseHelper.h"
#include "Core/SingleDigit.h"
#include "Core/SmallNumberUtils.h"
#include "Core/TextUtils.h"

using namespace Core;

TEST(MathHelper, ParseFloatInvariant) {
    const struct { const char* text; float value; } good[] = {
        {"1.5", 1.5f}, {"-0.25", -0.25f}, {" 3 ", 3.0f}, {"+2", 2.0f}, {".5", 0.5f}, {"1e3", 1000.0f}, {"5.", 5.0f},
    };
    for (auto c : good) EXPECT_FLOAT_EQ(MathHelper::ParseFloatInvariant(c.text), c.value) << c.text;
    // Overflow gives an infinity instead of an exception. 1e400 exceeds even a double while -1e39
    // exceeds only a float, so both ways of overflowing are covered; isinf accepts either sign.
    EXPECT_TRUE(std::isinf(MathHelper::ParseFloatInvariant("1e400")));
    EXPECT_TRUE(std::isinf(MathHelper::ParseFloatInvariant("-1e39")));
    EXPECT_EQ(MathHelper::ParseFloatInvariant("1e-400"), 0.0f);
    // The comma is not a decimal separator in any locale here, text after the number is refused,
    // and a lone sign or dot has no digits.
    for (const char* bad : {"", "1,5", "abc", "1.5x", "--1", "+", "."}) {
        EXPECT_THROW(MathHelper::ParseFloatInvariant(bad), FormatException) << bad;
    }
}

TEST(MathHelper, SplitDirectionsAndBits) {
    // The integer part rounds down, not toward zero, which keeps the fraction from going negative:
    // -1.25 splits into -2 and 0.75, which still add up to the input.
    const struct { float v; int i; float f; } cases[] = {{3.0f, 3, 0.0f}, {-1.25f, -2, 0.75f}, {2.5f, 2, 0.5f}};
    for (auto c : cases) {
        // Starting both outputs at 99 shows that they are written even when the result is 0.
        int i = 99;
        float f = 99;
        MathHelper::SplitFloatToIntAndFract(c.v, i, f);
        EXPECT_EQ(i, c.i) << c.v;
        EXPECT_FLOAT_EQ(f, c.f) << c.v;
    }
    // Angles run counter-clockwise from the positive x axis. The comparison is approximate because
    // the sine and cosine of a rounded pi are not exactly 0.
    auto up = MathHelper::DegTo2(90);
    EXPECT_NEAR(up.x, 0, 1e-6f);
    EXPECT_NEAR(up.y, 1, 1e-6f);
    auto left = MathHelper::DegTo2(180);
    EXPECT_NEAR(left.x, -1, 1e-6f);
    EXPECT_NEAR(left.y, 0, 1e-6f);
    EXPECT_EQ(MathHelper::CountBits(-1), 32);
    // Negative values are counted by bit pattern: the sign bit and the lowest bit make 2.
    EXPECT_EQ(MathHelper::CountBits(static_cast<std::int32_t>(0x80000001u)), 2);
    EXPECT_EQ(MathHelper::CountBits(~std::uint64_t{0}), 64);
}

TEST(ParseHelper, SplitsAtSeparators) {
    // Only the first separator cuts; later ones stay in the second part. Split3 works the same way
    // with two cuts.
    EXPECT_EQ(ParseHelper::Split2("a:b:c", ':'), (std::pair<std::string, std::string>{"a", "b:c"}));
    EXPECT_EQ(ParseHelper::Split2(":", ':'), (std::pair<std::string, std::string>{"", ""}));
    EXPECT_THROW(ParseHelper::Split2("abc", ':'), IndexOutOfRangeException);
    EXPECT_EQ(ParseHelper::Split2Int("12,-3", ','), (std::pair<int, int>{12, -3}));
    EXPECT_THROW(ParseHelper::Split2Int("12,x", ','), FormatException);
    // A number too large for an int is reported like malformed text, not clamped or wrapped.
    EXPECT_THROW(ParseHelper::Split2Int("12,99999999999", ','), FormatException);
    EXPECT_EQ(ParseHelper::Split3("a,b,c,d", ','), std::make_tuple(std::string("a"), std::string("b"), std::string("c,d")));
    EXPECT_THROW(ParseHelper::Split3("a,b", ','), IndexOutOfRangeException);
    EXPECT_EQ(ParseHelper::ParseLastInt("Level_12", '_'), 12);
    EXPECT_EQ(ParseHelper::ParseLastInt("a_b_-7", '_'), -7);
    // Without a separator the whole text is the number. A separator at the very end leaves an
    // empty number, which is refused.
    EXPECT_EQ(ParseHelper::ParseLastInt("42", '_'), 42);
    EXPECT_THROW(ParseHelper::ParseLastInt("Level_", '_'), FormatException);
}

TEST(SmallNumberUtils, CachedTexts) {
    EXPECT_EQ(SmallNumberUtils::ToStringSmallNumber(-3), "-3");
    EXPECT_EQ(SmallNumberUtils::ToStringSmallNumber(7), "7");
    EXPECT_EQ(SmallNumberUtils::ToStringSmallNumber(42), "42");
    EXPECT_EQ(SmallNumberUtils::ToStringSmallNumber(100), "100");
    EXPECT_EQ(SmallNumberUtils::ToStringSmallNumber(std::uint8_t{255}), "255");
    // The two-digit and single-digit texts are shared objects.
    EXPECT_EQ(&SmallNumberUtils::ToTwoDigits(5), &SmallNumberUtils::ToTwoDigits(5));
    EXPECT_EQ(SmallNumberUtils::ToTwoDigits(5), "05");
    EXPECT_EQ(SmallNumberUtils::ToTwoDigits(std::uint8_t{99}), "99");
    // The two-digit texts cover 0 to 99, so both neighbours of that range throw.
    EXPECT_THROW(SmallNumberUtils::ToTwoDigits(100), IndexOutOfRangeException);
    EXPECT_THROW(SmallNumberUtils::ToTwoDigits(-1), IndexOutOfRangeException);
    EXPECT_EQ(SmallNumberUtils::ToTwoDigitsWithoutLeadingZero(7), "7");
    EXPECT_EQ(SmallNumberUtils::ToTwoDigitsWithoutLeadingZero(12), "12");
    EXPECT_EQ(SmallNumberUtils::ParseTwoDigits("09"), 9);
    // Reads the first two characters and ignores what follows, so a longer text is accepted while
    // a shorter one throws.
    EXPECT_EQ(SmallNumberUtils::ParseTwoDigits("42abc"), 42);
    EXPECT_THROW(SmallNumberUtils::ParseTwoDigits("4"), IndexOutOfRangeException);
    EXPECT_EQ(SmallNumberUtils::ToThreeDigits(7), "007");
    EXPECT_EQ(SmallNumberUtils::ToThreeDigits(999), "999");
    EXPECT_EQ(SingleDigit::ToSingleDigit(0), "0");
    EXPECT_THROW(SingleDigit::ToSingleDigit(10), IndexOutOfRangeException);
}

TEST(TextUtils, RemoveRichTextTags) {
    // Only recognised lowercase tags are removed: <u>, <B> and <sprite> stay. A '<' that does not
    // open a complete tag is kept as text, so in "<</b>" the first one survives and the closing
    // tag goes.
    const struct { std::string in, out; } cases[] = {
        {"<color=#bd6b3aff>Hello</color> <b>World</b>", "Hello World"},
        {"a < b", "a < b"},
        {"tail <color=#fff", "tail <color=#fff"},
        {"<size=30>Big", "Big"},
        {"<u>under</u>", "<u>under</u>"},
        {"<B>caps</B>", "<B>caps</B>"},
        {"<i>x</i><sprite=1>", "x<sprite=1>"},
        {"end<", "end<"},
        {"</", "</"},
        {"<</b>", "<"},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(TextUtils::RemoveRichTextTags(c.in), c.out) << c.in;
}

TEST(TextUtils, PercentageFormatSpecifier) {
    // Picks the fewest decimals that show the percentage, two at most: 0.125 is 12.5 %, hence P1.
    // 0.00004 is 0.004 %, which rounds to zero at two decimals and needs none.
    const struct { float v; const char* specifier; } cases[] = {
        {0.5f, "P0"}, {0.125f, "P1"}, {0.1234f, "P2"}, {1.0f, "P0"}, {0.0f, "P0"}, {0.333f, "P1"}, {0.0001f, "P2"}, {0.00004f, "P0"},
    };
    for (auto c : cases) EXPECT_STREQ(TextUtils::GetPercentageFormatSpecifier(c.v), c.specifier) << c.v;
}
