/*
 * Turns character ranges of a laid-out text into rectangles. The overloads taking a Text fetch its
 * layout and pass it on to the ones that do the work. GetSecretRects walks the unformatted secret,
 * converts each quoted part into a range of the formatted text and hands it to GetRects. Results
 * are appended, so rectangles already in output stay.
 */
#include "GameFeature.Album/CatDetailHelper.h"

#include "engine/Text/TextLayout.h"
#include "engine/UI/Text.h"

namespace GameFeature::Album {

int CatDetailHelper::CharCount(const std::string& utf8) {
    int n = 0;
    for (const char c : utf8) n += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
    return n;
}

void CatDetailHelper::GetRects(Engine::Text& text, int startCharIndex, int endCharIndex, std::vector<Engine::Rect>& output) {
    GetRects(text.GetTextInfo(), text.text(), startCharIndex, endCharIndex, output);
}

void CatDetailHelper::GetRects(const Engine::TextLayout& layout, const std::string& textForLog, int startCharIndex,
                               int endCharIndex, std::vector<Engine::Rect>& output) {
    if (layout.lines.empty()) {
        Logger.Error("주어진 텍스트에 어떠한 라인도 없습니다: " + textForLog);
        return;
    }
    const int count = static_cast<int>(layout.characters.size());
    // A range outside the laid-out characters (a text shorter than its source said)
    // covers what is there and nothing past it.
    if (count == 0 || startCharIndex < 0 || startCharIndex >= count || endCharIndex < startCharIndex) return;
    // With 10 characters, a range of 8 to 12 is cut to 8 to 9, while one starting at 10 has
    // already been dropped.
    if (endCharIndex >= count) endCharIndex = count - 1;

    size_t line = 0;
    // Ends on the last line that starts at or before the range, which relies on the lines being in
    // text order.
    for (size_t i = 0; i < layout.lines.size(); ++i)
        if (layout.lines[i].firstCharacterIndex <= startCharIndex) line = i;

    while (true) {
        const float h = layout.lines[line].height;
        const Engine::TextCharacterInfo& first = layout.characters[static_cast<size_t>(startCharIndex)];
        const float x = first.cursorX;
        // The bottom of the line; tall lines are trimmed a little at both edges.
        const float y = first.rect.y + (h > 48 ? 3.0f : 0.0f);
        const float height = h > 48 ? h - 6 : h;
        const size_t next = line + 1;
        if (next < layout.lines.size() && endCharIndex >= layout.lines[next].firstCharacterIndex) {
            // This piece ends just before the next line. With lines starting at 0 and 20, a range
            // of 15 to 25 gives 15 to 19, then 20 to 25.
            const int before = layout.lines[next].firstCharacterIndex - 1;
            const Engine::TextCharacterInfo& last = layout.characters[static_cast<size_t>(before)];
            output.push_back({x, y, last.cursorX + last.advance - x, height});
            startCharIndex = layout.lines[next].firstCharacterIndex;
            line = next;
            continue;
        }
        const Engine::TextCharacterInfo& last = layout.characters[static_cast<size_t>(endCharIndex)];
        output.push_back({x, y, last.cursorX + last.advance - x, height});
        return;
    }
}

void CatDetailHelper::GetSecretRects(Engine::Text& text, const std::string& source, std::vector<Engine::Rect>& output) {
    GetSecretRects(text.GetTextInfo(), text.text(), source, output);
}

void CatDetailHelper::GetSecretRects(const Engine::TextLayout& layout, const std::string& textForLog,
                                     const std::string& source, std::vector<Engine::Rect>& output) {
    // Positions are in code points: each earlier pair of quotes became 17 + 8 characters
    // of colour tags and lost its 2 quotes.
    int position = 0, pair = 0, open = -1;
    for (size_t i = 0; i < source.size(); ++i) {
        const auto c = static_cast<unsigned char>(source[i]);
        if ((c & 0xC0) == 0x80) continue;
        if (c == '"') {
            if (open < 0) {
                open = position;
            } else {
                // For a second pair whose opening quote is at source position 10, the part begins
                // at 10 + 17 + 23 = 50, right after its opening tag.
                GetRects(layout, textForLog, open + 17 + 23 * pair, position + 16 + 23 * pair, output);
                ++pair;
                open = -1;
            }
        }
        ++position;
    }
    if (open >= 0) Logger.Error("여는 따옴표와 닫는 따옴표가 짝이 맞지 않습니다: " + source);
}

}  // namespace GameFeature::Album
