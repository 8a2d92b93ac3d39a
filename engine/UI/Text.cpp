/*
 * Lays out text on demand and turns the glyph quads into a mesh. GetTextInfo caches the layout in
 * the rectangle's local space and renews it when it is stale or the rectangle has changed.
 * PrepareMesh sets the pixel density first and then calls it, so a new layout marks the mesh dirty
 * before drawing and PopulateMesh reads the current quads.
 */
#include "engine/UI/Text.h"

#include <algorithm>
#include <cmath>

#include "engine/Core/Log.h"
#include "engine/Core/Runtime.h"
#include "engine/UI/Canvas.h"
#include "engine/UI/TextDefaults.h"
#include "engine/Scene/RectTransform.h"

namespace Engine {

namespace {
// The runtime's default font: the game's chooser, and the built-in font made on first use.
struct DefaultFontState {
    static constexpr int RuntimeRank = 500;
    TextDefaults::FontChooser Chooser;
    std::shared_ptr<Font> BuiltIn;
    bool BuiltInTried = false;
};
}  // namespace

void TextDefaults::SetFontChooser(FontChooser chooser) { Runtime::Current().Get<DefaultFontState>().Chooser = std::move(chooser); }

std::shared_ptr<Font> Text::DefaultFont() {
    DefaultFontState& s = Runtime::Current().Get<DefaultFontState>();
    // The chooser is asked on each call, and the built-in font serves when it returns null.
    if (s.Chooser)
        if (auto chosen = s.Chooser()) return chosen;
    if (!s.BuiltInTried) {
        // Set before loading, so a failed load is not retried on each call; null is returned from
        // then on.
        s.BuiltInTried = true;
        s.BuiltIn = Font::Load("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
        // The CJK collection is large: opened when a text first has a character DejaVu lacks.
        if (s.BuiltIn) s.BuiltIn->AddFallback("/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc");
    }
    return s.BuiltIn;
}

void Text::SetText(std::string t) {
    if (t == _text) return;
    _text = std::move(t);
    Invalidate();
}

void Text::SetColor(Color c) {
    if (c == _color) return;
    _color = c;
    // The colour is part of the layout settings, so new vertices alone would keep the old one.
    Invalidate();
}

const TextLayout& Text::GetTextInfo() {
    RectTransform* rt = rectTransform();
    Rect r = rt ? rt->rect() : Rect();
    if (!_layoutDirty && r == _layoutRect) return _layout;
    TextSettings s;
    s.font = _font ? _font : DefaultFont();
    s.fontSize = _fontSize;
    s.fontStyle = _fontStyle;
    s.color = _color;
    s.alignment = _alignment;
    s.richText = _richText;
    s.wrap = _wrap;
    s.autoSize = _bestFit;
    s.minSize = _minSize;
    s.maxSize = _maxSize;
    s.lineSpacing = _lineSpacing;
    s.extents = {r.width, r.height};
    s.pixelsPerUnit = _pixelsPerUnit;
    _layout = LayoutText(std::string_view(_text), s);
    // From the box's top-left corner to the rectangle's local space.
    Vector2 o{r.xMin(), r.yMax()};
    // Characters, lines and quads must all get the same shift, or measured positions would no
    // longer match the drawn glyphs. For a 100 by 40 rectangle centred on its pivot, o is (-50,
    // 20).
    for (auto& c : _layout.characters) {
        c.cursorX += o.x;
        c.baseline += o.y;
        c.rect.x += o.x;
        c.rect.y += o.y;
    }
    for (auto& l : _layout.lines) {
        l.top += o.y;
        l.baseline += o.y;
        l.offsetX += o.x;
    }
    for (auto& q : _layout.quads)
        for (auto& v : q.vertices) v.position += o;
    _layoutRect = r;
    _layoutDirty = false;
    // The layout may be renewed by a caller outside drawing; without this mark the next draw would
    // find it current and keep the old mesh.
    SetVerticesDirty();
    return _layout;
}

void Text::PrepareMesh() {
    // A screen canvas's scale (what a scale tween on the text does is not followed: that
    // would make glyphs at every size it passes through).
    float ppu = 1;
    if (Canvas* c = canvas()) {
        Canvas* root = c->rootCanvas();
        if (root && root->renderMode() != RenderMode::WorldSpace) ppu = std::clamp(root->scaleFactor(), 0.05f, 20.0f);
    }
    // The tolerance grows with the scale, so rounding noise does not force a new layout: at 2 it
    // is 0.0002.
    if (std::fabs(ppu - _pixelsPerUnit) > 1e-4f * std::max(1.0f, ppu)) {
        _pixelsPerUnit = ppu;
        Invalidate();
    }
    GetTextInfo();
}

void Text::PopulateMesh(MeshData& mesh, Rect) {
    const TextLayout& l = GetTextInfo();
    size_t n = l.quads.size();
    // A negative count shows all glyphs, and one beyond the end is capped.
    if (_visibleGlyphs >= 0) n = std::min(n, static_cast<size_t>(_visibleGlyphs));
    mesh.vertices.reserve(n * 4);
    for (size_t i = 0; i < n; ++i) {
        const GlyphQuad& q = l.quads[i];
        // Only neighbouring quads share a batch, which keeps the drawing order: textures A, A, B,
        // A give three batches starting at vertices 0, 8 and 12.
        if (mesh.batches.empty() || mesh.batches.back().texture != q.texture)
            mesh.batches.push_back({q.texture, mesh.vertices.size(), 0});
        for (const auto& v : q.vertices) mesh.vertices.push_back(v);
        mesh.batches.back().count += 4;
    }
    mesh.texture = mesh.batches.empty() ? nullptr : mesh.batches.front().texture;
}

}  // namespace Engine
