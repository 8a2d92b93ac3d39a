#pragma once
// Fonts over SDL2_ttf: a font file opened at whole pixel sizes and styles (faces), with
// fallback fonts for characters it lacks, and glyphs rasterised on first use into shared
// atlas textures (coverage only; the vertex colour tints them).
//
// Each font file (and face of a collection) is opened once per process, whatever the number
// of sizes, styles and Font objects using it: one FreeType face is set to the size and style
// a glyph or metric is asked at, and what it gives is kept per face. A fallback can be named
// by its path and is then opened only when a character first needs it.
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/Core/Math.h"
#include "engine/Core/Object.h"
#include "engine/Render/Texture.h"

typedef struct _TTF_Font TTF_Font;

namespace Engine {

enum class FontStyle { Normal = 0, Bold = 1, Italic = 2, BoldAndItalic = 3 };

struct GlyphInfo {
    bool Present = false;   // the face has this character
    float Advance = 0;      // pen advance in pixels
    // Ink rectangle relative to the pen on the baseline, y up (empty for blanks).
    float InkX = 0, InkY = 0, InkWidth = 0, InkHeight = 0;
    const Texture* Atlas = nullptr;  // null when the glyph has no ink
    Rect Uv;                         // in the atlas, v down
};

class FontFile;

// One font at one pixel size and style.
class FontFace {
public:
    FontFace(FontFile* file, int pixelSize, FontStyle style);
    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;

    int PixelSize() const { return _size; }
    FontStyle Style() const { return _style; }
    float Ascent() const { return _ascent; }    // above the baseline, positive
    float Descent() const { return _descent; }  // below the baseline, negative
    float LineHeight() const { return _lineHeight; }
    bool HasGlyph(char32_t cp) const;
    // Metrics and atlas place of a glyph (rasterised on the first request).
    const GlyphInfo& Glyph(char32_t cp);
    float Kerning(char32_t previous, char32_t cp) const;

private:
    TTF_Font* Select() const;  // the file's face at this size and style
    FontFile* _file;
    int _size;
    FontStyle _style;
    float _ascent = 0, _descent = 0, _lineHeight = 0;
    std::unordered_map<char32_t, GlyphInfo> _glyphs;
    mutable std::unordered_map<std::uint64_t, float> _kerning;
};

class Font : public Object {
public:
    ~Font() override;
    // Opens a TrueType/OpenType file (faceIndex picks a face in a collection). Null with
    // a logged error when the file cannot be opened.
    static std::shared_ptr<Font> Load(const std::string& path, int faceIndex = 0);
    // Font files opened so far in the current runtime (each once).
    static int OpenedFileCount();

    const std::string& Path() const { return _path; }
    void AddFallback(std::shared_ptr<Font> fallback);
    // A fallback opened when a character this font lacks first needs it.
    void AddFallback(std::string path, int faceIndex = 0);
    // The fallbacks opened so far.
    const std::vector<std::shared_ptr<Font>>& Fallbacks() const { return _fallbacks; }

    // The face of this font at that size and style (null if it cannot be opened).
    FontFace* Face(int pixelSize, FontStyle style = FontStyle::Normal);
    // The face of this font, or of the first fallback, that has the character; this font's
    // face when none has it.
    FontFace* FaceFor(char32_t cp, int pixelSize, FontStyle style = FontStyle::Normal);

private:
    Font() = default;
    void OpenPendingFallbacks();
    std::string _path;
    std::shared_ptr<FontFile> _file;
    std::vector<std::shared_ptr<Font>> _fallbacks;
    std::vector<std::pair<std::string, int>> _pendingFallbacks;  // in order, after _fallbacks
};

}  // namespace Engine
