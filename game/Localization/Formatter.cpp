#include "Localization/Formatter.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <optional>

#include "Core/DebugLogger.h"
#include "Core/Exceptions.h"
#include "Localization/Djb2.h"
#include "Localization/LangPackCache.h"

namespace Localization {

namespace {

const Core::DebugLogger& FormatterLogger() {
    static const Core::DebugLogger logger("Formatter");
    return logger;
}
const Core::DebugLogger& KoreanLogger() {
    static const Core::DebugLogger logger("Formatter_Korean");
    return logger;
}
const Core::DebugLogger& TurkishLogger() {
    static const Core::DebugLogger logger("Formatter_Turkish");
    return logger;
}

// UTF-16 never needs more units than UTF-8 has bytes, so one reserve is enough. A character above
// U+FFFF becomes two surrogates: U+1F600 minus 0x10000 is 0xF600, giving 0xD83D and 0xDE00.
std::u16string ToUtf16(std::string_view utf8) {
    std::u16string out;
    out.reserve(utf8.size());
    std::size_t i = 0;
    while (i < utf8.size()) {
        char32_t cp = Djb2::DecodeUtf8(utf8, i);
        if (cp >= 0x10000) {
            cp -= 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(cp));
        }
    }
    return out;
}

std::size_t Utf16Length(std::string_view utf8) {
    std::size_t n = 0, i = 0;
    while (i < utf8.size()) n += Djb2::DecodeUtf8(utf8, i) >= 0x10000 ? 2 : 1;
    return n;
}

bool StartsWith(std::string_view s, std::string_view prefix) { return s.substr(0, prefix.size()) == prefix; }

// The precision digits of a standard numeric format ("D2" -> 2); nullopt when absent.
std::optional<int> FormatDigits(std::string_view format) {
    // Nullopt stands for both no digits and bad ones, so callers look at the format's size to tell
    // "D" from a malformed "Dx".
    if (format.size() <= 1) return std::nullopt;
    int v = 0;
    auto [p, ec] = std::from_chars(format.data() + 1, format.data() + format.size(), v);
    // from_chars accepts a minus sign and stops at the first character that is no digit, hence the
    // tests for a negative value and for leftover characters.
    if (ec != std::errc() || p != format.data() + format.size() || v < 0 || v > 99) return std::nullopt;
    return v;
}

// A number as decimal digits: value = 0.d1 d2 ... dn x 10^Scale (digits without
// leading zeros; "0" with scale 1 for zero).
struct Decimal {
    bool Negative = false;
    std::string Digits = "0";
    int Scale = 1;

    bool IsZero() const { return Digits.find_first_not_of('0') == std::string::npos; }

    static Decimal OfInteger(bool negative, std::uint64_t magnitude) {
        Decimal d;
        d.Negative = negative && magnitude != 0;
        d.Digits = std::to_string(magnitude);
        d.Scale = static_cast<int>(d.Digits.size());
        return d;
    }
    // The shortest digits that read back as the same value (of the value's own type).
    template <class T>
    static Decimal OfFloating(T v) {
        char buf[64];
        const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific);
        Decimal d;
        if (ec != std::errc()) return d;
        const std::string text(buf, end);  // [-]d[.ddd]e(+|-)xx
        std::size_t i = 0;
        d.Negative = text[0] == '-';
        if (d.Negative) ++i;
        const std::size_t e = text.find('e');
        d.Digits.clear();
        for (; i < e; ++i)
            if (text[i] != '.') d.Digits += text[i];
        // The scientific form has one digit before the point, while Digits is read as 0.d1d2...,
        // so Scale is the exponent plus one: 1500 is 1.5e+03, giving "15" with Scale 4.
        d.Scale = std::stoi(text.substr(e + 1)) + 1;
        if (d.IsZero()) {
            d.Digits = "0";
            d.Scale = 1;
        }
        return d;
    }

    // Rounded to `decimals` digits after the point, halves away from zero.
    void Round(int decimals) {
        // The number of leading digits that survive: 12.345 is "12345" with Scale 2, so two
        // decimals keep 4 digits, and the dropped 5 rounds them up to "1235".
        const long keep = static_cast<long>(Scale) + decimals;
        if (keep >= static_cast<long>(Digits.size())) return;
        // The value is below a tenth of the last kept unit and cannot round up: 0.004 to one
        // decimal has Scale -2, so `keep` is -1 and the result is zero.
        if (keep < 0) {
            *this = Decimal{Negative, "0", 1};
            return;
        }
        const bool up = Digits[static_cast<std::size_t>(keep)] >= '5';
        Digits.resize(static_cast<std::size_t>(keep));
        if (up) {
            std::size_t i = Digits.size();
            while (i > 0 && Digits[i - 1] == '9') Digits[--i] = '0';
            // Every kept digit was 9, or none was kept, so the carry becomes a new leading digit:
            // 0.996 to two decimals goes from "99" to "100" with Scale 1, that is 1.00.
            if (i == 0) {
                Digits.insert(Digits.begin(), '1');
                ++Scale;
            } else {
                ++Digits[i - 1];
            }
        }
        if (Digits.empty() || IsZero()) *this = Decimal{Negative, "0", 1};
    }

    // The digit at a position counted from the first digit (0 outside the digits).
    char DigitAt(long position) const {
        // Positions outside the digits are legal: negative ones are the zeros after the point in
        // 0.05 ("5", Scale -1), and those past the end are the trailing zeros of 1500 held as
        // "15".
        return position >= 0 && position < static_cast<long>(Digits.size()) ? Digits[static_cast<std::size_t>(position)] : '0';
    }

    // Fixed-point text with exactly `decimals` digits after the point, optionally with
    // thousands separators. A value that rounds to zero has no sign.
    std::string Fixed(int decimals, bool grouped) const {
        Decimal r = *this;
        r.Round(decimals);
        std::string integer;
        for (long p = 0; p < r.Scale; ++p) integer += r.DigitAt(p);
        if (integer.empty()) integer = "0";
        // Commas go in from the right so that positions still to come do not shift: 1234567 gets
        // one at 4, then one at 1.
        if (grouped)
            for (std::ptrdiff_t at = static_cast<std::ptrdiff_t>(integer.size()) - 3; at > 0; at -= 3)
                integer.insert(static_cast<std::size_t>(at), 1, ',');
        std::string out = (r.Negative && !r.IsZero()) ? "-" + integer : integer;
        if (decimals > 0) {
            out += '.';
            for (long p = r.Scale; p < static_cast<long>(r.Scale) + decimals; ++p) out += r.DigitAt(p);
        }
        return out;
    }

    // The plain text of a floating value: fixed-point unless the exponent is large
    // (more integer digits than the type's precision) or small (below 1E-04), then
    // "d.dddE+xx".
    std::string General(int precision) const {
        const int maxDigits = std::max(static_cast<int>(Digits.size()), precision);
        const std::string sign = Negative ? "-" : "";
        // A positive Scale counts the integer digits: for a double, 1E+15 has Scale 16, above the
        // 15 allowed, and takes the exponent form. 0.0001 has Scale -3 and stays fixed, while
        // 0.00001 has -4 and gives "1E-05".
        if (Scale > maxDigits || Scale < -3) {
            std::string out = sign + Digits.substr(0, 1);
            if (Digits.size() > 1) out += "." + Digits.substr(1);
            const int exponent = Scale - 1;
            const std::string e = std::to_string(exponent < 0 ? -exponent : exponent);
            return out + "E" + (exponent < 0 ? "-" : "+") + (e.size() < 2 ? "0" + e : e);
        }
        std::string out = sign;
        if (Scale <= 0) {
            out += "0." + std::string(static_cast<std::size_t>(-Scale), '0') + Digits;
        } else {
            for (long p = 0; p < Scale; ++p) out += DigitAt(p);
            if (static_cast<long>(Digits.size()) > Scale) out += "." + Digits.substr(static_cast<std::size_t>(Scale));
        }
        return out;
    }
};

// F, N and P of any number; nullopt for another format.
std::optional<std::string> FormatDecimal(Decimal value, std::string_view format) {
    if (format.empty()) return std::nullopt;
    const char kind = format[0];
    const auto digits = FormatDigits(format);
    // A letter followed by anything but a number from 0 to 99 is no numeric format here, and the
    // caller falls back to the plain form.
    if (format.size() != 1 && !digits) return std::nullopt;
    if (kind == 'F' || kind == 'f') return value.Fixed(digits.value_or(2), false);
    if (kind == 'N' || kind == 'n') return value.Fixed(digits.value_or(2), true);
    if (kind == 'P' || kind == 'p') {
        // Percent as the invariant culture writes it: the value times 100, grouped,
        // a blank, then the sign.
        if (!value.IsZero()) value.Scale += 2;
        // 0.125 has Scale 0, raised to 2 above, and gives "12.50 %". Zero is left alone because
        // Scale 3 would print its integer part as "000".
        return value.Fixed(digits.value_or(2), true) + " %";
    }
    return std::nullopt;
}

// An integer of either signedness: its sign and magnitude for D, F, N, P and the plain
// form; its two's-complement bits in the width of its type for X.
std::string FormatInteger(bool negative, std::uint64_t magnitude, std::uint64_t bits, int bytes,
                          std::string_view format) {
    const std::string sign = negative ? "-" : "";
    if (!format.empty()) {
        const char kind = format[0];
        const auto digits = FormatDigits(format);
        auto padded = [&](std::string s) {
            if (digits && static_cast<std::size_t>(*digits) > s.size()) s.insert(0, static_cast<std::size_t>(*digits) - s.size(), '0');
            return s;
        };
        if ((kind == 'D' || kind == 'd') && (format.size() == 1 || digits)) return sign + padded(std::to_string(magnitude));
        if ((kind == 'X' || kind == 'x') && (format.size() == 1 || digits)) {
            // A negative value arrives sign-extended to 64 bits, so the upper bits are cut to the
            // type's width: -1 in 2 bytes prints FFFF. At 8 bytes the shift would be by 64, which
            // is undefined, so the mask is skipped.
            if (bytes < 8) bits &= (std::uint64_t{1} << (8 * bytes)) - 1;
            char buf[32];
            std::snprintf(buf, sizeof buf, kind == 'X' ? "%llX" : "%llx", static_cast<unsigned long long>(bits));
            return padded(buf);
        }
        if (auto text = FormatDecimal(Decimal::OfInteger(negative, magnitude), format)) return *text;
    }
    // Reached with an empty format or one that no branch recognises, so an unknown format is
    // ignored rather than reported.
    return sign + std::to_string(magnitude);
}

std::string FormatSigned(std::int64_t v, int bytes, std::string_view format) {
    const std::uint64_t bits = static_cast<std::uint64_t>(v);
    // Negating as unsigned gives the right magnitude even for the smallest 64-bit value, where -v
    // would overflow.
    return FormatInteger(v < 0, v < 0 ? 0 - bits : bits, bits, bytes, format);
}

std::string FormatUnsigned(std::uint64_t v, std::string_view format) { return FormatInteger(false, v, v, 8, format); }

// precision: the significant digits of the type (15 for double, 7 for float), which
// decide between fixed-point and exponent form of the plain text.
template <class T>
std::string FormatFloating(T v, int precision, std::string_view format) {
    if (std::isnan(v)) return "NaN";
    if (std::isinf(v)) return v > 0 ? "Infinity" : "-Infinity";
    const Decimal d = Decimal::OfFloating(v);
    if (auto text = FormatDecimal(d, format)) return *text;
    return d.General(precision);
}

// The composite format parser. Throws Core::FormatException on a malformed template.
std::string Compose(const FormatterBase& formatter, std::string_view t, std::span<const FormatArg> args) {
    std::string out;
    out.reserve(t.size() + 16 * args.size());
    std::size_t i = 0;
    // Always throws, so the parsing code after a call may assume the check passed; it captures `i`
    // by reference and reports the byte position reached.
    const auto fail = [&](const char* why) {
        throw Core::FormatException(std::string(why) + " at " + std::to_string(i) + " in \"" + std::string(t) + "\"");
    };
    while (i < t.size()) {
        const char c = t[i];
        if (c == '}') {
            if (i + 1 < t.size() && t[i + 1] == '}') {
                out += '}';
                i += 2;
                continue;
            }
            fail("lone '}'");
        }
        if (c != '{') {
            out += c;
            ++i;
            continue;
        }
        if (i + 1 < t.size() && t[i + 1] == '{') {
            out += '{';
            i += 2;
            continue;
        }
        // An item: index, optional ",width", optional ":format".
        ++i;
        std::size_t index = 0;
        std::size_t digits = 0;
        while (i < t.size() && t[i] >= '0' && t[i] <= '9') {
            index = index * 10 + static_cast<std::size_t>(t[i] - '0');
            // Stopping here also keeps a long run of digits from overflowing the index.
            if (index > 1000000) fail("index too large");
            ++i;
            ++digits;
        }
        if (digits == 0) fail("missing index");
        while (i < t.size() && t[i] == ' ') ++i;
        long width = 0;
        if (i < t.size() && t[i] == ',') {
            ++i;
            while (i < t.size() && t[i] == ' ') ++i;
            bool negative = false;
            if (i < t.size() && t[i] == '-') {
                negative = true;
                ++i;
            }
            std::size_t widthDigits = 0;
            while (i < t.size() && t[i] >= '0' && t[i] <= '9') {
                width = width * 10 + (t[i] - '0');
                if (width > 1000000) fail("width too large");
                ++i;
                ++widthDigits;
            }
            if (widthDigits == 0) fail("missing width");
            if (negative) width = -width;
            while (i < t.size() && t[i] == ' ') ++i;
        }
        std::string_view format;
        if (i < t.size() && t[i] == ':') {
            ++i;
            const std::size_t start = i;
            // The format runs to the first '}', so neither brace can occur inside it; blanks in it
            // are kept.
            while (i < t.size() && t[i] != '}') {
                if (t[i] == '{') fail("'{' inside an item format");
                ++i;
            }
            format = t.substr(start, i - start);
        }
        if (i >= t.size() || t[i] != '}') fail("unclosed item");
        ++i;
        if (index >= args.size()) fail("argument index out of range");

        // The value is appended as it is and not parsed again, so braces inside an argument stay
        // plain text.
        std::string value = formatter.FormatItem(format, args[index]);
        const std::size_t pad = static_cast<std::size_t>(width < 0 ? -width : width);
        const std::size_t length = Utf16Length(value);
        if (length < pad) {
            // A positive width aligns right and a negative one left: "ab" gets three blanks before
            // it for 5 and after it for -5. A longer value is never cut.
            if (width > 0) out.append(pad - length, ' ');
            out += value;
            if (width < 0) out.append(pad - length, ' ');
        } else {
            out += value;
        }
    }
    return out;
}

}  // namespace

const std::string& FormatArg::Text() const {
    // Nothing is converted to text here, so a plural, ordinal or particle item given a number
    // throws.
    if (const auto* s = std::get_if<std::string>(&_value)) return *s;
    throw Core::ArgumentException("a text is expected for this item format", "arg");
}

std::string FormatArg::ToString(std::string_view format) const {
    return std::visit(
        [&](const auto& v) -> std::string {
            using T = std::decay_t<decltype(v)>;
            // A text ignores the format altogether, so a format unknown to the language's rules
            // prints the text unchanged.
            if constexpr (std::is_same_v<T, std::string>) return v;
            else if constexpr (std::is_same_v<T, std::int64_t>) return FormatSigned(v, _integerBytes, format);
            else if constexpr (std::is_same_v<T, std::uint64_t>) return FormatUnsigned(v, format);
            else if constexpr (std::is_same_v<T, float>) return FormatFloating(v, 7, format);
            else return FormatFloating(v, 15, format);
        },
        _value);
}

std::string FormatterBase::Format(std::string_view templ, std::span<const FormatArg> args) const {
    try {
        // Compose builds its own string, so after a failure nothing half-filled gets out and the
        // raw template is returned. Other exception types pass to the caller.
        return Compose(*this, templ, args);
    } catch (const Core::FormatException& e) {
        FormatterLogger().Error(std::string("malformed template: ") + e.what());
    } catch (const Core::ArgumentOutOfRangeException& e) {
        FormatterLogger().Error("malformed item format in \"" + std::string(templ) + "\": " + e.what());
    }
    return std::string(templ);
}

std::string FormatterBase::FormatItem(std::string_view itemFormat, const FormatArg& argument) const {
    std::string result;
    // DoFormat returns true when it has taken the format and written the result; false leaves the
    // item to the argument's own formatting.
    if (!itemFormat.empty() && DoFormat(itemFormat, argument, result)) return result;
    return argument.ToString(itemFormat);
}

bool FormatterUtils::TryProcessPlural(std::string_view itemFormat, const FormatArg& argument, std::string& result) {
    constexpr std::string_view prefix = "plural~";
    if (!StartsWith(itemFormat, prefix)) return false;
    // The last bar separates the forms, so an earlier one stays part of the first.
    // "plural~cat|cats" gives "cat" for "0" and "1" and "cats" for anything else, as the
    // comparison is with the exact text.
    const std::size_t bar = itemFormat.rfind('|');
    if (bar == std::string_view::npos || bar < prefix.size())
        throw Core::ArgumentOutOfRangeException("length");
    const std::string& text = argument.Text();
    if (text == "0" || text == "1") result = std::string(itemFormat.substr(prefix.size(), bar - prefix.size()));
    else result = std::string(itemFormat.substr(bar + 1));
    return true;
}

const Formatter_Default Formatter_Default::Instance;
const Formatter_English Formatter_English::Instance;
const Formatter_Korean Formatter_Korean::Instance;
const Formatter_Turkish Formatter_Turkish::Instance;

bool Formatter_Default::DoFormat(std::string_view itemFormat, const FormatArg& argument, std::string& result) const {
    return FormatterUtils::TryProcessPlural(itemFormat, argument, result);
}

std::string Formatter_English::Ordinal(std::string_view number) {
    std::string out(number);
    // The teens take "th" whatever their last digit: 11th, 12th, 13th, 111th.
    const bool teen = number.size() >= 2 && number[number.size() - 2] == '1';
    // "21" gives "21st" and "112" gives "112th"; an empty text has no last digit and gives just
    // "th".
    const char last = number.empty() ? '\0' : number.back();
    if (!teen && last == '1') out += "st";
    else if (!teen && last == '2') out += "nd";
    else if (!teen && last == '3') out += "rd";
    else out += "th";
    return out;
}

bool Formatter_English::DoFormat(std::string_view itemFormat, const FormatArg& argument, std::string& result) const {
    if (FormatterUtils::TryProcessPlural(itemFormat, argument, result)) return true;
    if (itemFormat == "ordinal") {
        result = Ordinal(argument.Text());
        return true;
    }
    return false;
}

// Precomposed Hangul syllables from U+AC00 to U+D7A3 come in groups of 28, whose first member has
// no final consonant: U+AC00 gives 0 and U+AC01 gives 1. Digits, Latin letters and surrogates fall
// outside the range and count as having none.
bool Formatter_Korean::CheckJongsung(char16_t c) {
    if (c < 0xAC00 || c > 0xD7A3) return false;
    return (c - 0xAC00) % 28 > 0;
}

bool Formatter_Korean::DoFormat(std::string_view itemFormat, const FormatArg& argument, std::string& result) const {
    constexpr std::string_view prefix = "josa~";
    if (!StartsWith(itemFormat, prefix)) return false;
    const std::string_view particle = itemFormat.substr(prefix.size());
    const Josa* pair = nullptr;
    // The template may name either form of a pair; the word decides which one is printed.
    for (const auto& j : _josa)
        if (j.AfterFinalConsonant == particle || j.AfterNone == particle) {
            pair = &j;
            break;
        }
    if (!pair) {
        KoreanLogger().Error("주어진 조사를 탐색하는데 실패했습니다: " + std::string(particle));
        // An unknown particle is logged and printed as written, and true is returned so that the
        // item does not fall back to printing the word.
        result = std::string(particle);
        return true;
    }
    const std::u16string text = ToUtf16(argument.Text());
    if (text.empty()) throw Core::ArgumentException("a josa item needs a word to follow", "arg");
    // Only the particle is produced, so the template needs an item of its own for the word.
    result = std::string(CheckJongsung(text.back()) ? pair->AfterFinalConsonant : pair->AfterNone);
    return true;
}

namespace {
// The suffix vowel a Turkish vowel selects, or 0 for no vowel.
char16_t TurkishVowelClass(char16_t c) {
    switch (c) {
        case u'a': case u'A': case u'ı': case u'I': return u'ı';
        case u'e': case u'E': case u'i': case u'İ': return u'i';
        case u'o': case u'O': case u'u': case u'U': return u'u';
        case u'ö': case u'Ö': case u'ü': case u'Ü': return u'ü';
        default: return 0;
    }
}
std::string VowelText(char16_t v) {
    switch (v) {
        case u'ı': return "ı";
        case u'i': return "i";
        case u'u': return "u";
        default: return "ü";
    }
}
}  // namespace

bool Formatter_Turkish::DoFormat(std::string_view itemFormat, const FormatArg& argument, std::string& result) const {
    if (FormatterUtils::TryProcessPlural(itemFormat, argument, result)) return true;
    constexpr std::string_view prefix = "sh~";
    if (!StartsWith(itemFormat, prefix)) return false;
    const std::string_view kind = itemFormat.substr(prefix.size());
    if (kind != "n") {
        TurkishLogger().Error("주어진 조사를 탐색하는데 실패했습니다: " + std::string(kind));
        result = std::string(kind);
        return true;
    }
    const std::u16string text = ToUtf16(argument.Text());
    if (text.empty()) {
        TurkishLogger().Error("주어진 문자열의 길이가 0 입니다.");
        result.clear();
        return true;
    }
    // The ending follows a vowel in the last two units: "Ankara" ends in a, giving "nın"; "İzmir"
    // ends in a consonant after i, giving "in".
    if (char16_t v = TurkishVowelClass(text.back())) {
        result = "n" + VowelText(v) + "n";
    } else if (text.size() == 1) {
        result = "nin";
    } else if (char16_t v2 = TurkishVowelClass(text[text.size() - 2])) {
        result = VowelText(v2) + "n";
    } else {
        result = "ın";
    }
    return true;
}

const FormatterBase& Formatter::Get(GameLanguage language) {
    switch (language) {
        case GameLanguage::Turkish: return Formatter_Turkish::Instance;
        case GameLanguage::Korean: return Formatter_Korean::Instance;
        case GameLanguage::English: return Formatter_English::Instance;
        default:
            // Valid languages without rules of their own share the default formatter, which still
            // handles plurals; a value that is no valid language throws.
            if (!GameLanguageUtils::IsValid(language))
                throw Core::ArgumentOutOfRangeException("language", static_cast<std::int64_t>(language));
            return Formatter_Default::Instance;
    }
}

// The language is read on each call, so a reference kept across a language change still belongs to
// the old one.
const FormatterBase& Formatter::Instance() { return Get(LangPackCache::Language()); }

}  // namespace Localization
