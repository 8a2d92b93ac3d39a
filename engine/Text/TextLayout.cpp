#include "engine/Text/TextLayout.h"

#include <cmath>

#include "engine/Text/RichText.h"
#include "engine/Text/Utf8.h"

namespace Engine {

namespace {

bool IsBlank(char32_t c) { return c == U' ' || c == U'\t' || c == 0x3000; }

// Characters after or before which a line may break without a space (CJK scripts other
// than Hangul, which breaks at spaces).
bool BreaksAnywhere(char32_t c) {
    return (c >= 0x2E80 && c <= 0x2FFF) || (c >= 0x3000 && c <= 0x30FF) || (c >= 0x3400 && c <= 0x4DBF) ||
           (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFF00 && c <= 0xFFEF);
}

// Marks that must not start a line: closing punctuation and brackets, and in Japanese
// the small kana, the iteration marks and the long-vowel mark, which belong to the
// character before them.
bool NoLineStart(char32_t c) {
    switch (c) {
        case 0x3001: case 0x3002: case 0xFF0C: case 0xFF0E: case 0xFF01: case 0xFF1F: case 0x300D: case 0x300F:
        case 0xFF09: case 0x30FC: case U',': case U'.': case U'!': case U'?': case 0x2026:
        case 0xFF1A: case 0xFF1B: case 0x3009: case 0x300B: case 0x3011: case 0x3015: case 0xFF3D: case 0xFF5D:
        case 0x30FB: case 0x3005: case 0x309D: case 0x309E: case 0x30FD: case 0x30FE:
        case 0x3041: case 0x3043: case 0x3045: case 0x3047: case 0x3049: case 0x3063: case 0x3083: case 0x3085:
        case 0x3087: case 0x308E: case 0x3095: case 0x3096:
        case 0x30A1: case 0x30A3: case 0x30A5: case 0x30A7: case 0x30A9: case 0x30C3: case 0x30E3: case 0x30E5:
        case 0x30E7: case 0x30EE: case 0x30F5: case 0x30F6:
            return true;
        default:
            return false;
    }
}

// Opening brackets and quotes, which must not end a line.
bool NoLineEnd(char32_t c) {
    switch (c) {
        case 0x3008: case 0x300A: case 0x300C: case 0x300E: case 0x3010: case 0x3014: case 0xFF08: case 0xFF3B:
        case 0xFF5B: case 0x201C: case 0x2018: case U'(': case U'[': case U'{': case 0x00AB:
            return true;
        default:
            return false;
    }
}

// Punctuation that stays on the line of the word before it even across a space, as
// French sets it ("Coussin ?", "ceci :", "« oui »").
bool StaysAfterSpace(char32_t c) {
    switch (c) {
        case U'?': case U'!': case U':': case U';': case U')': case U']': case U'}': case 0x00BB:
            return true;
        default:
            return false;
    }
}

FontStyle StyleOf(bool bold, bool italic, FontStyle base) {
    bool b = bold || base == FontStyle::Bold || base == FontStyle::BoldAndItalic;
    bool i = italic || base == FontStyle::Italic || base == FontStyle::BoldAndItalic;
    return b && i ? FontStyle::BoldAndItalic : b ? FontStyle::Bold : i ? FontStyle::Italic : FontStyle::Normal;
}

struct Shaped {
    RichCharacter rich;
    FontFace* face = nullptr;
    float advance = 0;
    float kern = 0;  // added before this character
};

// Each character's face (fallbacks for what the font lacks), advance and kerning.
std::vector<Shaped> Shape(const std::vector<RichCharacter>& rich, const TextSettings& s, float scale) {
    std::vector<Shaped> shaped(rich.size());
    FontFace* prevFace = nullptr;
    char32_t prevChar = 0;
    for (size_t i = 0; i < rich.size(); ++i) {
        Shaped& sh = shaped[i];
        sh.rich = rich[i];
        int px = std::max(1, static_cast<int>(std::lround(rich[i].Size * scale)));
        FontStyle style = StyleOf(rich[i].Bold, rich[i].Italic, s.fontStyle);
        if (!s.font) continue;
        sh.face = rich[i].IsMarkup ? s.font->Face(px, style) : s.font->FaceFor(rich[i].Character, px, style);
        if (!sh.face || rich[i].IsMarkup || rich[i].Character == U'\n' || rich[i].Character == U'\r') continue;
        sh.advance = sh.face->Glyph(rich[i].Character).Advance;
        if (prevFace == sh.face && prevChar) sh.kern = sh.face->Kerning(prevChar, rich[i].Character);
        prevFace = sh.face;
        prevChar = rich[i].Character;
    }
    return shaped;
}

using LineRanges = std::vector<std::pair<size_t, size_t>>;  // [begin, end) of each line

// Whether a line may break after the blank at `i`: not before punctuation that keeps to
// the word before it, nor after an opening quote or bracket.
bool BreaksAfterBlank(const std::vector<Shaped>& shaped, size_t i) {
    size_t n = i + 1;
    while (n < shaped.size() && (shaped[n].rich.IsMarkup || IsBlank(shaped[n].rich.Character))) ++n;
    if (n < shaped.size() && StaysAfterSpace(shaped[n].rich.Character)) return false;
    size_t p = i;
    while (p > 0 && (shaped[p - 1].rich.IsMarkup || IsBlank(shaped[p - 1].rich.Character))) --p;
    return p == 0 || !NoLineEnd(shaped[p - 1].rich.Character);
}

// The last character before `i` that is not markup (0 when none).
char32_t PreviousCharacter(const std::vector<Shaped>& shaped, size_t i) {
    while (i > 0) {
        --i;
        if (!shaped[i].rich.IsMarkup) return shaped[i].rich.Character;
    }
    return 0;
}

// Breaks into lines at line feeds and, when wrapping, before what would pass the box's
// width: at the last blank or CJK break chance, else inside the word (which then does
// not fit). Clears `fits` for a word wider than the box.
LineRanges BreakLines(const std::vector<Shaped>& shaped, const TextSettings& s, float ppu, bool& fits) {
    LineRanges ranges;
    float maxWidth = s.wrap && s.extents.x > 0 ? s.extents.x * ppu : INFINITY;
    size_t lineStart = 0;
    float cursor = 0;
    size_t breakAt = SIZE_MAX;  // index where the next line would start after a break
    bool hasInk = false;
    for (size_t i = 0; i < shaped.size(); ++i) {
        const Shaped& sh = shaped[i];
        char32_t c = sh.rich.Character;
        if (sh.rich.IsMarkup) continue;
        if (c == U'\n') {
            ranges.emplace_back(lineStart, i + 1);
            lineStart = i + 1;
            cursor = 0;
            breakAt = SIZE_MAX;
            hasInk = false;
            continue;
        }
        if (IsBlank(c)) {
            cursor += sh.kern + sh.advance;
            if (BreaksAfterBlank(shaped, i)) breakAt = i + 1;
            continue;
        }
        if (BreaksAnywhere(c) && hasInk && !NoLineStart(c) && !NoLineEnd(PreviousCharacter(shaped, i))) breakAt = i;
        float end = cursor + sh.kern + sh.advance;
        if (end > maxWidth + 0.01f && hasInk) {
            size_t next = breakAt != SIZE_MAX && breakAt > lineStart ? breakAt : i;
            if (next == i && breakAt == SIZE_MAX) fits = false;  // a word wider than the box
            // Markup right before the break stays with the new line.
            while (next > lineStart + 1 && shaped[next - 1].rich.IsMarkup) --next;
            ranges.emplace_back(lineStart, next);
            lineStart = next;
            // Re-measure the carried-over characters.
            cursor = 0;
            hasInk = false;
            breakAt = SIZE_MAX;
            for (size_t k = lineStart; k < i; ++k) {
                if (shaped[k].rich.IsMarkup) continue;
                cursor += (hasInk ? shaped[k].kern : 0) + shaped[k].advance;
                if (!IsBlank(shaped[k].rich.Character)) hasInk = true;
                else if (BreaksAfterBlank(shaped, k)) breakAt = k + 1;
            }
            end = cursor + (hasInk ? sh.kern : 0) + sh.advance;
        }
        cursor = end;
        hasInk = true;
        if (BreaksAnywhere(c)) {
            // A break may follow, unless the next character must not start a line.
            size_t n = i + 1;
            while (n < shaped.size() && shaped[n].rich.IsMarkup) ++n;
            if (!NoLineEnd(c) && (n >= shaped.size() || !NoLineStart(shaped[n].rich.Character))) breakAt = i + 1;
        }
    }
    ranges.emplace_back(lineStart, shaped.size());
    return ranges;
}

// Lines one below the other from y = 0 down, each as tall as its tallest face, and the
// characters along them (pen positions, advances, colours, sizes).
void PlaceLines(const std::vector<Shaped>& shaped, const LineRanges& ranges, const TextSettings& s, float scale,
                float ppu, TextLayout& out) {
    out.characters.resize(shaped.size());
    float top = 0;
    FontFace* baseFace = s.font ? s.font->Face(std::max(1, static_cast<int>(std::lround(s.fontSize * scale * ppu))),
                                               s.fontStyle)
                                : nullptr;
    for (size_t li = 0; li < ranges.size(); ++li) {
        auto [b, e] = ranges[li];
        TextLineInfo line;
        line.firstCharacterIndex = static_cast<int>(b);
        line.lastCharacterIndex = static_cast<int>(e) - 1;
        line.characterCount = static_cast<int>(e - b);
        float ascent = 0, descent = 0, lineHeight = 0;
        bool any = false;
        for (size_t i = b; i < e; ++i) {
            FontFace* f = shaped[i].face;
            if (!f || shaped[i].rich.IsMarkup) continue;
            ascent = std::max(ascent, f->Ascent());
            descent = std::min(descent, f->Descent());
            lineHeight = std::max(lineHeight, f->LineHeight());
            any = true;
        }
        if (!any) {
            FontFace* f = b < shaped.size() && shaped[b].face ? shaped[b].face : baseFace;
            if (f) {
                ascent = f->Ascent();
                descent = f->Descent();
                lineHeight = f->LineHeight();
            }
        }
        lineHeight = std::max(lineHeight, ascent - descent);
        line.top = top;
        line.height = lineHeight * s.lineSpacing;
        line.baseline = top - ascent;
        float x = 0, width = 0;
        bool first = true;
        for (size_t i = b; i < e; ++i) {
            const Shaped& sh = shaped[i];
            TextCharacterInfo& ci = out.characters[i];
            ci.index = static_cast<int>(i);
            ci.character = sh.rich.Character;
            ci.isMarkup = sh.rich.IsMarkup;
            ci.lineNumber = static_cast<int>(li);
            ci.color = sh.rich.Color;
            ci.size = sh.rich.Size * scale;
            ci.baseline = line.baseline;
            if (!sh.rich.IsMarkup && sh.rich.Character != U'\n') {
                if (!first) x += sh.kern;
                first = false;
            }
            ci.cursorX = x;
            ci.advance = sh.rich.IsMarkup || sh.rich.Character == U'\n' ? 0 : sh.advance;
            x += ci.advance;
            if (!sh.rich.IsMarkup && !IsBlank(sh.rich.Character) && sh.rich.Character != U'\n') width = x;
        }
        line.width = width;
        out.lines.push_back(line);
        out.preferredWidth = std::max(out.preferredWidth, width);
        top -= line.height;
    }
    out.preferredHeight = -top;
}

// Shifts lines for the alignment in the box and tells whether the text fits it.
void Align(const TextSettings& s, float ppu, TextLayout& out) {
    int h = static_cast<int>(s.alignment) % 3, v = static_cast<int>(s.alignment) / 3;
    float boxW = s.extents.x * ppu, boxH = s.extents.y * ppu;
    float dy = v == 0 ? 0 : -(boxH - out.preferredHeight) * (v == 1 ? 0.5f : 1.0f);
    for (auto& line : out.lines) {
        line.offsetX = h == 0 ? 0 : (boxW - line.width) * (h == 1 ? 0.5f : 1.0f);
        line.top += dy;
        line.baseline += dy;
    }
    if (out.preferredHeight > boxH + 0.01f && boxH > 0) out.fits = false;
    if (!s.wrap && out.preferredWidth > boxW + 0.01f && boxW > 0) out.fits = false;
}

// Final character rectangles and the glyph quads, in character order.
void EmitQuads(const std::vector<Shaped>& shaped, TextLayout& out) {
    for (auto& ci : out.characters) {
        const TextLineInfo& line = out.lines[ci.lineNumber];
        ci.cursorX += line.offsetX;
        ci.baseline = line.baseline;
        ci.rect = Rect(ci.cursorX, line.top - line.height, ci.advance, line.height);
        const Shaped& sh = shaped[ci.index];
        if (ci.isMarkup || !sh.face || IsBlank(ci.character) || ci.character == U'\n') continue;
        const GlyphInfo& g = sh.face->Glyph(ci.character);
        if (!g.Atlas) continue;
        ci.isVisible = true;
        GlyphQuad q;
        q.characterIndex = ci.index;
        q.texture = g.Atlas;
        float x0 = ci.cursorX + g.InkX, y0 = ci.baseline + g.InkY;
        float x1 = x0 + g.InkWidth, y1 = y0 + g.InkHeight;
        float u0 = g.Uv.x, u1 = g.Uv.x + g.Uv.width, v0 = g.Uv.y, v1 = g.Uv.y + g.Uv.height;
        q.vertices[0] = {{x0, y0}, ci.color, {u0, v1}};
        q.vertices[1] = {{x0, y1}, ci.color, {u0, v0}};
        q.vertices[2] = {{x1, y1}, ci.color, {u1, v0}};
        q.vertices[3] = {{x1, y0}, ci.color, {u1, v1}};
        out.quads.push_back(q);
    }
}

// Device pixels to layout units.
void ToLayoutUnits(float k, TextLayout& out) {
    for (auto& c : out.characters) {
        c.cursorX *= k;
        c.baseline *= k;
        c.advance *= k;
        c.rect = Rect(c.rect.x * k, c.rect.y * k, c.rect.width * k, c.rect.height * k);
    }
    for (auto& l : out.lines) {
        l.top *= k;
        l.height *= k;
        l.baseline *= k;
        l.width *= k;
        l.offsetX *= k;
    }
    for (auto& q : out.quads)
        for (auto& v : q.vertices) v.position = v.position * k;
    out.preferredWidth *= k;
    out.preferredHeight *= k;
}

TextLayout LayoutAt(std::u32string_view text, const TextSettings& s, float fontSize) {
    TextLayout out;
    out.fontSize = fontSize;
    float scale = s.fontSize > 0 ? fontSize / s.fontSize : 1;
    RichTextBase base;
    base.Color = Color32::FromColor(s.color);
    base.Size = s.fontSize;
    // Laid out in device pixels, then brought back to layout units.
    const float ppu = s.pixelsPerUnit > 0 ? s.pixelsPerUnit : 1;
    const std::vector<Shaped> shaped = Shape(RichText::Parse(text, base, s.richText), s, scale * ppu);
    const LineRanges ranges = BreakLines(shaped, s, ppu, out.fits);
    PlaceLines(shaped, ranges, s, scale, ppu, out);
    Align(s, ppu, out);
    EmitQuads(shaped, out);
    if (ppu != 1) ToLayoutUnits(1 / ppu, out);
    return out;
}

}  // namespace

TextLayout LayoutText(std::u32string_view text, const TextSettings& s) {
    if (!s.autoSize) return LayoutAt(text, s, s.fontSize);
    int lo = std::max(1, static_cast<int>(std::ceil(s.minSize)));
    int hi = std::max(lo, static_cast<int>(std::floor(s.maxSize)));
    // The largest whole size that fits; the smallest when none does.
    TextLayout best = LayoutAt(text, s, static_cast<float>(lo));
    if (!best.fits) return best;
    int good = lo;
    while (lo < hi) {
        int mid = lo + (hi - lo + 1) / 2;
        TextLayout l = LayoutAt(text, s, static_cast<float>(mid));
        if (l.fits) {
            lo = mid;
            good = mid;
            best = std::move(l);
        } else {
            hi = mid - 1;
        }
    }
    (void)good;
    return best;
}

TextLayout LayoutText(std::string_view utf8, const TextSettings& s) { return LayoutText(Utf8::Decode(utf8), s); }

}  // namespace Engine
