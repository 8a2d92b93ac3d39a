#include "engine/Assets/Texture2D.h"

#include <png.h>

#include <cstring>

#include "engine/Assets/AssetError.h"

namespace Engine {

namespace {
// The longest side of a picture the game reads.
constexpr png_uint_32 kMaxSide = 16384;
}  // namespace

Texture2D::Texture2D(std::string name, int width, int height, std::vector<Color32> pixels)
    : Object(std::move(name)), _width(width), _height(height), _pixels(std::move(pixels)) {
    if (width < 0 || height < 0 || _pixels.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height))
        throw AssetError("picture '" + GetName() + "': pixel count does not match its size");
}

Color32 Texture2D::GetPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= _width || y >= _height) throw std::out_of_range("Texture2D::GetPixel outside the picture");
    return _pixels[static_cast<std::size_t>(y) * _width + x];
}

std::shared_ptr<Texture2D> Texture2D::Decode(const std::vector<std::uint8_t>& bytes, std::string name) {
    if (bytes.empty()) throw AssetError("picture '" + name + "' is empty");
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size()))
        throw AssetError("picture '" + name + "' cannot be decoded: " + image.message);
    // Pictures come from the game's files; a size beyond any texture is refused before
    // memory is taken for it.
    if (image.width == 0 || image.height == 0 || image.width > kMaxSide || image.height > kMaxSide) {
        png_image_free(&image);
        throw AssetError("picture '" + name + "' has an unsupported size");
    }
    image.format = PNG_FORMAT_RGBA;
    const int w = static_cast<int>(image.width), h = static_cast<int>(image.height);
    std::vector<std::uint8_t> rgba(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, rgba.data(), 0, nullptr)) {
        std::string message = image.message;
        png_image_free(&image);
        throw AssetError("picture '" + name + "' cannot be decoded: " + message);
    }
    std::vector<Color32> pixels(static_cast<std::size_t>(w) * h);
    for (int row = 0; row < h; ++row) {
        // The file keeps the top row first; the picture keeps the bottom row first.
        const std::uint8_t* src = rgba.data() + static_cast<std::size_t>(row) * w * 4;
        Color32* dst = pixels.data() + static_cast<std::size_t>(h - 1 - row) * w;
        for (int x = 0; x < w; ++x) dst[x] = Color32(src[4 * x], src[4 * x + 1], src[4 * x + 2], src[4 * x + 3]);
    }
    return std::make_shared<Texture2D>(std::move(name), w, h, std::move(pixels));
}

}  // namespace Engine
