/*
 * Strips rich text tags in one pass from left to right, and picks a percent format by the decimals
 * a value needs.
 */
#include "Core/TextUtils.h"

#include <cmath>
#include <string_view>

namespace Core {

std::string TextUtils::RemoveRichTextTags(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    const std::string_view t = text;
    size_t p = 0;
    while (true) {
        const size_t k = t.find('<', p);
        if (k == std::string_view::npos || k == t.size() - 1) {
            out.append(t.substr(p));
            break;
        }
        const size_t s = t[k + 1] == '/' ? k + 2 : k + 1;
        const std::string_view name = t.substr(s);
        // Color and size match by prefix because a value may follow the name, as in "<color=red>".
        const bool recognised =
            name.starts_with("b>") || name.starts_with("i>") || name.starts_with("color") || name.starts_with("size");
        if (recognised) {
            const size_t g = t.find('>', s);
            if (g == std::string_view::npos) {
                out.append(t.substr(p));
                break;
            }
            out.append(t.substr(p, k - p));
            p = g + 1;
        } else {
            // Keeps the "<" or "</" as text and resumes right after it, so "a<<b>c" becomes "a<c".
            out.append(t.substr(p, s - p));
            p = s;
        }
    }
    return out.size() == text.size() ? text : out;
}

const char* TextUtils::GetPercentageFormatSpecifier(float value) {
    const float hundred = value * 100.0f;
    // Both tolerances equal 0.00005 of the value, half the last digit P2 shows: 0.25 gives P0,
    // 0.125 gives P1 and 0.1234 gives P2.
    if (std::fabs(hundred - std::nearbyint(hundred)) < 0.005f) return "P0";
    const float thousand = value * 1000.0f;
    if (std::fabs(thousand - std::nearbyint(thousand)) < 0.05f) return "P1";
    return "P2";
}

}  // namespace Core
