#include "engine/Text/Font.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include "engine/Core/Log.h"

namespace Engine {

namespace {
bool EnsureTtf() {
    static bool ok = [] {
        if (TTF_WasInit() || TTF_Init() == 0) return true;
        Log::Error(std::string("Font: cannot start the font library: ") + TTF_GetError());
        return false;
    }();
    return ok;
}
}  // namespace

// Shelf packing of glyph bitmaps into 1024 x 1024 pages.
class GlyphAtlas {
public:
    static constexpr int PageSize = 1024;
    // Copies a coverage bitmap (alpha per pixel, rows from the top) into a page.
    bool Add(int w, int h, const std::vector<std::uint8_t>& alpha, const Texture*& page, Rect& uv) {
        if (w <= 0 || h <= 0 || w + 2 > PageSize || h + 2 > PageSize) return false;
        if (_pages.empty() || !Fits(w, h)) NewPage();
        if (!Fits(w, h)) return false;
        if (_x + w + 1 > PageSize) {
            _x = 1;
            _y += _shelf + 1;
            _shelf = 0;
        }
        Texture& t = *_pages.back();
        auto& px = t.MutablePixels();
        for (int yy = 0; yy < h; ++yy)
            for (int xx = 0; xx < w; ++xx)
                px[static_cast<size_t>(_y + yy) * PageSize + _x + xx] = Color32(255, 255, 255, alpha[static_cast<size_t>(yy) * w + xx]);
        t.Apply();
        page = &t;
        uv = Rect(static_cast<float>(_x) / PageSize, static_cast<float>(_y) / PageSize, static_cast<float>(w) / PageSize,
                  static_cast<float>(h) / PageSize);
        _x += w + 1;
        _shelf = std::max(_shelf, h);
        return true;
    }

private:
    bool Fits(int w, int h) const {
        if (_pages.empty()) return false;
        if (_x + w + 1 <= PageSize && _y + h + 1 <= PageSize) return true;
        return _y + _shelf + 1 + h + 1 <= PageSize;
    }
    void NewPage() {
        auto t = std::make_unique<Texture>(PageSize, PageSize, Color32(255, 255, 255, 0));
        t->SetName("GlyphAtlas");
        _pages.push_back(std::move(t));
        _x = 1;
        _y = 1;
        _shelf = 0;
    }
    std::vector<std::unique_ptr<Texture>> _pages;
    int _x = 1, _y = 1, _shelf = 0;
};

FontFace::FontFace(TTF_Font* font, int pixelSize, FontStyle style, GlyphAtlas* atlas)
    : _font(font), _size(pixelSize), _style(style), _atlas(atlas) {
    _ascent = static_cast<float>(TTF_FontAscent(font));
    _descent = static_cast<float>(TTF_FontDescent(font));
    _lineHeight = static_cast<float>(TTF_FontLineSkip(font));
}

FontFace::~FontFace() { TTF_CloseFont(_font); }

bool FontFace::HasGlyph(char32_t cp) const { return TTF_GlyphIsProvided32(_font, cp) != 0; }

float FontFace::Kerning(char32_t previous, char32_t cp) const {
    return static_cast<float>(TTF_GetFontKerningSizeGlyphs32(_font, previous, cp));
}

const GlyphInfo& FontFace::Glyph(char32_t cp) {
    auto it = _glyphs.find(cp);
    if (it != _glyphs.end()) return it->second;
    GlyphInfo g;
    int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
    g.Present = HasGlyph(cp);
    if (TTF_GlyphMetrics32(_font, cp, &minx, &maxx, &miny, &maxy, &advance) == 0) g.Advance = static_cast<float>(advance);
    bool blank = cp == U' ' || cp == U'\t' || cp == 0x3000 || cp == 0xA0 || cp < 0x20;
    if (!blank) {
        SDL_Surface* s = TTF_RenderGlyph32_Blended(_font, cp, SDL_Color{255, 255, 255, 255});
        if (s) {
            SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ABGR8888, 0);
            SDL_FreeSurface(s);
            if (rgba) {
                SDL_LockSurface(rgba);
                // Crop to the inked pixels; the surface's top row is the ascent line and
                // its left column the pen position.
                int x0 = rgba->w, y0 = rgba->h, x1 = -1, y1 = -1;
                auto alphaAt = [&](int x, int y) {
                    return static_cast<const std::uint8_t*>(rgba->pixels)[static_cast<size_t>(y) * rgba->pitch + x * 4 + 3];
                };
                for (int y = 0; y < rgba->h; ++y)
                    for (int x = 0; x < rgba->w; ++x)
                        if (alphaAt(x, y)) {
                            x0 = std::min(x0, x);
                            x1 = std::max(x1, x);
                            y0 = std::min(y0, y);
                            y1 = std::max(y1, y);
                        }
                if (x1 >= x0 && y1 >= y0) {
                    int w = x1 - x0 + 1, h = y1 - y0 + 1;
                    std::vector<std::uint8_t> alpha(static_cast<size_t>(w) * h);
                    for (int y = 0; y < h; ++y)
                        for (int x = 0; x < w; ++x) alpha[static_cast<size_t>(y) * w + x] = alphaAt(x0 + x, y0 + y);
                    if (_atlas->Add(w, h, alpha, g.Atlas, g.Uv)) {
                        // SDL_ttf puts the pen at x = 0 unless the glyph reaches left of it.
                        float penInSurface = minx < 0 ? static_cast<float>(-minx) : 0.0f;
                        g.InkX = static_cast<float>(x0) - penInSurface;
                        g.InkWidth = static_cast<float>(w);
                        g.InkHeight = static_cast<float>(h);
                        g.InkY = _ascent - static_cast<float>(y1 + 1);
                    }
                }
                SDL_UnlockSurface(rgba);
                SDL_FreeSurface(rgba);
            }
        }
    }
    return _glyphs.emplace(cp, g).first->second;
}

Font::~Font() = default;

std::shared_ptr<Font> Font::Load(const std::string& path, int faceIndex) {
    if (!EnsureTtf()) return nullptr;
    TTF_Font* probe = TTF_OpenFontIndex(path.c_str(), 16, faceIndex);
    if (!probe) {
        Log::Error("Font: cannot open " + path + ": " + TTF_GetError());
        return nullptr;
    }
    TTF_CloseFont(probe);
    std::shared_ptr<Font> f(new Font());
    f->_path = path;
    f->_faceIndex = faceIndex;
    f->_atlas = std::make_unique<GlyphAtlas>();
    auto slash = path.find_last_of('/');
    f->SetName(slash == std::string::npos ? path : path.substr(slash + 1));
    return f;
}

void Font::AddFallback(std::shared_ptr<Font> fallback) {
    if (fallback && fallback.get() != this) _fallbacks.push_back(std::move(fallback));
}

FontFace* Font::Face(int pixelSize, FontStyle style) {
    pixelSize = std::clamp(pixelSize, 1, 1000);
    auto key = std::make_pair(pixelSize, static_cast<int>(style));
    auto it = _faces.find(key);
    if (it != _faces.end()) return it->second.get();
    TTF_Font* f = TTF_OpenFontIndex(_path.c_str(), pixelSize, _faceIndex);
    if (!f) {
        Log::Error("Font: cannot open " + _path + ": " + TTF_GetError());
        _faces[key] = nullptr;
        return nullptr;
    }
    int ttfStyle = TTF_STYLE_NORMAL;
    if (style == FontStyle::Bold || style == FontStyle::BoldAndItalic) ttfStyle |= TTF_STYLE_BOLD;
    if (style == FontStyle::Italic || style == FontStyle::BoldAndItalic) ttfStyle |= TTF_STYLE_ITALIC;
    TTF_SetFontStyle(f, ttfStyle);
    TTF_SetFontKerning(f, 1);
    TTF_SetFontHinting(f, TTF_HINTING_LIGHT);
    auto face = std::make_unique<FontFace>(f, pixelSize, style, _atlas.get());
    FontFace* raw = face.get();
    _faces[key] = std::move(face);
    return raw;
}

FontFace* Font::FaceFor(char32_t cp, int pixelSize, FontStyle style) {
    FontFace* own = Face(pixelSize, style);
    if (own && own->HasGlyph(cp)) return own;
    for (auto& fb : _fallbacks) {
        FontFace* f = fb->FaceFor(cp, pixelSize, style);
        if (f && f->HasGlyph(cp)) return f;
    }
    return own;
}

}  // namespace Engine
