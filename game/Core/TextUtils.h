#pragma once
// Text helpers: removal of rich-text tags for typewriter text, and the percent
// format that shows a fraction with as few decimals as it needs.
#include <string>

namespace Core {

class TextUtils {
public:
    // The text without its <b>, <i>, colour and size tags (opening and closing);
    // other tags and stray "<" stay. Returns a copy of the input when nothing goes.
    static std::string RemoveRichTextTags(const std::string& text);
    // "P0", "P1" or "P2" for a fraction such as 0.5, 0.125 or 0.1234.
    static const char* GetPercentageFormatSpecifier(float value);
};

}  // namespace Core
