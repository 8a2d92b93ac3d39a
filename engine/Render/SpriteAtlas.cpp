#include "engine/Render/SpriteAtlas.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>
#include <nlohmann/json.hpp>
#include <unordered_map>

#include "engine/Assets/AssetError.h"
#include "engine/Assets/Resources.h"
#include "engine/Core/Log.h"
#include "engine/Core/Runtime.h"

namespace Engine {

namespace {

// The atlases loaded in the current runtime (a failed load is kept as null).
struct AtlasCache {
    static constexpr int RuntimeRank = 400;
    std::unordered_map<std::string, std::shared_ptr<SpriteAtlas>> Loaded;
};

std::unordered_map<std::string, std::shared_ptr<SpriteAtlas>>& Loaded() {
    return Runtime::Current().Get<AtlasCache>().Loaded;
}

std::shared_ptr<Texture> DecodePicture(const std::vector<std::uint8_t>& bytes, const std::string& what) {
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    SDL_Surface* loaded = rw ? IMG_Load_RW(rw, 1) : nullptr;
    if (!loaded) throw AssetError("SpriteAtlas: cannot decode " + what + ": " + IMG_GetError());
    SDL_Surface* rgba = loaded->format->format == SDL_PIXELFORMAT_ABGR8888
                            ? loaded
                            : SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ABGR8888, 0);
    if (rgba != loaded) SDL_FreeSurface(loaded);
    if (!rgba) throw AssetError("SpriteAtlas: cannot convert " + what + ": " + SDL_GetError());
    auto tex = std::make_shared<Texture>(rgba->w, rgba->h);
    tex->SetName(what);
    SDL_LockSurface(rgba);
    auto& pixels = tex->MutablePixels();
    for (int y = 0; y < rgba->h; ++y)
        std::memcpy(&pixels[static_cast<size_t>(y) * rgba->w],
                    static_cast<const std::uint8_t*>(rgba->pixels) + static_cast<size_t>(y) * rgba->pitch,
                    static_cast<size_t>(rgba->w) * 4);
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return tex;
}

}  // namespace

std::shared_ptr<SpriteAtlas> SpriteAtlas::Get(const std::string& name) {
    auto& loaded = Loaded();
    if (auto it = loaded.find(name); it != loaded.end()) return it->second;
    std::shared_ptr<SpriteAtlas> atlas;
    try {
        const std::string base = "Atlases/" + name;
        auto json = Resources::ReadBytes(base + ".json");
        if (!json) throw AssetError("SpriteAtlas: no atlas " + base + ".json in the resources");
        auto picture = Resources::ReadBytes(base + ".png");
        if (!picture) throw AssetError("SpriteAtlas: no picture " + base + ".png in the resources");
        atlas = FromJson(name, std::string_view(reinterpret_cast<const char*>(json->data()), json->size()),
                         DecodePicture(*picture, base + ".png"));
    } catch (const AssetError& e) {
        Log::Error(e.what());
    }
    loaded[name] = atlas;
    return atlas;
}

std::shared_ptr<SpriteAtlas> SpriteAtlas::FromJson(const std::string& name, std::string_view json,
                                                   std::shared_ptr<Texture> texture) {
    if (!texture) throw AssetError("SpriteAtlas " + name + ": no picture");
    std::shared_ptr<SpriteAtlas> atlas(new SpriteAtlas(name));
    atlas->_texture = texture;
    const int tw = texture->width(), th = texture->height();
    try {
        auto j = nlohmann::json::parse(json);
        if (j.at("width").get<int>() != tw || j.at("height").get<int>() != th)
            throw AssetError("SpriteAtlas " + name + ": the picture is " + std::to_string(tw) + " x " +
                             std::to_string(th) + ", the atlas says otherwise");
        for (auto& [spriteName, s] : j.at("sprites").items()) {
            int x = s.at("x").get<int>(), y = s.at("y").get<int>();
            int w = s.at("w").get<int>(), h = s.at("h").get<int>();
            if (x < 0 || y < 0 || w <= 0 || h <= 0 || x + w > tw || y + h > th)
                throw AssetError("SpriteAtlas " + name + ": sprite " + spriteName + " leaves the picture");
            Vector4 border{};
            if (s.contains("border")) {
                auto b = s["border"].get<std::vector<int>>();
                if (b.size() != 4 || b[0] < 0 || b[1] < 0 || b[2] < 0 || b[3] < 0 || b[0] + b[2] > w || b[1] + b[3] > h)
                    throw AssetError("SpriteAtlas " + name + ": sprite " + spriteName + " has a border that does not fit");
                border = Vector4{static_cast<float>(b[0]), static_cast<float>(b[1]), static_cast<float>(b[2]),
                                 static_cast<float>(b[3])};
            }
            Vector2 pivot{0.5f, 0.5f};
            if (s.contains("pivot")) {
                auto p = s["pivot"].get<std::vector<float>>();
                if (p.size() != 2) throw AssetError("SpriteAtlas " + name + ": sprite " + spriteName + " has a bad pivot");
                pivot = {p[0], p[1]};
            }
            // Sprite rectangles count rows from the bottom of the picture.
            Rect rect(static_cast<float>(x), static_cast<float>(th - y - h), static_cast<float>(w), static_cast<float>(h));
            auto sprite = Sprite::Create(texture, rect, pivot, 100, border);
            sprite->SetName(spriteName);
            atlas->_sprites[spriteName] = std::move(sprite);
        }
    } catch (const nlohmann::json::exception& e) {
        throw AssetError("SpriteAtlas " + name + ": malformed atlas: " + e.what());
    }
    return atlas;
}

std::shared_ptr<Sprite> SpriteAtlas::FindSprite(std::string_view name) const {
    auto it = _sprites.find(name);
    return it == _sprites.end() ? nullptr : it->second;
}

std::shared_ptr<Sprite> SpriteAtlas::GetSprite(std::string_view name) const {
    auto sprite = FindSprite(name);
    if (!sprite) throw AssetError("SpriteAtlas " + GetName() + ": no sprite " + std::string(name));
    return sprite;
}

std::vector<std::string> SpriteAtlas::SpriteNames() const {
    std::vector<std::string> out;
    out.reserve(_sprites.size());
    for (const auto& [n, s] : _sprites) out.push_back(n);
    return out;
}

}  // namespace Engine
