/*
 * Holds pixels in memory, rows from the top, as RGBA or as alpha alone, loads and saves them as
 * picture files, and describes sprites as rectangles of them. Code that changes pixels calls Apply
 * afterwards, which moves the version and notes the changed area; a reader that remembers a
 * version asks ChangedSince what to refresh. GetPixel, SetPixel, FromPixelsBottomUp and sprite
 * rectangles count rows from the bottom, so y is flipped wherever they meet the stored rows.
 */
#include "engine/Render/Texture.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>

#include "engine/Core/Log.h"
#include "engine/Core/Runtime.h"
#include "engine/Render/Renderer.h"

namespace Engine {

namespace {
// SDL2_image (and the picture libraries it pulls in) is opened when a picture is first read
// or written through it (level pictures and atlases have their own decoder; screenshots and
// tests use this): linked in, it would be loaded and bound before main on every start.
// Kept loaded once opened.
struct ImageLibrary {
    static constexpr int RuntimeRank = 450;
    // Naming the functions inside decltype gives their types without a reference that would need
    // linking.
    decltype(&IMG_Load) Load = nullptr;
    decltype(&IMG_SavePNG) SavePng = nullptr;
    bool Tried = false;
};
const ImageLibrary* Image() {
    ImageLibrary& lib = Runtime::Current().Get<ImageLibrary>();
    if (!lib.Tried) {
        // Set before the attempt, so a missing library is searched for once per runtime and later
        // calls give null at once.
        lib.Tried = true;
        if (void* handle = SDL_LoadObject("libSDL2_image-2.0.so.0")) {
            lib.Load = reinterpret_cast<decltype(&IMG_Load)>(SDL_LoadFunction(handle, "IMG_Load"));
            lib.SavePng = reinterpret_cast<decltype(&IMG_SavePNG)>(SDL_LoadFunction(handle, "IMG_SavePNG"));
            // Both functions or neither: callers test the returned pointer alone and then call
            // either one.
            if (!lib.Load || !lib.SavePng) {
                lib.Load = nullptr;
                lib.SavePng = nullptr;
                SDL_UnloadObject(handle);
            }
        }
    }
    return lib.Load ? &lib : nullptr;
}
}  // namespace

// Negative sides become 0. The count is computed in size_t, so large sides do not overflow int.
Texture::Texture(int width, int height, Color32 fill)
    : Object("Texture"), _width(std::max(0, width)), _height(std::max(0, height)),
      _pixels(static_cast<size_t>(_width) * _height, fill) {}

// Fills just the buffer that belongs to the format; the other stays empty. Both start fully
// transparent.
Texture::Texture(int width, int height, TextureFormat format)
    : Object("Texture"), _width(std::max(0, width)), _height(std::max(0, height)), _format(format) {
    if (format == TextureFormat::Alpha8) _alpha.assign(static_cast<size_t>(_width) * _height, 0);
    else _pixels.assign(static_cast<size_t>(_width) * _height, Color32(0, 0, 0, 0));
}

// Marks the whole texture as changed. The noted rectangles are dropped because a reader older than
// this version gets a whole change anyway.
void Texture::Apply() {
    ++_version;
    _wholeChangeVersion = _version;
    _changes.clear();
}

void Texture::Apply(RectInt r) {
    int x0 = std::max(0, r.x), y0 = std::max(0, r.y);
    int x1 = std::min(_width, r.x + r.width), y1 = std::min(_height, r.y + r.height);
    ++_version;
    if (x0 >= x1 || y0 >= y1) return;  // nothing changed; the version still moves on
    constexpr size_t kKept = 64;
    if (_changes.size() == kKept) {
        // Too many to keep: from here on, earlier versions see a whole change.
        _wholeChangeVersion = _changes.front().Version;
        _changes.erase(_changes.begin());
    }
    _changes.push_back({_version, RectInt{x0, y0, x1 - x0, y1 - y0}});
}

// Null means everything may have changed, an empty rectangle that nothing did. Otherwise the
// result is one box around the later changes, which may take in untouched pixels between them.
std::optional<RectInt> Texture::ChangedSince(std::uint64_t since) const {
    if (since >= _version) return RectInt{};
    if (since < _wholeChangeVersion) return std::nullopt;
    // Starts inside out, so the first change sets all four edges. If no change is newer, as after
    // an Apply with an empty area, it stays so and gives the empty result below.
    int x0 = _width, y0 = _height, x1 = 0, y1 = 0;
    for (const Change& c : _changes) {
        if (c.Version <= since) continue;
        x0 = std::min(x0, c.Rect.x);
        y0 = std::min(y0, c.Rect.y);
        x1 = std::max(x1, c.Rect.x + c.Rect.width);
        y1 = std::max(y1, c.Rect.y + c.Rect.height);
    }
    if (x0 >= x1 || y0 >= y1) return RectInt{};
    return RectInt{x0, y0, x1 - x0, y1 - y0};
}

// Runs before the members are destroyed, so the pixels still exist while the renderer lets go of
// this id.
Texture::~Texture() { Renderer::ForgetTexture(InstanceId()); }

std::shared_ptr<Texture> Texture::LoadPng(const std::string& path) {
    const ImageLibrary* image = Image();
    if (!image) {
        Log::Error("Texture: cannot read " + path + ": SDL2_image cannot be loaded");
        return nullptr;
    }
    SDL_Surface* loaded = image->Load(path.c_str());
    if (!loaded) {
        Log::Error("Texture: cannot read " + path + ": " + IMG_GetError());
        return nullptr;
    }
    // Gives the byte order of Color32 whatever the file held, so rows can be copied as they are.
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
        // A surface row may be padded, so the source steps by pitch and the texture by its width.
        const auto* row = static_cast<const std::uint8_t*>(rgba->pixels) + static_cast<size_t>(y) * rgba->pitch;
        std::memcpy(&tex->_pixels[static_cast<size_t>(y) * rgba->w], row, static_cast<size_t>(rgba->w) * 4);
    }
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return tex;
}

std::shared_ptr<Texture> Texture::FromPixelsBottomUp(int width, int height, const std::vector<Color32>& pixels) {
    auto t = std::make_shared<Texture>(width, height);
    // Measured against the texture's own sides, which are never negative. Surplus pixels are
    // ignored.
    if (pixels.size() < static_cast<size_t>(t->_width) * t->_height) {
        Log::Error("Texture: fewer pixels than width x height; the texture stays transparent");
        return t;
    }
    // With height 3, input row 0 goes to stored row 2 and input row 2 to stored row 0.
    for (int y = 0; y < t->_height; ++y)
        std::memcpy(&t->_pixels[static_cast<size_t>(t->_height - 1 - y) * t->_width],
                    &pixels[static_cast<size_t>(y) * t->_width], static_cast<size_t>(t->_width) * sizeof(Color32));
    return t;
}

bool Texture::SavePng(const std::string& path) const {
    if (_format == TextureFormat::Alpha8) {
        // Alpha becomes white pixels of that alpha in a temporary RGBA texture, so the call goes
        // one level deep.
        Texture rgba(_width, _height);
        for (size_t i = 0; i < _alpha.size(); ++i) rgba._pixels[i] = Color32(255, 255, 255, _alpha[i]);
        return rgba.SavePng(path);
    }
    // The surface borrows the pixels, so freeing it leaves them alone.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<Color32*>(_pixels.data()), _width, _height, 32,
                                                        _width * 4, SDL_PIXELFORMAT_ABGR8888);
    if (!s) {
        Log::Error(std::string("Texture: cannot wrap pixels: ") + SDL_GetError());
        return false;
    }
    const ImageLibrary* image = Image();
    // SDL_SetError returns -1, so a missing library takes the same path as a failed write, and its
    // text is what IMG_GetError reports.
    int rc = image ? image->SavePng(s, path.c_str()) : SDL_SetError("SDL2_image cannot be loaded");
    SDL_FreeSurface(s);
    if (rc != 0) {
        Log::Error("Texture: cannot write " + path + ": " + IMG_GetError());
        return false;
    }
    return true;
}

bool Texture::SaveRgbPng(const std::string& path, const unsigned char* rows, int width, int height, int pitch) {
    // Three bytes a pixel without alpha; pitch lets the caller's rows be padded.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<unsigned char*>(rows), width, height, 24, pitch,
                                                        SDL_PIXELFORMAT_RGB24);
    if (!s) {
        Log::Error(std::string("Texture: cannot wrap pixels: ") + SDL_GetError());
        return false;
    }
    const ImageLibrary* image = Image();
    int rc = image ? image->SavePng(s, path.c_str()) : SDL_SetError("SDL2_image cannot be loaded");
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
    return PixelFromTop(x, _height - 1 - y);
}

// Writes outside are ignored, and Alpha8 keeps just the alpha of c. The version does not move, so
// ChangedSince shows nothing until Apply is called.
void Texture::SetPixel(int x, int y, Color32 c) {
    if (x < 0 || y < 0 || x >= _width || y >= _height) return;
    if (_format == TextureFormat::Alpha8) _alpha[static_cast<size_t>(_height - 1 - y) * _width + x] = c.a;
    else _pixels[static_cast<size_t>(_height - 1 - y) * _width + x] = c;
}

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture> texture, Rect rect, Vector2 pivot,
                                       float pixelsPerUnit, Vector4 border) {
    auto s = std::make_shared<Sprite>();
    s->_texture = std::move(texture);
    s->_rect = rect;
    s->_pivot = pivot;
    // Zero or a negative value falls back to 100.
    s->_pixelsPerUnit = pixelsPerUnit > 0 ? pixelsPerUnit : 100;
    s->_border = border;
    if (s->_texture) s->SetName(s->_texture->GetName());
    return s;
}

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture> texture, float pixelsPerUnit) {
    // Has to be computed before texture is moved from in the next line.
    Rect r(0, 0, texture ? static_cast<float>(texture->width()) : 0, texture ? static_cast<float>(texture->height()) : 0);
    return Create(std::move(texture), r, {0.5f, 0.5f}, pixelsPerUnit, {});
}

Rect Sprite::UvRect() const {
    if (!_texture || _texture->width() == 0 || _texture->height() == 0) return {0, 0, 1, 1};
    float w = static_cast<float>(_texture->width()), h = static_cast<float>(_texture->height());
    // Flips to v counted from the top: in a texture 100 high, a rectangle from 70 to 90 gives v =
    // (100 - 90) / 100 = 0.1 and height 0.2.
    return {_rect.x / w, (h - _rect.yMax()) / h, _rect.width / w, _rect.height / h};
}

}  // namespace Engine
