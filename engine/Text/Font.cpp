/*
 * Opens font files through SDL_ttf and turns characters into metrics and atlas rectangles. A Font
 * holds a shared FontFile, which owns one TTF_Font, the atlas and a FontFace for each size and
 * style asked for. All those faces drive the same TTF_Font, so a face must call Select before it
 * measures or draws, or it would get the size another face left behind. Glyph and kerning results
 * are cached in the face, so the library is asked once for each. FaceFor walks the fallbacks for
 * characters the font lacks.
 */
#include "engine/Text/Font.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <cstring>

#include "engine/Core/Log.h"
#include "engine/Core/Runtime.h"

namespace Engine {

namespace {
// The static is initialised by the first call, so the outcome, failure included, holds for the
// rest of the process.
bool EnsureTtf() {
    static bool ok = [] {
        if (TTF_WasInit() || TTF_Init() == 0) return true;
        Log::Error(std::string("Font: cannot start the font library: ") + TTF_GetError());
        return false;
    }();
    return ok;
}

int TtfStyle(FontStyle style) {
    int s = TTF_STYLE_NORMAL;
    if (style == FontStyle::Bold || style == FontStyle::BoldAndItalic) s |= TTF_STYLE_BOLD;
    if (style == FontStyle::Italic || style == FontStyle::BoldAndItalic) s |= TTF_STYLE_ITALIC;
    return s;
}
}  // namespace

// Shelf packing of glyph coverage into 1024 x 1024 pages of one byte a pixel; each glyph
// added marks only its rectangle changed, so renderers upload just that.
class GlyphAtlas {
public:
    static constexpr int PageSize = 1024;
    // Copies a coverage bitmap (alpha per pixel, rows from the top, `pitch` bytes a row)
    // into a page.
    bool Add(int w, int h, const std::uint8_t* alpha, int pitch, const Texture*& page, Rect& uv) {
        // The 2 leaves a one pixel border on both sides, so the largest glyph accepted is 1022 by
        // 1022.
        if (w <= 0 || h <= 0 || w + 2 > PageSize || h + 2 > PageSize) return false;
        // Only the last page is ever filled; room left on earlier pages is not used again.
        if (_pages.empty() || !Fits(w, h)) NewPage();
        if (!Fits(w, h)) return false;
        // Starts a new shelf below the tallest glyph of the current one. After a first shelf at y
        // = 1 whose tallest glyph is 12 rows, the next one starts at 1 + 12 + 1 = 14.
        if (_x + w + 1 > PageSize) {
            _x = 1;
            _y += _shelf + 1;
            _shelf = 0;
        }
        Texture& t = *_pages.back();
        auto& px = t.MutableAlphaPixels();
        for (int yy = 0; yy < h; ++yy)
            std::memcpy(&px[static_cast<size_t>(_y + yy) * PageSize + _x], alpha + static_cast<size_t>(yy) * pitch,
                        static_cast<size_t>(w));
        t.Apply(RectInt{_x, _y, w, h});
        // Pages are held by unique_ptr, so this pointer stays good when the vector of pages grows.
        page = &t;
        uv = Rect(static_cast<float>(_x) / PageSize, static_cast<float>(_y) / PageSize, static_cast<float>(w) / PageSize,
                  static_cast<float>(h) / PageSize);
        // The extra pixel keeps a gap between neighbours, so filtered sampling at a glyph's edge
        // does not pick up the next glyph.
        _x += w + 1;
        _shelf = std::max(_shelf, h);
        return true;
    }

private:
    // True when the glyph fits on the current shelf or on a new one below it. It changes nothing;
    // Add makes the actual move to the new shelf.
    bool Fits(int w, int h) const {
        if (_pages.empty()) return false;
        if (_x + w + 1 <= PageSize && _y + h + 1 <= PageSize) return true;
        return _y + _shelf + 1 + h + 1 <= PageSize;
    }
    void NewPage() {
        auto t = std::make_unique<Texture>(PageSize, PageSize, TextureFormat::Alpha8);
        t->SetName("GlyphAtlas");
        _pages.push_back(std::move(t));
        _x = 1;
        _y = 1;
        _shelf = 0;
    }
    std::vector<std::unique_ptr<Texture>> _pages;
    int _x = 1, _y = 1, _shelf = 0;
};

// One opened font file (one face of it): the FreeType face all sizes and styles share,
// the faces made of it and their glyph atlas.
class FontFile {
public:
    // Takes ownership of the font, which the destructor closes.
    FontFile(TTF_Font* font) : _font(font) {
        TTF_SetFontKerning(_font, 1);
        TTF_SetFontHinting(_font, TTF_HINTING_LIGHT);
    }
    ~FontFile() { TTF_CloseFont(_font); }
    // A copy would close the same TTF_Font twice.
    FontFile(const FontFile&) = delete;
    FontFile& operator=(const FontFile&) = delete;

    // The face set to this size and style.
    TTF_Font* Select(int pixelSize, FontStyle style) {
        // Size and style are changed only when they differ from the last request, which spares the
        // library needless work when one face is used repeatedly. Both fields start at -1, so the
        // first call sets both.
        if (_size != pixelSize) {
            if (TTF_SetFontSize(_font, pixelSize) != 0) Log::Error(std::string("Font: ") + TTF_GetError());
            _size = pixelSize;
        }
        if (_style != static_cast<int>(style)) {
            TTF_SetFontStyle(_font, TtfStyle(style));
            _style = static_cast<int>(style);
        }
        return _font;
    }
    TTF_Font* Raw() const { return _font; }
    GlyphAtlas& Atlas() { return _atlas; }
    // Faces are created on first request and owned here. The returned pointer stays valid as long
    // as this FontFile lives, and the face's own pointer back to the file relies on the same
    // lifetime.
    FontFace* Face(int pixelSize, FontStyle style) {
        auto key = std::make_pair(pixelSize, static_cast<int>(style));
        auto it = _faces.find(key);
        if (it != _faces.end()) return it->second.get();
        auto face = std::make_unique<FontFace>(this, pixelSize, style);
        FontFace* raw = face.get();
        _faces[key] = std::move(face);
        return raw;
    }

private:
    TTF_Font* _font;
    int _size = -1, _style = -1;
    GlyphAtlas _atlas;
    std::map<std::pair<int, int>, std::unique_ptr<FontFace>> _faces;
};

namespace {
// Files opened in the current runtime, by path and face index; a file stays open while a
// Font uses it (a Font may outlive the runtime that opened its file).
struct OpenFontFiles {
    static constexpr int RuntimeRank = 400;
    std::map<std::pair<std::string, int>, std::weak_ptr<FontFile>> Files;
    int Opened = 0;
};
OpenFontFiles& Registry() { return Runtime::Current().Get<OpenFontFiles>(); }
std::map<std::pair<std::string, int>, std::weak_ptr<FontFile>>& OpenFiles() { return Registry().Files; }
}  // namespace

// Reads the metrics once, right after Select, because the shared TTF_Font may be at another size
// by the time they are asked for.
FontFace::FontFace(FontFile* file, int pixelSize, FontStyle style) : _file(file), _size(pixelSize), _style(style) {
    TTF_Font* font = Select();
    _ascent = static_cast<float>(TTF_FontAscent(font));
    _descent = static_cast<float>(TTF_FontDescent(font));
    _lineHeight = static_cast<float>(TTF_FontLineSkip(font));
}

TTF_Font* FontFace::Select() const { return _file->Select(_size, _style); }

// Needs no Select, since which characters a font file contains does not depend on size or style.
bool FontFace::HasGlyph(char32_t cp) const { return TTF_GlyphIsProvided32(_file->Raw(), cp) != 0; }

float FontFace::Kerning(char32_t previous, char32_t cp) const {
    // Packs the pair into one key, previous character in the high 32 bits, so "AV" and "VA" have
    // separate entries.
    const std::uint64_t key = static_cast<std::uint64_t>(previous) << 32 | cp;
    auto it = _kerning.find(key);
    if (it != _kerning.end()) return it->second;
    float k = static_cast<float>(TTF_GetFontKerningSizeGlyphs32(Select(), previous, cp));
    _kerning.emplace(key, k);
    return k;
}

// The reference stays valid as more glyphs are added, because unordered_map does not move its
// elements when it rehashes.
const GlyphInfo& FontFace::Glyph(char32_t cp) {
    auto it = _glyphs.find(cp);
    if (it != _glyphs.end()) return it->second;
    TTF_Font* font = Select();
    GlyphInfo g;
    int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
    g.Present = HasGlyph(cp);
    if (TTF_GlyphMetrics32(font, cp, &minx, &maxx, &miny, &maxy, &advance) == 0) g.Advance = static_cast<float>(advance);
    // Blanks and control characters skip rasterising. They keep their advance, but Atlas stays
    // null.
    bool blank = cp == U' ' || cp == U'\t' || cp == 0x3000 || cp == 0xA0 || cp < 0x20;
    SDL_Surface* s = blank ? nullptr : TTF_RenderGlyph32_Blended(font, cp, SDL_Color{255, 255, 255, 255});
    if (s && s->format->format != SDL_PIXELFORMAT_ARGB8888) {
        SDL_Surface* argb = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(s);
        s = argb;
    }
    if (s) {
        SDL_LockSurface(s);
        // Crop to the inked pixels; the surface's top row is the ascent line and its left
        // column the pen position. Alpha is the high byte of each ARGB pixel.
        const auto* base = static_cast<const std::uint8_t*>(s->pixels);
        auto alphaAt = [&](int x, int y) { return base[static_cast<size_t>(y) * s->pitch + x * 4 + 3]; };
        // The box starts inside out, so a surface with no inked pixel leaves x1 at -1 and fails
        // the test below.
        int x0 = s->w, y0 = s->h, x1 = -1, y1 = -1;
        for (int y = 0; y < s->h; ++y)
            for (int x = 0; x < s->w; ++x)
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
            // If the atlas refuses the glyph, the entry is still cached with its advance but
            // without ink, so it takes room and draws nothing.
            if (_file->Atlas().Add(w, h, alpha.data(), w, g.Atlas, g.Uv)) {
                // SDL_ttf puts the pen at x = 0 unless the glyph reaches left of it.
                float penInSurface = minx < 0 ? static_cast<float>(-minx) : 0.0f;
                // With minx = -2 the pen sits at column 2 of the surface, so ink starting at
                // column 0 gives InkX = -2.
                g.InkX = static_cast<float>(x0) - penInSurface;
                g.InkWidth = static_cast<float>(w);
                g.InkHeight = static_cast<float>(h);
                // Distance from the baseline up to the bottom edge of the ink. With an ascent of
                // 20, a last inked row of 19 gives 0, and a last row of 23 gives -4, a descender.
                g.InkY = _ascent - static_cast<float>(y1 + 1);
            }
        }
        SDL_UnlockSurface(s);
        SDL_FreeSurface(s);
    }
    return _glyphs.emplace(cp, g).first->second;
}

Font::~Font() = default;

int Font::OpenedFileCount() { return Registry().Opened; }

std::shared_ptr<Font> Font::Load(const std::string& path, int faceIndex) {
    if (!EnsureTtf()) return nullptr;
    auto key = std::make_pair(path, faceIndex);
    // The lookup adds an empty entry for a new key. Lock gives null for that and for a file whose
    // last user is gone, and both are opened below.
    std::shared_ptr<FontFile> file = OpenFiles()[key].lock();
    if (!file) {
        // 16 is only a starting size; Select sets the real one before a face measures or draws.
        TTF_Font* f = TTF_OpenFontIndex(path.c_str(), 16, faceIndex);
        if (!f) {
            Log::Error("Font: cannot open " + path + ": " + TTF_GetError());
            // Removes the empty entry the lookup above added.
            OpenFiles().erase(key);
            return nullptr;
        }
        ++Registry().Opened;
        file = std::make_shared<FontFile>(f);
        OpenFiles()[key] = file;
    }
    // The constructor is private, which rules out make_shared.
    std::shared_ptr<Font> font(new Font());
    font->_path = path;
    font->_file = std::move(file);
    auto slash = path.find_last_of('/');
    font->SetName(slash == std::string::npos ? path : path.substr(slash + 1));
    return font;
}

void Font::AddFallback(std::shared_ptr<Font> fallback) {
    // A font that was its own fallback would make FaceFor recurse without end.
    if (!fallback || fallback.get() == this) return;
    OpenPendingFallbacks();  // keeps the order they were added in
    _fallbacks.push_back(std::move(fallback));
}

void Font::AddFallback(std::string path, int faceIndex) { _pendingFallbacks.emplace_back(std::move(path), faceIndex); }

// Takes the list out before loading, so each path is tried once. One that fails is logged by Load
// and dropped.
void Font::OpenPendingFallbacks() {
    auto pending = std::move(_pendingFallbacks);
    _pendingFallbacks.clear();
    for (auto& [path, index] : pending)
        if (auto f = Load(path, index)) _fallbacks.push_back(std::move(f));
}

FontFace* Font::Face(int pixelSize, FontStyle style) {
    // Sizes outside the range share the face at its end: 0 gives 1 and 5000 gives 1000.
    pixelSize = std::clamp(pixelSize, 1, 1000);
    return _file->Face(pixelSize, style);
}

FontFace* Font::FaceFor(char32_t cp, int pixelSize, FontStyle style) {
    FontFace* own = Face(pixelSize, style);
    if (own && own->HasGlyph(cp)) return own;
    for (size_t i = 0;; ++i) {
        // Pending paths are opened only after the fallbacks already open have failed. The size is
        // tested again because every load may have failed.
        if (i == _fallbacks.size()) {
            if (_pendingFallbacks.empty()) break;
            OpenPendingFallbacks();  // the first character this font lacks
            if (i == _fallbacks.size()) break;
        }
        FontFace* f = _fallbacks[i]->FaceFor(cp, pixelSize, style);
        // A fallback returns its own face even when it and its fallbacks lack the character, so
        // the result has to be checked again.
        if (f && f->HasGlyph(cp)) return f;
    }
    return own;
}

}  // namespace Engine
