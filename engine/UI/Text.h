#pragma once
// A UI text: a string (rich-text tags allowed) laid out in the rectangle with a font,
// size, style, colour, alignment, wrapping, best-fit sizing and line spacing. The layout
// query gives each character's rectangle, each line's first index, top and height, and
// the glyph quads in character order, all in the rectangle's local space (pivot at the
// origin, y up). Glyphs are made at the size the canvas shows them (its scale factor), so
// a window of any size draws them crisp and unstretched; the layout follows the canvas's
// scale when it is drawn.
#include <memory>
#include <string>

#include "engine/Text/TextLayout.h"
#include "engine/UI/Graphic.h"

namespace Engine {

class Text : public Graphic {
public:
    // DejaVu Sans with Noto Sans CJK as fallback, from the system's fonts.
    static std::shared_ptr<Font> DefaultFont();

    const std::string& text() const { return _text; }
    void SetText(std::string t);
    const std::shared_ptr<Font>& font() const { return _font; }
    void SetFont(std::shared_ptr<Font> f) { _font = std::move(f); Invalidate(); }
    float fontSize() const { return _fontSize; }
    void SetFontSize(float s) { _fontSize = s; Invalidate(); }
    FontStyle fontStyle() const { return _fontStyle; }
    void SetFontStyle(FontStyle s) { _fontStyle = s; Invalidate(); }
    TextAnchor alignment() const { return _alignment; }
    void SetAlignment(TextAnchor a) { _alignment = a; Invalidate(); }
    bool supportRichText() const { return _richText; }
    void SetSupportRichText(bool r) { _richText = r; Invalidate(); }
    bool wrap() const { return _wrap; }
    void SetWrap(bool w) { _wrap = w; Invalidate(); }
    bool resizeTextForBestFit() const { return _bestFit; }
    void SetResizeTextForBestFit(bool b) { _bestFit = b; Invalidate(); }
    float resizeTextMinSize() const { return _minSize; }
    void SetResizeTextMinSize(float s) { _minSize = s; Invalidate(); }
    float resizeTextMaxSize() const { return _maxSize; }
    void SetResizeTextMaxSize(float s) { _maxSize = s; Invalidate(); }
    float lineSpacing() const { return _lineSpacing; }
    void SetLineSpacing(float s) { _lineSpacing = s; Invalidate(); }
    void SetColor(Color c) override;

    // Glyphs drawn: -1 all, n the first n glyph quads (typewriter reveal).
    int visibleGlyphCount() const { return _visibleGlyphs; }
    void SetVisibleGlyphCount(int n) { _visibleGlyphs = n; SetVerticesDirty(); }

    // Lays the text out now if anything changed, and returns the layout (local space).
    const TextLayout& GetTextInfo();
    void ForceMeshUpdate() { GetTextInfo(); }
    float preferredWidth() { return GetTextInfo().preferredWidth; }
    float preferredHeight() { return GetTextInfo().preferredHeight; }

protected:
    void PopulateMesh(MeshData& mesh, Rect rect) override;
    void PrepareMesh() override;

private:
    void Invalidate() { _layoutDirty = true; SetVerticesDirty(); }
    std::string _text;
    std::shared_ptr<Font> _font;
    float _fontSize = 36;
    FontStyle _fontStyle = FontStyle::Normal;
    TextAnchor _alignment = TextAnchor::UpperLeft;
    bool _richText = true, _wrap = true, _bestFit = false;
    float _minSize = 10, _maxSize = 72, _lineSpacing = 1;
    int _visibleGlyphs = -1;
    bool _layoutDirty = true;
    // Device pixels per canvas unit the layout was made for (its canvas's scale).
    float _pixelsPerUnit = 1;
    Rect _layoutRect{0, 0, -1, -1};
    TextLayout _layout;
};

}  // namespace Engine
