/*
 * Splits a laid-out text into graphemes and reveals them one after another by raising the text's
 * visible glyph count, with a delay after each. A run keeps the request number it took at its
 * start; a new run and every stop raise that number, and a run that wakes to find its own outdated
 * returns without touching the text. Stopping therefore needs no handle on the running task.
 */
#include "ScenarioPlayer.Impl/TextTyper.h"

#include <exception>

#include "engine/Scene/Ref.h"
#include "engine/Tasks/FrameWaits.h"
#include "engine/Text/TextLayout.h"
#include "engine/UI/Text.h"

namespace ScenarioPlayer {

namespace {

bool InRange(char32_t c, char32_t a, char32_t b) { return c >= a && c <= b; }

// Code points that join the grapheme before them.
bool IsExtend(char32_t c) {
    return InRange(c, 0x0300, 0x036F) || InRange(c, 0x1AB0, 0x1AFF) || InRange(c, 0x1DC0, 0x1DFF) ||
           InRange(c, 0x20D0, 0x20FF) || InRange(c, 0xFE20, 0xFE2F) || InRange(c, 0xFE00, 0xFE0F) ||
           InRange(c, 0xE0100, 0xE01EF) || InRange(c, 0x3099, 0x309A) || InRange(c, 0x1F3FB, 0x1F3FF) ||
           c == 0x200D;
}
bool IsHangulL(char32_t c) { return InRange(c, 0x1100, 0x115F) || InRange(c, 0xA960, 0xA97C); }
bool IsHangulV(char32_t c) { return InRange(c, 0x1160, 0x11A7) || InRange(c, 0xD7B0, 0xD7C6); }
bool IsHangulT(char32_t c) { return InRange(c, 0x11A8, 0x11FF) || InRange(c, 0xD7CB, 0xD7FB); }
// Precomposed syllables come in groups of 28 per lead and vowel, the first without a final
// consonant: 0xAC00 leaves 0 and is LV, 0xAC01 leaves 1 and is LVT.
bool IsHangulLV(char32_t c) { return InRange(c, 0xAC00, 0xD7A3) && (c - 0xAC00) % 28 == 0; }
bool IsHangulLVT(char32_t c) { return InRange(c, 0xAC00, 0xD7A3) && (c - 0xAC00) % 28 != 0; }
bool IsRegional(char32_t c) { return InRange(c, 0x1F1E6, 0x1F1FF); }

// Whether `c` continues the grapheme whose last code point is `prev`.
bool Continues(char32_t prev, char32_t c, int regionalRun) {
    // Tested first, so a combining mark after a line feed starts its own grapheme.
    if (prev == '\n' || c == '\n') return false;
    if (IsExtend(c)) return true;
    if (prev == 0x200D) return true;  // the code point after a zero-width joiner
    if (IsHangulL(prev) && (IsHangulL(c) || IsHangulV(c) || IsHangulLV(c) || IsHangulLVT(c))) return true;
    if ((IsHangulV(prev) || IsHangulLV(prev)) && (IsHangulV(c) || IsHangulT(c))) return true;
    if ((IsHangulT(prev) || IsHangulLVT(prev)) && IsHangulT(c)) return true;
    // Flags are pairs: of four regional letters the second sees a run of 1 and joins, the third
    // sees 2 and starts anew, the fourth sees 3 and joins.
    if (IsRegional(prev) && IsRegional(c) && regionalRun % 2 == 1) return true;
    return false;
}

}  // namespace

bool TextTyper::IsPunctuation(char32_t c) {
    switch (c) {
    case 0x21: case 0x2C: case 0x2E: case 0x3F:
    case 0xFF01: case 0xFF0C: case 0xFF1F:
    case 0x3001: case 0x3002:
    case 0x2026:
        return true;
    default:
        return false;
    }
}

std::vector<TypedGrapheme> TextTyper::Graphemes(const Engine::TextLayout& layout) {
    std::vector<TypedGrapheme> out;
    std::size_t quad = 0;
    // The cursor only moves forward, so quads must come in rising character order. For "a b", with
    // no quad for the space, the counts are 1, 1 and 2.
    auto quadsThrough = [&](int characterIndex) {
        while (quad < layout.quads.size() && layout.quads[quad].characterIndex <= characterIndex) ++quad;
        return static_cast<int>(quad);
    };
    char32_t prev = 0;
    int regionalRun = 0;
    for (const auto& ch : layout.characters) {
        // Leaves prev alone, so a tag between a letter and its mark does not part them.
        if (ch.isMarkup) continue;
        const char32_t c = ch.character;
        if (!out.empty() && Continues(prev, c, regionalRun)) {
            out.back().QuadsThrough = quadsThrough(ch.index);
        } else {
            out.push_back({c, quadsThrough(ch.index)});
        }
        regionalRun = IsRegional(c) ? regionalRun + 1 : 0;
        prev = c;
    }
    return out;
}

void TextTyper::SetVisible(int count) {
    _visibleGlyphCount = count;
    if (_textComp) _textComp->SetVisibleGlyphCount(count);
}

Engine::Task<void> TextTyper::TypeTextAsync(std::string text, float initialDelay, Engine::CancellationToken token) {
    // The component can be destroyed during an await, so self is tested after each one before a
    // member is read.
    Engine::Ref<TextTyper> self(this);
    const int request = ++_requestToken;
    _isTyping = true;
    if (_textComp) _textComp->SetText(text);
    SetVisible(0);
    try {
        if (initialDelay != 0) co_await Engine::Delay(initialDelay, Engine::DelayType::Scaled, token);
        if (!self || request != _requestToken) co_return;
        std::vector<TypedGrapheme> graphemes;
        if (_textComp) graphemes = Graphemes(_textComp->GetTextInfo());
        for (std::size_t i = 0; i < graphemes.size(); ++i) {
            if (!self || request != _requestToken) co_return;  // stopped by whoever stopped it
            const TypedGrapheme& g = graphemes[i];
            float wait = _normalTypingDelay;
            // Blanks wait too but reveal nothing. In "Hi, you." the comma takes 0.144 s and the
            // other seven graphemes, the final stop included, 0.018 s each: 0.27 s in all.
            if (g.First != U' ' && g.First != U'\n') {
                SetVisible(g.QuadsThrough);
                if (EventListener) EventListener->OnPrintCharacter();
                if (IsPunctuation(g.First) && i + 1 < graphemes.size()) wait = _punctuationTypingDelay;
            }
            co_await Engine::Delay(wait, Engine::DelayType::Scaled, token);
        }
        if (!self || request != _requestToken) co_return;
        _isTyping = false;
        SetVisible(-1);
    } catch (...) {
        // After a cancel or failure the visible count stays where it was, and only the current run
        // clears the typing flag.
        if (self && request == _requestToken) {
            ++_requestToken;
            _isTyping = false;
        }
        throw;
    }
}

void TextTyper::Skip() {
    // The run's pending delay is not cut short; its task ends when that delay does.
    ++_requestToken;
    _isTyping = false;
    SetVisible(-1);
}

void TextTyper::Freeze() {
    ++_requestToken;
    _isTyping = false;
}

void TextTyper::Cleanup() {
    ++_requestToken;
    _isTyping = false;
    SetVisible(-1);
    if (_textComp) _textComp->SetText("");
}

void TextTyper::OnDisable() {
    ++_requestToken;
    _isTyping = false;
}

void TextTyper::OnDestroy() {
    ++_requestToken;
    _isTyping = false;
}

}  // namespace ScenarioPlayer
