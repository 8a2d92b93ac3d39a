/*
 * Turns tagged text into one styled entry per code point and can strip the tags again. Parse scans
 * from left to right, asks ReadTag at each '<', and updates bold and italic counters and stacks of
 * colours and sizes. Every entry takes its style from that state. Tag characters stay in the
 * result marked as markup, so indexes match the input; StripTags runs the same parse and drops
 * them.
 */
#include "engine/Text/RichText.h"

#include <cctype>
#include <cstdlib>

#include "engine/Text/Utf8.h"

namespace Engine {

namespace {

enum class TagKind { None, BoldOn, BoldOff, ItalicOn, ItalicOff, ColorOn, ColorOff, SizeOn, SizeOff };

// What ReadTag found. A Kind of None means the '<' is plain text. Color is meaningful only for
// ColorOn, and Size and Percent only for SizeOn.
struct Tag {
    TagKind Kind = TagKind::None;
    size_t Length = 0;
    Color32 Color;
    float Size = 0;
    bool Percent = false;
};

// Gives an empty string as soon as a character is outside ASCII, which ReadTag then treats as no
// tag.
std::string Lower(std::u32string_view s) {
    std::string out;
    for (char32_t c : s) {
        if (c > 0x7F) return {};
        out.push_back(static_cast<char>(std::tolower(static_cast<int>(c))));
    }
    return out;
}

// Reads the tag starting at text[i] == '<'.
Tag ReadTag(std::u32string_view text, size_t i) {
    Tag t;
    size_t close = text.find(U'>', i + 1);
    // Limits how far '>' may be from '<', so a stray '<' in long text does not turn a distant '>'
    // into its end.
    if (close == std::u32string_view::npos || close - i > 64) return t;
    std::u32string_view inner = text.substr(i + 1, close - i - 1);
    // In "a < b <b>" the first '<' finds the '>' of the real tag. Rejecting it here leaves the
    // second '<' to be read on its own.
    if (inner.find(U'<') != std::u32string_view::npos) return t;
    std::string body = Lower(inner);
    if (body.empty()) return t;
    // Counts both brackets: "<b>" at index 0 closes at index 2 and has length 3.
    t.Length = close - i + 1;
    if (body == "b") t.Kind = TagKind::BoldOn;
    else if (body == "/b") t.Kind = TagKind::BoldOff;
    else if (body == "i") t.Kind = TagKind::ItalicOn;
    else if (body == "/i") t.Kind = TagKind::ItalicOff;
    else if (body == "/color") t.Kind = TagKind::ColorOff;
    else if (body == "/size") t.Kind = TagKind::SizeOff;
    else if (body.rfind("color=", 0) == 0) {
        std::string v = body.substr(6);
        // Strips one pair of matching quotes, single or double; an unmatched quote stays and makes
        // the value invalid.
        if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front()) v = v.substr(1, v.size() - 2);
        if (RichText::ParseColor(v, t.Color)) t.Kind = TagKind::ColorOn;
    } else if (body.rfind("size=", 0) == 0) {
        std::string v = body.substr(5);
        if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front()) v = v.substr(1, v.size() - 2);
        bool percent = !v.empty() && v.back() == '%';
        if (percent) v.pop_back();
        if (!v.empty()) {
            char* end = nullptr;
            double d = std::strtod(v.c_str(), &end);
            // The whole value must be a number, so "20px" is refused, as are zero, negative sizes
            // and those from 10000 up.
            if (end && *end == 0 && d > 0 && d < 10000) {
                t.Kind = TagKind::SizeOn;
                t.Size = static_cast<float>(d);
                t.Percent = percent;
            }
        }
    }
    // A known tag name with a bad value ends up here too, and its characters are shown as plain
    // text.
    if (t.Kind == TagKind::None) t.Length = 0;
    return t;
}

int Hex(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

bool RichText::ParseColor(std::string_view v, Color32& out) {
    if (!v.empty() && v[0] == '#') {
        std::string_view h = v.substr(1);
        // Checks every digit first, because the helpers below use Hex without looking for -1.
        for (char c : h)
            if (Hex(c) < 0) return false;
        auto pair = [&](size_t k) { return static_cast<std::uint8_t>(Hex(h[k]) * 16 + Hex(h[k + 1])); };
        // Multiplying by 17 repeats the digit, as in the short form of CSS colours: 'f' gives 255
        // and '8' gives 136, which is 0x88.
        auto single = [&](size_t k) { return static_cast<std::uint8_t>(Hex(h[k]) * 17); };
        if (h.size() == 6) { out = Color32(pair(0), pair(2), pair(4), 255); return true; }
        if (h.size() == 8) { out = Color32(pair(0), pair(2), pair(4), pair(6)); return true; }
        if (h.size() == 3) { out = Color32(single(0), single(1), single(2), 255); return true; }
        if (h.size() == 4) { out = Color32(single(0), single(1), single(2), single(3)); return true; }
        return false;
    }
    struct Named { const char* Name; Color32 Value; };
    static const Named names[] = {
        {"red", {255, 0, 0}}, {"green", {0, 128, 0}}, {"blue", {0, 0, 255}}, {"white", {255, 255, 255}},
        {"black", {0, 0, 0}}, {"yellow", {255, 255, 0}}, {"cyan", {0, 255, 255}}, {"magenta", {255, 0, 255}},
        {"orange", {255, 165, 0}}, {"purple", {160, 32, 240}}, {"grey", {128, 128, 128}}, {"gray", {128, 128, 128}},
    };
    // Lowercases here as well, since callers other than ReadTag may pass a name in any case.
    std::string lower;
    for (char c : v) lower.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
    for (const auto& n : names)
        if (lower == n.Name) { out = n.Value; return true; }
    return false;
}

std::vector<RichCharacter> RichText::Parse(std::u32string_view text, const RichTextBase& base, bool richText) {
    std::vector<RichCharacter> out(text.size());
    // Counters rather than flags, so in "<b><b>x</b>y" the y is still bold.
    int bold = 0, italic = 0;
    // The base value at the bottom of each stack is never popped, so back() is valid even after
    // surplus closing tags.
    std::vector<Color32> colors{base.Color};
    std::vector<float> sizes{base.Size};
    size_t i = 0;
    while (i < text.size()) {
        Tag tag;
        if (richText && text[i] == U'<') tag = ReadTag(text, i);
        if (tag.Kind != TagKind::None) {
            switch (tag.Kind) {
                case TagKind::BoldOn: ++bold; break;
                // A closing tag with nothing open changes no state but still counts as markup, so
                // it is not shown.
                case TagKind::BoldOff: if (bold > 0) --bold; break;
                case TagKind::ItalicOn: ++italic; break;
                case TagKind::ItalicOff: if (italic > 0) --italic; break;
                case TagKind::ColorOn: colors.push_back(tag.Color); break;
                case TagKind::ColorOff: if (colors.size() > 1) colors.pop_back(); break;
                // A percentage is taken of the base size, not of the enclosing tag: with a base of
                // 36, "<size=50%>" inside "<size=20>" gives 18.
                case TagKind::SizeOn: sizes.push_back(tag.Percent ? base.Size * tag.Size / 100.0f : tag.Size); break;
                case TagKind::SizeOff: if (sizes.size() > 1) sizes.pop_back(); break;
                default: break;
            }
            // The tag's own characters carry the style in force after the tag, for an opening as
            // for a closing one.
            for (size_t k = 0; k < tag.Length; ++k) {
                RichCharacter& c = out[i + k];
                c.Character = text[i + k];
                c.IsMarkup = true;
                c.Bold = bold > 0 || base.Bold;
                c.Italic = italic > 0 || base.Italic;
                c.Color = colors.back();
                c.Size = sizes.back();
            }
            i += tag.Length;
            continue;
        }
        RichCharacter& c = out[i];
        c.Character = text[i];
        // A base that is already bold stays bold whatever the tags say.
        c.Bold = bold > 0 || base.Bold;
        c.Italic = italic > 0 || base.Italic;
        c.Color = colors.back();
        c.Size = sizes.back();
        ++i;
    }
    return out;
}

std::string RichText::StripTags(std::string_view utf8) {
    std::u32string text = Utf8::Decode(utf8);
    // A default base is enough, because only the markup flag and the character are read.
    auto chars = Parse(text, {}, true);
    std::u32string out;
    for (const auto& c : chars)
        if (!c.IsMarkup) out.push_back(c.Character);
    return Utf8::Encode(out);
}

}  // namespace Engine
