#pragma once
// Djb2 string hash over UTF-16 code units. Every text set and every named text key
// is the folded 32-bit form of this hash, so the values are fixed by the names alone.
//
// h starts at 5381; for each UTF-16 code unit: h = h * 33 + (unit & 0xFF), modulo
// 2^64. Only the low byte of a code unit takes part, so characters that differ only
// in their high byte hash alike. HashUint folds the 64 bits (low XOR high).
//
// The std::string_view overloads take UTF-8 and hash the UTF-16 code units it
// decodes to (a character above U+FFFF is two surrogate units; a malformed byte
// counts as U+FFFD). All forms are constexpr, so names hash at compile time.
#include <cstdint>
#include <string_view>

namespace Localization {

class Djb2 {
public:
    static constexpr std::uint64_t Seed = 5381;

    static constexpr std::uint64_t Hash(std::u16string_view text) {
        std::uint64_t h = Seed;
        for (char16_t unit : text) h = Step(h, unit);
        return h;
    }
    static constexpr std::uint32_t HashUint(std::u16string_view text) { return Fold(Hash(text)); }
    static constexpr std::int32_t HashInt(std::u16string_view text) {
        return static_cast<std::int32_t>(HashUint(text));
    }

    static constexpr std::uint64_t Hash(std::string_view utf8) {
        std::uint64_t h = Seed;
        std::size_t i = 0;
        while (i < utf8.size()) {
            char32_t cp = DecodeUtf8(utf8, i);
            if (cp >= 0x10000) {
                cp -= 0x10000;
                h = Step(h, static_cast<char16_t>(0xD800 + (cp >> 10)));
                h = Step(h, static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
            } else {
                h = Step(h, static_cast<char16_t>(cp));
            }
        }
        return h;
    }
    static constexpr std::uint32_t HashUint(std::string_view utf8) { return Fold(Hash(utf8)); }
    static constexpr std::int32_t HashInt(std::string_view utf8) {
        return static_cast<std::int32_t>(HashUint(utf8));
    }
    // Literals: without these, a string literal would be ambiguous between the views.
    static constexpr std::uint64_t Hash(const char* utf8) { return Hash(std::string_view(utf8)); }
    static constexpr std::uint32_t HashUint(const char* utf8) { return HashUint(std::string_view(utf8)); }
    static constexpr std::int32_t HashInt(const char* utf8) { return HashInt(std::string_view(utf8)); }

    // Decodes one code point at `i` and advances `i`; malformed input gives U+FFFD
    // and skips one byte, as a lenient UTF-8 decoder does.
    static constexpr char32_t DecodeUtf8(std::string_view s, std::size_t& i) {
        const auto b0 = static_cast<unsigned char>(s[i]);
        if (b0 < 0x80) {
            ++i;
            return b0;
        }
        int extra = 0;
        char32_t cp = 0, min = 0;
        if ((b0 & 0xE0) == 0xC0) { extra = 1; cp = b0 & 0x1F; min = 0x80; }
        else if ((b0 & 0xF0) == 0xE0) { extra = 2; cp = b0 & 0x0F; min = 0x800; }
        else if ((b0 & 0xF8) == 0xF0) { extra = 3; cp = b0 & 0x07; min = 0x10000; }
        else { ++i; return 0xFFFD; }
        if (i + static_cast<std::size_t>(extra) >= s.size()) {
            ++i;
            return 0xFFFD;
        }
        for (int k = 1; k <= extra; ++k) {
            const auto b = static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]);
            if ((b & 0xC0) != 0x80) { ++i; return 0xFFFD; }
            cp = (cp << 6) | (b & 0x3F);
        }
        if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) { ++i; return 0xFFFD; }
        i += static_cast<std::size_t>(extra) + 1;
        return cp;
    }

private:
    static constexpr std::uint64_t Step(std::uint64_t h, char16_t unit) {
        return h * 33u + (static_cast<std::uint64_t>(unit) & 0xFFu);
    }
    static constexpr std::uint32_t Fold(std::uint64_t h) {
        return static_cast<std::uint32_t>(h) ^ static_cast<std::uint32_t>(h >> 32);
    }
};

static_assert(Djb2::HashUint("") == 5381u);
static_assert(Djb2::Hash(u"") == 5381u);
static_assert(Djb2::HashUint("Common") == 2889805020u);
static_assert(Djb2::HashUint("TOS") == 193471163u);
static_assert(Djb2::HashUint("CommonButton_Confirm") == 145515825u);
static_assert(Djb2::HashUint(u"Common") == Djb2::HashUint("Common"));

}  // namespace Localization
