#pragma once
// Lays a (rich) text out in a box: faces per character with fallbacks, kerning, word
// wrapping (CJK characters break anywhere), alignment, line spacing and best-fit sizing.
//
// Layout space: the origin is the box's top-left corner, x to the right, y up (lines go
// down to negative y). Character indices count code points of the whole text, tags
// included: a tag's characters are markup, have zero width and sit at the cursor.
#include <memory>
#include <string_view>
#include <vector>

#include "engine/Core/Math.h"
#include "engine/Render/Renderer.h"
#include "engine/Text/Font.h"

namespace Engine {

enum class TextAnchor {
    UpperLeft, UpperCenter, UpperRight,
    MiddleLeft, MiddleCenter, MiddleRight,
    LowerLeft, LowerCenter, LowerRight,
};

struct TextSettings {
    std::shared_ptr<Font> font;
    float fontSize = 36;
    FontStyle fontStyle = FontStyle::Normal;
    Color color = Color::white();
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool richText = true;
    bool wrap = true;            // wrap at the box's width
    bool autoSize = false;       // best fit between minSize and maxSize
    float minSize = 10;
    float maxSize = 72;
    float lineSpacing = 1;       // multiplies each line's height
    Vector2 extents;             // box width and height
    // Device pixels per layout unit: glyphs are made and placed at the size they are
    // shown at (a canvas scaled to the window), positions still come in layout units.
    float pixelsPerUnit = 1;
};

struct TextCharacterInfo {
    int index = 0;
    char32_t character = 0;
    bool isMarkup = false;
    bool isVisible = false;  // draws a glyph quad
    int lineNumber = 0;
    float cursorX = 0;       // pen position before the character
    float baseline = 0;      // y of the line's baseline
    float advance = 0;       // 0 for markup and line feeds
    // (cursorX, bottom of the line, advance, line height).
    Rect rect;
    Color32 color;
    float size = 0;
};

struct TextLineInfo {
    int firstCharacterIndex = 0;
    int lastCharacterIndex = -1;  // inclusive; first - 1 for an empty text
    int characterCount = 0;
    float top = 0;      // y of the line's top edge
    float height = 0;   // the line's height (line spacing included)
    float baseline = 0;
    float width = 0;    // ink advance without trailing blanks
    float offsetX = 0;  // alignment shift of the line
};

struct GlyphQuad {
    int characterIndex = 0;
    const Texture* texture = nullptr;
    // Bottom-left, top-left, top-right, bottom-right, in layout space (y up).
    RenderVertex vertices[4];
};

struct TextLayout {
    std::vector<TextCharacterInfo> characters;
    std::vector<TextLineInfo> lines;
    std::vector<GlyphQuad> quads;  // in character order
    float fontSize = 0;            // the size used (best fit may change it)
    float preferredWidth = 0;      // widest line
    float preferredHeight = 0;     // sum of line heights
    bool fits = true;              // within the box, no word broken
};

TextLayout LayoutText(std::u32string_view text, const TextSettings& settings);
TextLayout LayoutText(std::string_view utf8, const TextSettings& settings);

}  // namespace Engine
