#pragma once
// A picture loaded from the game's assets: its size and its pixels as 32-bit RGBA
// colours, read bottom row first (pixel (x, y) with y = 0 the bottom row), the order a
// game engine hands out texture pixels in.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/Core/Math.h"
#include "engine/Core/Object.h"

namespace Engine {

class Texture2D : public Object {
public:
    // pixels: bottom row first, width * height of them.
    Texture2D(std::string name, int width, int height, std::vector<Color32> pixels);

    // Decodes a PNG (libpng; no window or SDL involved). Throws AssetError naming
    // `name` when the bytes are not a picture or its sides exceed 16384 pixels.
    static std::shared_ptr<Texture2D> Decode(const std::vector<std::uint8_t>& bytes, std::string name);

    int width() const { return _width; }
    int height() const { return _height; }
    // Every pixel, bottom row first, left to right.
    const std::vector<Color32>& GetPixels32() const { return _pixels; }
    Color32 GetPixel(int x, int y) const;

private:
    int _width;
    int _height;
    std::vector<Color32> _pixels;
};

}  // namespace Engine
