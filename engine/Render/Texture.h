#pragma once
// A picture in memory (RGBA, 8 bits a channel) that renderers upload on first use, and
// sprites: a rectangle of a texture with a pivot, a size in world units and 9-slice borders.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/Core/Math.h"
#include "engine/Core/Object.h"

namespace Engine {

enum class FilterMode { Point, Bilinear };

class Texture : public Object {
public:
    Texture(int width, int height, Color32 fill = Color32(0, 0, 0, 0));
    ~Texture() override;

    // Reads a PNG (or any format SDL2_image knows). Null with a logged error on failure.
    static std::shared_ptr<Texture> LoadPng(const std::string& path);
    // A texture from pixels given bottom row first (as loaded assets hand them out).
    static std::shared_ptr<Texture> FromPixelsBottomUp(int width, int height, const std::vector<Color32>& pixels);
    // Writes the texture as PNG; false with a logged error on failure.
    bool SavePng(const std::string& path) const;

    int width() const { return _width; }
    int height() const { return _height; }
    // Pixel (x, y) with y = 0 the bottom row, as a game engine addresses textures.
    Color32 GetPixel(int x, int y) const;
    void SetPixel(int x, int y, Color32 c);
    // Rows from the top, as pictures are stored and renderers read them.
    const std::vector<Color32>& Pixels() const { return _pixels; }
    std::vector<Color32>& MutablePixels() { return _pixels; }
    Color32 PixelFromTop(int x, int y) const { return _pixels[static_cast<size_t>(y) * _width + x]; }
    // Marks the pixels changed, so renderers upload them again before the next draw.
    void Apply() { ++_version; }
    std::uint64_t Version() const { return _version; }

    FilterMode filterMode = FilterMode::Bilinear;

private:
    int _width, _height;
    std::vector<Color32> _pixels;
    std::uint64_t _version = 1;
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
