#pragma once
// Composite formatting of text templates from the language packs, with the word
// agreement rules of some languages.
//
// Template syntax: literal text with items {n}, {n,width} and {n:format} (also
// {n,width:format}); n is the 0-based argument index; a positive width pads on the
// left, a negative one on the right (counted in UTF-16 code units); "{{" and "}}"
// are literal braces. Specs that a language handles produce only the agreeing word
// or suffix (the ordinal excepted), so a template writes the value and the word as
// two items: "{0}{0:josa~을}". Any other format goes to the argument's own
// formatting, as the invariant culture writes numbers: D[n] and X[n] for integers
// (X by the width of the argument's type), F[n], N[n] and P[n] for numbers (rounded
// half away from zero on the shortest decimal text of the value; P multiplies by 100
// and writes "50 %"), and the shortest round-trip text of a float or double when there
// is no format.
//
// Handled specs (their arguments are texts):
//   plural~one|other   default, English, Turkish: "0" and "1" take the one-form
//   ordinal            English: 1st 2nd 3rd 4th 11th 12th 13th 21st 101st
//   josa~particle      Korean: the particle form after/without a final consonant
//   sh~n               Turkish: the genitive suffix by vowel harmony
//
// A malformed template (unbalanced brace, bad index, a plural format without "|") is
// pack data gone wrong: it is logged and the template comes back unformatted.
#include <array>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>

#include "Localization/GameLanguage.h"

namespace Localization {

// One argument of a template: a text or a number. A number keeps what its own type
// decides when it is formatted: the width of an integer (X writes that many bits) and
// the precision of a float (printed as its shortest single-precision text).
class FormatArg {
public:
    using Value = std::variant<std::string, std::int64_t, std::uint64_t, double, float>;

    FormatArg(const char* text) : _value(std::string(text ? text : "")) {}
    FormatArg(std::string text) : _value(std::move(text)) {}
    FormatArg(std::string_view text) : _value(std::string(text)) {}
    template <class T>
        requires(std::is_integral_v<T> && std::is_signed_v<T> && !std::is_same_v<T, bool> && !std::is_same_v<T, char>)
    FormatArg(T v) : _value(static_cast<std::int64_t>(v)), _integerBytes(sizeof(T)) {}
    template <class T>
        requires(std::is_integral_v<T> && std::is_unsigned_v<T> && !std::is_same_v<T, bool>)
    FormatArg(T v) : _value(static_cast<std::uint64_t>(v)), _integerBytes(sizeof(T)) {}
    template <class T>
        requires std::is_floating_point_v<T>
    FormatArg(T v) {
        if constexpr (std::is_same_v<T, float>) _value.template emplace<float>(v);
        else _value.template emplace<double>(static_cast<double>(v));
    }

    bool IsText() const { return std::holds_alternative<std::string>(_value); }
    // The text of a text argument; throws an argument error for a number.
    const std::string& Text() const;
    const Value& Get() const { return _value; }
    // The size in bytes of an integer argument's type (8 for the others).
    int IntegerBytes() const { return _integerBytes; }
    // The argument's own formatting with a format (empty: its plain text).
    std::string ToString(std::string_view format = {}) const;

private:
    Value _value;
    int _integerBytes = 8;
};

class FormatterBase {
public:
    virtual ~FormatterBase() = default;

    std::string Format(std::string_view templ, std::span<const FormatArg> args) const;
    std::string Format(std::string_view templ, std::initializer_list<FormatArg> args) const {
        return Format(templ, std::span<const FormatArg>(args.begin(), args.size()));
    }
    template <class... A>
        requires(sizeof...(A) >= 1 && sizeof...(A) <= 3)
    std::string Format(std::string_view templ, const A&... args) const {
        const std::array<FormatArg, sizeof...(A)> list{FormatArg(args)...};
        return Format(templ, std::span<const FormatArg>(list));
    }

    // One placeholder: the language's result when it handles the format, otherwise
    // the argument's own formatting.
    std::string FormatItem(std::string_view itemFormat, const FormatArg& argument) const;

    // True with a result when the language handles the item format.
    virtual bool DoFormat(std::string_view itemFormat, const FormatArg& argument, std::string& result) const = 0;
};

class Formatter_Default final : public FormatterBase {
public:
    static const Formatter_Default Instance;
    bool DoFormat(std::string_view itemFormat, const FormatArg& argument, std::string& result) const override;
};

class Formatter_English final : public FormatterBase {
public:
    static const Formatter_English Instance;
    bool DoFormat(std::string_view itemFormat, const FormatArg& argument, std::string& result) const override;
    // "1st", "2nd", "3rd", "4th", "11th", "12th", "13th", "21st" ...
    static std::string Ordinal(std::string_view number);
};

class Formatter_Korean final : public FormatterBase {
public:
    struct Josa {
        std::string_view AfterFinalConsonant;
        std::string_view AfterNone;
    };
    static constexpr std::array<Josa, 9> _josa{{
        {"은", "는"}, {"을", "를"}, {"이", "가"}, {"으로", "로"}, {"과", "와"},
        {"이나", "나"}, {"이라도", "라도"}, {"으로서", "로서"}, {"이나마", "나마"},
    }};

    static const Formatter_Korean Instance;
    bool DoFormat(std::string_view itemFormat, const FormatArg& argument, std::string& result) const override;
    // Whether a character is a Hangul syllable with a final consonant.
    static bool CheckJongsung(char16_t c);
};

class Formatter_Turkish final : public FormatterBase {
public:
    static const Formatter_Turkish Instance;
    bool DoFormat(std::string_view itemFormat, const FormatArg& argument, std::string& result) const override;
};

class FormatterUtils {
public:
    // "plural~one|other": true with the chosen form; false when the format is not a
    // plural item. A plural format without "|" throws an argument-out-of-range error.
    static bool TryProcessPlural(std::string_view itemFormat, const FormatArg& argument, std::string& result);
};

// Formats with the formatter of the current pack's language.
class Formatter {
public:
    static const FormatterBase& Get(GameLanguage language);
    static const FormatterBase& Instance();

    template <class... A>
        requires(sizeof...(A) >= 1 && sizeof...(A) <= 3)
    static std::string Format(std::string_view templ, const A&... args) {
        return Instance().Format(templ, args...);
    }
};

}  // namespace Localization
