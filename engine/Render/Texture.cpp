#include "engine/Render/Texture.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>

#include "engine/Core/Log.h"
#include "engine/Render/Renderer.h"

namespace Engine {

Texture::Texture(int width, int height, Color32 fill)
    : Object("Texture"), _width(std::max(0, width)), _height(std::max(0, height)),
      _pixels(static_cast<size_t>(_width) * _height, fill) {}

Texture::~Texture() { Renderer::ForgetTexture(InstanceId()); }

std::shared_ptr<Texture> Texture::LoadPng(const std::string& path) {
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (!loaded) {
        Log::Error("Texture: cannot read " + path + ": " + IMG_GetError());
        return nullptr;
    }
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ABGR8888, 0);
    SDL_FreeSurface(loaded);
    if (!rgba) {
        Log::Error("Texture: cannot convert " + path + ": " + SDL_GetError());
        return nullptr;
    }
    auto tex = std::make_shared<Texture>(rgba->w, rgba->h);
    tex->SetName(path);
    SDL_LockSurface(rgba);
    for (int y = 0; y < rgba->h; ++y) {
        const auto* row = static_cast<const std::uint8_t*>(rgba->pixels) + static_cast<size_t>(y) * rgba->pitch;
        std::memcpy(&tex->_pixels[static_cast<size_t>(y) * rgba->w], row, static_cast<size_t>(rgba->w) * 4);
    }
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return tex;
}

std::shared_ptr<Texture> Texture::FromPixelsBottomUp(int width, int height, const std::vector<Color32>& pixels) {
    auto t = std::make_shared<Texture>(width, height);
    if (pixels.size() < static_cast<size_t>(t->_width) * t->_height) {
        Log::Error("Texture: fewer pixels than width x height; the texture stays transparent");
        return t;
    }
    for (int y = 0; y < t->_height; ++y)
        std::memcpy(&t->_pixels[static_cast<size_t>(t->_height - 1 - y) * t->_width],
                    &pixels[static_cast<size_t>(y) * t->_width], static_cast<size_t>(t->_width) * sizeof(Color32));
    return t;
}

bool Texture::SavePng(const std::string& path) const {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<Color32*>(_pixels.data()), _width, _height, 32,
                                                        _width * 4, SDL_PIXELFORMAT_ABGR8888);
    if (!s) {
        Log::Error(std::string("Texture: cannot wrap pixels: ") + SDL_GetError());
        return false;
    }
    int rc = IMG_SavePNG(s, path.c_str());
    SDL_FreeSurface(s);
    if (rc != 0) {
        Log::Error("Texture: cannot write " + path + ": " + IMG_GetError());
        return false;
    }
    return true;
}

Color32 Texture::GetPixel(int x, int y) const {
    x = Mathf::Clamp(x, 0, _width - 1);
    y = Mathf::Clamp(y, 0, _height - 1);
    return _pixels[static_cast<size_t>(_height - 1 - y) * _width + x];
}

void Texture::SetPixel(int x, int y, Color32 c) {
    if (x < 0 || y < 0 || x >= _width || y >= _height) return;
    _pixels[static_cast<size_t>(_height - 1 - y) * _width + x] = c;
}

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture> texture, Rect rect, Vector2 pivot,
                                       float pixelsPerUnit, Vector4 border) {
    auto s = std::make_shared<Sprite>();
    s->_texture = std::move(texture);
    s->_rect = rect;
    s->_pivot = pivot;
    s->_pixelsPerUnit = pixelsPerUnit > 0 ? pixelsPerUnit : 100;
    s->_border = border;
    if (s->_texture) s->SetName(s->_texture->GetName());
    return s;
}

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture> texture, float pixelsPerUnit) {
    Rect r(0, 0, texture ? static_cast<float>(texture->width()) : 0, texture ? static_cast<float>(texture->height()) : 0);
    return Create(std::move(texture), r, {0.5f, 0.5f}, pixelsPerUnit, {});
}

Rect Sprite::UvRect() const {
    if (!_texture || _texture->width() == 0 || _texture->height() == 0) return {0, 0, 1, 1};
    float w = static_cast<float>(_texture->width()), h = static_cast<float>(_texture->height());
    return {_rect.x / w, (h - _rect.yMax()) / h, _rect.width / w, _rect.height / h};
}

}  // namespace Engine
