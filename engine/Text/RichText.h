#pragma once
// Rich-text tags: <b>, <i>, <color=#RRGGBB[AA]> or <color=name>, <size=N> or <size=N%>, and
// their closing tags. A tag that is not one of these, or is malformed, is plain text.
// Every character of the text keeps its index (in code points); tag characters are marked
// as markup, take no room and draw nothing.
#include <string>
#include <string_view>
#include <vector>

#include "engine/Core/Math.h"

namespace Engine {

struct RichCharacter {
    char32_t Character = 0;
    bool IsMarkup = false;
    bool Bold = false;
    bool Italic = false;
    Color32 Color;
    float Size = 0;
};

struct RichTextBase {
    bool Bold = false;
    bool Italic = false;
    Color32 Color;
    float Size = 36;
};

namespace RichText {
// One entry per code point of text.
std::vector<RichCharacter> Parse(std::u32string_view text, const RichTextBase& base, bool richText = true);
// The text with every recognised tag removed.
std::string StripTags(std::string_view utf8);
// "#RGB", "#RRGGBB", "#RRGGBBAA" or a colour name (red, green, blue, white, black, yellow,
// cyan, magenta, orange, purple, grey/gray); false when not a colour.
bool ParseColor(std::string_view value, Color32& out);
}  // namespace RichText

}  // namespace Engine
