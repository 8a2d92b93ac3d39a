#pragma once
// A picture in memory (RGBA, 8 bits a channel, or coverage alone for glyph atlases) that
// renderers upload on first use, and sprites: a rectangle of a texture with a pivot, a size
// in world units and 9-slice borders.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Core/Math.h"
#include "engine/Core/Object.h"

namespace Engine {

enum class FilterMode { Point, Bilinear };

// RGBA32: four bytes a pixel. Alpha8: one byte of coverage a pixel, drawn as white with
// that alpha (glyph atlases: a quarter of the memory, tinted by the vertex colour).
enum class TextureFormat { RGBA32, Alpha8 };

class Texture : public Object {
public:
    Texture(int width, int height, Color32 fill = Color32(0, 0, 0, 0));
    // An Alpha8 texture, every pixel clear (or an RGBA32 one of clear black).
    Texture(int width, int height, TextureFormat format);
    ~Texture() override;

    // Reads a PNG (or any format SDL2_image knows). Null with a logged error on failure.
    static std::shared_ptr<Texture> LoadPng(const std::string& path);
    // A texture from pixels given bottom row first (as loaded assets hand them out).
    static std::shared_ptr<Texture> FromPixelsBottomUp(int width, int height, const std::vector<Color32>& pixels);
    // Writes the texture as PNG; false with a logged error on failure.
    bool SavePng(const std::string& path) const;
    // Writes 8-bit RGB pixels without alpha (rows top first, `pitch` bytes apart) as a PNG;
    // false with a logged error on failure.
    static bool SaveRgbPng(const std::string& path, const unsigned char* rows, int width, int height, int pitch);

    int width() const { return _width; }
    int height() const { return _height; }
    // Pixel (x, y) with y = 0 the bottom row, as a game engine addresses textures.
    Color32 GetPixel(int x, int y) const;
    void SetPixel(int x, int y, Color32 c);
    TextureFormat format() const { return _format; }
    // Rows from the top, as pictures are stored and renderers read them (RGBA32; empty
    // for Alpha8 textures).
    const std::vector<Color32>& Pixels() const { return _pixels; }
    std::vector<Color32>& MutablePixels() { return _pixels; }
    // Coverage rows from the top (Alpha8; empty for RGBA32 textures).
    const std::vector<std::uint8_t>& AlphaPixels() const { return _alpha; }
    std::vector<std::uint8_t>& MutableAlphaPixels() { return _alpha; }
    Color32 PixelFromTop(int x, int y) const {
        if (_format == TextureFormat::Alpha8) return Color32(255, 255, 255, _alpha[static_cast<size_t>(y) * _width + x]);
        return _pixels[static_cast<size_t>(y) * _width + x];
    }
    // Marks the pixels changed, so renderers upload them again before the next draw.
    void Apply();
    // Marks only a rectangle changed (rows from the top): renderers upload just that part.
    void Apply(RectInt changed);
    std::uint64_t Version() const { return _version; }
    // The part changed since version `since` (the union of what Apply named), or nullopt
    // when all of it may have changed (or too long ago to tell).
    std::optional<RectInt> ChangedSince(std::uint64_t since) const;

    FilterMode filterMode = FilterMode::Bilinear;

private:
    int _width, _height;
    TextureFormat _format = TextureFormat::RGBA32;
    std::vector<Color32> _pixels;
    std::vector<std::uint8_t> _alpha;
    std::uint64_t _version = 1;
    // The rectangles named by the last few partial Applies, by the version they made;
    // a whole Apply empties it.
    struct Change {
        std::uint64_t Version;
        RectInt Rect;
    };
    std::vector<Change> _changes;
    std::uint64_t _wholeChangeVersion = 1;  // the version of the last whole change
};

class Sprite : public Object {
public:
    // rect: pixels of the texture with y = 0 the bottom row; pivot: normalised within rect
    // (0.5, 0.5 is the centre); border: left, bottom, right, top in pixels for 9-slicing.
    static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture> texture, Rect rect,
                                          Vector2 pivot = {0.5f, 0.5f}, float pixelsPerUnit = 100,
                                          Vector4 border = {});
    // A sprite over the whole texture, pivot in the centre.
    static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture> texture, float pixelsPerUnit = 100);

    const std::shared_ptr<Texture>& texture() const { return _texture; }
    const Rect& rect() const { return _rect; }
    Vector2 pivot() const { return _pivot; }
    float pixelsPerUnit() const { return _pixelsPerUnit; }
    const Vector4& border() const { return _border; }
    // Size in world units (rect size / pixels per unit).
    Vector2 WorldSize() const { return {_rect.width / _pixelsPerUnit, _rect.height / _pixelsPerUnit}; }
    // Texture coordinates of the rect: u right, v down from the top row (renderer convention).
    Rect UvRect() const;

private:
    std::shared_ptr<Texture> _texture;
    Rect _rect;
    Vector2 _pivot;
    float _pixelsPerUnit = 100;
    Vector4 _border;
};

}  // namespace Engine
