/*
 * Decodes picture bytes through SDL_image into a block of RGBA pixels stored bottom row first.
 * Decode converts whatever surface it gets to one byte layout, flips the rows and hands the result
 * to the constructor, which checks the pixel count against the size. GetPixel relies on that check
 * for its index.
 */
#include "engine/Assets/Texture2D.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>
#include <mutex>

#include "engine/Assets/AssetError.h"

namespace Engine {

Texture2D::Texture2D(std::string name, int width, int height, std::vector<Color32> pixels)
    : Object(std::move(name)), _width(width), _height(height), _pixels(std::move(pixels)) {
    // Negative sides are tested before the casts because the unsigned product can wrap: -1 by -1
    // would come out as 1 and match a single pixel.
    if (width < 0 || height < 0 || _pixels.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height))
        throw AssetError("picture '" + GetName() + "': pixel count does not match its size");
}

Color32 Texture2D::GetPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= _width || y >= _height) throw std::out_of_range("Texture2D::GetPixel outside the picture");
    // In a picture 4 wide, pixel (1, 2) is at index 2 * 4 + 1 = 9.
    return _pixels[static_cast<std::size_t>(y) * _width + x];
}

std::shared_ptr<Texture2D> Texture2D::Decode(const std::vector<std::uint8_t>& bytes, std::string name) {
    static std::once_flag init;
    std::call_once(init, [] { IMG_Init(IMG_INIT_PNG); });
    if (bytes.empty()) throw AssetError("picture '" + name + "' is empty");
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (!rw) throw AssetError("picture '" + name + "': " + SDL_GetError());
    // A PNG (as nearly all are) is decoded as one, without asking every decoder first.
    static const std::uint8_t kPng[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    const bool png = bytes.size() >= 8 && std::memcmp(bytes.data(), kPng, 8) == 0;
    // The argument 1 makes SDL_image close rw whether or not decoding succeeds, so it must not be
    // closed again here.
    SDL_Surface* loaded = png ? IMG_LoadTyped_RW(rw, 1, "PNG") : IMG_Load_RW(rw, 1);
    if (!loaded) throw AssetError("picture '" + name + "' cannot be decoded: " + IMG_GetError());
    // RGBA32 means the bytes R, G, B, A in memory on either endianness, which the copy below
    // depends on.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!rgba) throw AssetError("picture '" + name + "' cannot be converted: " + SDL_GetError());
    const int w = rgba->w, h = rgba->h;
    std::vector<Color32> pixels(static_cast<std::size_t>(w) * h);
    SDL_LockSurface(rgba);
    const auto* base = static_cast<const std::uint8_t*>(rgba->pixels);
    for (int row = 0; row < h; ++row) {
        // Surfaces keep the top row first; the picture keeps the bottom row first.
        const std::uint8_t* src = base + static_cast<std::size_t>(row) * rgba->pitch;
        // With h = 3, surface row 0 lands in picture row 2. The source steps by pitch, since
        // surface rows may be padded, while the destination is packed.
        Color32* dst = pixels.data() + static_cast<std::size_t>(h - 1 - row) * w;
        for (int x = 0; x < w; ++x) dst[x] = Color32(src[4 * x], src[4 * x + 1], src[4 * x + 2], src[4 * x + 3]);
    }
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return std::make_shared<Texture2D>(std::move(name), w, h, std::move(pixels));
}

}  // namespace Engine
