#include <gtest/gtest.h>

#include "Core/Exceptions.h"
#include "Localization/Formatter.h"
#include "Localization/LanguageManager.h"
#include "LocalizationTestSupport.h"
#include "engine/Core/Log.h"

using namespace Localization;

TEST(Formatter, CompositeFormatting) {
    const FormatterBase& f = Formatter_Default::Instance;
    // A positive width pads on the left, a negative one on the right, and a longer text is not
    // cut. The format is applied before the width: 42 with D3 becomes 042, then gets three spaces
    // to reach 6. The digits of D3 do not count the sign, so -5 gives -005.
    const struct {
        const char* Template;
        std::vector<FormatArg> Args;
        const char* Expected;
    } cases[] = {
        {"{0}'s Room", {"Mimi"}, "Mimi's Room"},
        {"{1} and {0}, {1} again", {"a", "b"}, "b and a, b again"},
        {"[{0,5}]", {"ab"}, "[   ab]"},
        {"[{0,-5}]", {"ab"}, "[ab   ]"},
        {"[{0,2}]", {"abcd"}, "[abcd]"},
        {"[{0,4}]", {"한국"}, "[  한국]"},  // width counts UTF-16 code units
        {"{0:D2}:{1:D2}", {5, 7}, "05:07"},
        {"{0:D3}", {-5}, "-005"},
        {"[{0,6:D3}]", {42u}, "[   042]"},
        {"{0:X4}", {255}, "00FF"},
        {"{0:F1}", {2.25}, "2.3"},  // halves round away from zero
        {"{0:N0}", {1234567}, "1,234,567"},
        {"{0}", {0.5}, "0.5"},
        {"{{0}} is {0}", {"x"}, "{0} is x"},
        {"}}{{", {"x"}, "}{"},
        {"{0:Unknown}", {"text"}, "text"},  // a text ignores a format it does not handle
        {"no items", {"x"}, "no items"},
        {"%s %n %d", {"x"}, "%s %n %d"},  // pack texts are never printf formats
    };
    for (const auto& c : cases) EXPECT_EQ(f.Format(c.Template, std::span<const FormatArg>(c.Args)), c.Expected) << c.Template;
    // Arguments of different types can be passed directly, without building a span.
    EXPECT_EQ(f.Format("{0} + {1} = {2}", 1, 2, "3"), "1 + 2 = 3");
}

// Numbers as the invariant culture writes them: percent, the shortest text of a float
// or double, hexadecimal in the width of the argument's type, and fixed-point rounding
// of halves away from zero on the value's decimal text (not its binary expansion).
TEST(Formatter, NumbersFollowTheirFormatAndType) {
    const FormatterBase& f = Formatter_Default::Instance;
    // Percent multiplies by 100 before rounding: 0.125 is 12.5, so P0 gives 13. Plain floats turn
    // to exponents at 1E+08 and doubles at 1E+15. X10 pads the eight digits of an int with zeros
    // and does not extend the sign. A negative value that rounds to zero loses its sign, as -0.001
    // does with F2.
    const struct {
        const char* Template;
        FormatArg Arg;
        const char* Expected;
    } cases[] = {
        {"{0:P0}", 0.5, "50 %"},
        {"{0:P1}", 0.125, "12.5 %"},
        {"{0:P2}", 0.1234, "12.34 %"},
        {"{0:P}", 0.12345, "12.35 %"},
        {"{0:P0}", 0.125, "13 %"},
        {"{0:P0}", 0.5f, "50 %"},
        {"{0:P0}", -0.25, "-25 %"},
        {"{0:P0}", 12.5, "1,250 %"},
        {"{0:P0}", 1, "100 %"},
        {"{0:P1}", 0, "0.0 %"},
        {"{0}", 0.1f, "0.1"},
        {"{0}", 1.1f, "1.1"},
        {"{0}", 16777216.0f, "16777216"},
        {"{0}", 1e8f, "1E+08"},
        {"{0}", -2.5f, "-2.5"},
        {"{0}", 0.1, "0.1"},
        {"{0}", 123.456, "123.456"},
        {"{0}", 1e14, "100000000000000"},
        {"{0}", 1e15, "1E+15"},
        {"{0}", 0.0001, "0.0001"},
        {"{0}", 0.00001, "1E-05"},
        {"{0}", 1.5e-300, "1.5E-300"},
        {"{0:X}", -1, "FFFFFFFF"},
        {"{0:X}", std::int64_t{-1}, "FFFFFFFFFFFFFFFF"},
        {"{0:X}", std::int16_t{-1}, "FFFF"},
        {"{0:X}", std::int8_t{-2}, "FE"},
        {"{0:x}", -16, "fffffff0"},
        {"{0:X10}", -1, "00FFFFFFFF"},
        {"{0:X}", 0xABCDu, "ABCD"},
        {"{0:F2}", 2.675, "2.68"},
        {"{0:F2}", 1.005, "1.01"},
        {"{0:F2}", 0.125, "0.13"},
        {"{0:F2}", 0.125f, "0.13"},
        {"{0:F1}", 0.05f, "0.1"},
        {"{0:F0}", -2.5, "-3"},
        {"{0:F0}", 0.5, "1"},
        {"{0:F0}", 0.49, "0"},
        {"{0:F2}", -0.001, "0.00"},
        {"{0:F3}", 9.9995, "10.000"},
        {"{0:F2}", 7, "7.00"},
        {"{0:N1}", 1234.55, "1,234.6"},
        {"{0:N0}", 999.5, "1,000"},
        {"{0:N2}", -1234567, "-1,234,567.00"},
    };
    // The argument keeps its C++ type, which decides the result: -1 prints eight F digits as an
    // int but four as an int16.
    for (const auto& c : cases) EXPECT_EQ(f.Format(c.Template, {c.Arg}), c.Expected) << c.Template << " of " << c.Arg.ToString();
}

TEST(Formatter, MalformedTemplatesAreLoggedAndComeBackUnformatted) {
    // "{1}" is well formed but points past the single argument. The last template fails only
    // inside the plural rule, for want of a "|"; Format turns that into a log line as well.
    const char* templates[] = {"{", "}", "{0", "{x}", "{1}", "{0,}", "{0:a{b}", "{0:plural~cat}"};
    for (const char* t : templates) {
        // A new capture for each template, so that the count of one line holds for each of them.
        Engine::LogCapture log;
        EXPECT_EQ(Formatter_English::Instance.Format(t, "1"), t);
        EXPECT_EQ(log.Lines().size(), 1u) << t;
        EXPECT_TRUE(log.Contains("[Formatter] malformed")) << t;
    }
}

TEST(Formatter, PluralRule) {
    // The rule compares the text, not its numeric value: "0" and "1" take the first form, but "01"
    // and the empty text take the second.
    const struct {
        const char* Arg;
        const char* Expected;
    } cases[] = {{"0", "cat"}, {"1", "cat"}, {"2", "cats"}, {"-1", "cats"}, {"01", "cats"}, {"", "cats"}};
    // The casts give the list one element type; pointers to three different classes would not
    // deduce one.
    for (const FormatterBase* f : {static_cast<const FormatterBase*>(&Formatter_Default::Instance),
                                   static_cast<const FormatterBase*>(&Formatter_English::Instance),
                                   static_cast<const FormatterBase*>(&Formatter_Turkish::Instance)})
        for (const auto& c : cases) EXPECT_EQ(f->Format("{0:plural~cat|cats}", c.Arg), c.Expected) << c.Arg;
    // The last "|" separates the forms.
    EXPECT_EQ(Formatter_Default::Instance.Format("{0:plural~a|b|c}", "1"), "a|b");
    // Called directly, the helper throws on a missing "|", where Format would log it and return
    // the template.
    std::string result;
    EXPECT_THROW(FormatterUtils::TryProcessPlural("plural~nobar", FormatArg("2"), result),
                 Core::ArgumentOutOfRangeException);
    // False means that the format is not a plural, which leaves it to the caller; it is not an
    // error.
    EXPECT_FALSE(FormatterUtils::TryProcessPlural("ordinal", FormatArg("2"), result));
    // Korean has no plural rule: the argument is printed.
    EXPECT_EQ(Formatter_Korean::Instance.Format("{0:plural~cat|cats}", "2"), "2");
    // A handled format takes a text; a number is a programming error.
    EXPECT_THROW(Formatter_English::Instance.Format("{0:plural~cat|cats}", 2), Core::ArgumentException);
}

TEST(Formatter, EnglishOrdinals) {
    // The last two digits are looked at before the last one: 111, 112 and 213 end in 11, 12 and 13
    // and take "th", while 21, 22 and 101 go by their last digit.
    const struct {
        const char* Arg;
        const char* Expected;
    } cases[] = {
        {"1", "1st"},    {"2", "2nd"},     {"3", "3rd"},     {"4", "4th"},     {"10", "10th"},
        {"11", "11th"},  {"12", "12th"},   {"13", "13th"},   {"21", "21st"},   {"22", "22nd"},
        {"101", "101st"}, {"111", "111th"}, {"112", "112th"}, {"213", "213th"}, {"1000", "1000th"},
    };
    for (const auto& c : cases) EXPECT_EQ(Formatter_English::Instance.Format("{0:ordinal}", c.Arg), c.Expected) << c.Arg;
    // Other languages print the argument unchanged.
    EXPECT_EQ(Formatter_Default::Instance.Format("{0:ordinal}", "3"), "3");
    EXPECT_EQ(Formatter_Korean::Instance.Format("{0:ordinal}", "3"), "3");
}

TEST(Formatter, KoreanParticles) {
    // Either form of a pair may be asked for, and the word's last character decides which is
    // printed: 고양이 ends in a vowel and gives 는 for both 은 and 는. With 으로서 only the 으 is dropped,
    // so 바다 gives 로서. Latin letters and digits take the vowel form here. 가 and 힣 are the first and
    // last Hangul syllables in Unicode, which tests the ends of the range.
    const struct {
        const char* Word;
        const char* Particle;
        const char* Expected;
    } cases[] = {
        {"고양이", "은", "는"},  {"고양이", "는", "는"},  {"치즈", "을", "를"},  {"냥냥", "를", "을"},
        {"밤", "이", "이"},      {"나비", "이", "가"},    {"별", "와", "과"},    {"Tom", "은", "는"},
        {"7", "을", "를"},       {"집", "으로", "으로"},  {"바다", "으로서", "로서"}, {"곰", "이나마", "이나마"},
        {"힣", "은", "은"},      {"가", "이라도", "라도"},
    };
    // The particle format prints only the particle, so the template needs a plain {0} in front to
    // print the word.
    for (const auto& c : cases)
        EXPECT_EQ(Formatter_Korean::Instance.Format(std::string("{0}{0:josa~") + c.Particle + "}", c.Word),
                  std::string(c.Word) + c.Expected)
            << c.Word << " " << c.Particle;
    // Unicode orders Hangul syllables from U+AC00 in groups of 28, the first of each group having
    // no final consonant. 밤 is at offset 4132, remainder 16, so it has one; 나 is at 1176,
    // remainder 0, so it has none.
    EXPECT_TRUE(Formatter_Korean::CheckJongsung(u'밤'));
    EXPECT_FALSE(Formatter_Korean::CheckJongsung(u'나'));
    EXPECT_FALSE(Formatter_Korean::CheckJongsung(u'A'));

    Engine::LogCapture log;
    // An unknown particle is logged and printed as it stands.
    EXPECT_EQ(Formatter_Korean::Instance.Format("{0:josa~의}", "고양이"), "의");
    EXPECT_TRUE(log.Contains("[Formatter_Korean] 주어진 조사를 탐색하는데 실패했습니다: 의"));
    // An empty word has no last character to decide by, and here that throws.
    EXPECT_THROW(Formatter_Korean::Instance.Format("{0:josa~은}", ""), Core::ArgumentException);
}

TEST(Formatter, TurkishGenitive) {
    // Only the ending is printed, not the word. After a final vowel it starts with n, as Masa
    // gives nın, while Pamuk gives un. B has no vowel at all and gets nin.
    const struct {
        const char* Word;
        const char* Expected;
    } cases[] = {
        {"Ali", "nin"},   {"Kedi", "nin"},  {"Pamuk", "un"},  {"Boncuk", "un"}, {"B", "nin"},
        {"Kurt", "ın"},   {"Masa", "nın"},  {"Duman", "ın"},  {"Tekir", "in"},  {"Köpük", "ün"},
        {"Sütü", "nün"},  {"Otto", "nun"},  {"İ", "nin"},     {"Ayşe", "nin"},  {"Mırmır", "ın"},
    };
    for (const auto& c : cases) EXPECT_EQ(Formatter_Turkish::Instance.Format("{0:sh~n}", c.Word), c.Expected) << c.Word;
    Engine::LogCapture log;
    // As in Korean, an unknown ending is logged and printed unchanged.
    EXPECT_EQ(Formatter_Turkish::Instance.Format("{0:sh~x}", "Ali"), "x");
    EXPECT_TRUE(log.Contains("[Formatter_Turkish] 주어진 조사를 탐색하는데 실패했습니다: x"));
    // Unlike the Korean particle, an empty word does not throw: the item becomes nothing, which
    // the brackets make visible, and a line is logged.
    EXPECT_EQ(Formatter_Turkish::Instance.Format("[{0:sh~n}]", ""), "[]");
    EXPECT_TRUE(log.Contains("[Formatter_Turkish] 주어진 문자열의 길이가 0 입니다."));
}

class FormatterSelectionTest : public LocalizationTests::LocalizationTest {};

TEST_F(FormatterSelectionTest, FormatterOfTheCurrentPackLanguage) {
    // Addresses are compared, since Get hands out the shared instances. French has no rules of its
    // own and gets the default one.
    EXPECT_EQ(&Formatter::Get(GameLanguage::Turkish), &Formatter_Turkish::Instance);
    EXPECT_EQ(&Formatter::Get(GameLanguage::Korean), &Formatter_Korean::Instance);
    EXPECT_EQ(&Formatter::Get(GameLanguage::English), &Formatter_English::Instance);
    EXPECT_EQ(&Formatter::Get(GameLanguage::French), &Formatter_Default::Instance);
    // The languages are numbered 0 to 12, so 13 is the first value outside them.
    EXPECT_THROW(Formatter::Get(static_cast<GameLanguage>(13)), Core::ArgumentOutOfRangeException);

    // Gives an empty style set for every address, so that no style set has to be read from disk
    // when the language changes.
    FontStyleSet::SetLoaderForTests([](const std::string&) { return std::make_shared<FontStyleSet>(); });
    // The fixture starts in English, which gives the ordinal; after the change the same call
    // follows the Korean rules.
    EXPECT_EQ(Formatter::Format("{0:ordinal}", "12"), "12th");
    LanguageManager::ChangeLanguage(GameLanguage::Korean);
    EXPECT_EQ(Formatter::Format("{0}{0:josa~을}", "밤"), "밤을");
}
