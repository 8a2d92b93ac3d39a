/*
 * Turns a packed picture and its JSON into named sprites that share one texture. Get looks in the
 * current runtime's cache first; on a miss it reads both resources, lets DecodePng make the
 * texture and FromJson check the rectangles against it and build the sprites, then stores the
 * outcome. Failures travel as AssetError: Get logs them and stores null, while direct callers of
 * the other two receive the exception.
 */
#include "engine/Render/SpriteAtlas.h"

#include <png.h>

#include <csetjmp>
#include <cstdio>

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

// The atlas picture (a PNG the build wrote: 8-bit RGBA, or anything libpng turns into
// it) decoded by libpng straight into the texture's rows. The zlib checksum is not
// verified: the chunk CRCs already guard the data, and the checksum pass costs a tenth
// of the load. Errors become AssetError naming the picture.
struct PngReader {
    // Borrowed from the caller's bytes. At is the read position and stays at or below Size.
    const std::uint8_t* Data;
    std::size_t Size, At = 0;
    char Error[160] = {};
};

void SetError(PngReader& r, const char* message) { std::snprintf(r.Error, sizeof r.Error, "%s", message); }

void ReadPng(png_structp png, png_bytep out, png_size_t n) {
    auto* r = static_cast<PngReader*>(png_get_io_ptr(png));
    // Compared by subtraction so that a huge n cannot wrap a sum. png_error does not return, so
    // the copy runs only with enough bytes left.
    if (n > r->Size - r->At) png_error(png, "the picture ends early");
    std::memcpy(out, r->Data + r->At, n);
    r->At += n;
}

// libpng requires that its error handler not return. The message is copied first, then control
// goes back to the setjmp in ReadPngInto, which returns false.
[[noreturn]] void PngFailed(png_structp png, png_const_charp message) {
    SetError(*static_cast<PngReader*>(png_get_error_ptr(png)), message);
    png_longjmp(png, 1);
}

// Warnings are dropped and decoding goes on.
void PngWarning(png_structp, png_const_charp) {}

// Reads the picture into `out`; false with reader.Error set on failure. Kept free of
// C++ objects that live across libpng's longjmp.
bool ReadPngInto(png_structp png, png_infop info, PngReader& reader, std::shared_ptr<Texture>& out,
                 std::vector<png_bytep>& rows) {
    constexpr png_uint_32 kMaxSide = 16384;  // beyond any atlas: refused before memory is taken
    // Has to come before the libpng calls below, since an error in one of them lands here a second
    // time with a nonzero value.
    if (setjmp(png_jmpbuf(png))) return false;
#if defined(PNG_IGNORE_ADLER32)
    png_set_option(png, PNG_IGNORE_ADLER32, PNG_OPTION_ON);
#endif
    png_set_read_fn(png, &reader, &ReadPng);
    png_read_info(png, info);
    png_uint_32 w = 0, h = 0;
    int depth = 0, type = 0;
    png_get_IHDR(png, info, &w, &h, &depth, &type, nullptr, nullptr, nullptr);
    // With both sides at most 16384, the casts to int below fit and the pixels take at most 1 GiB.
    if (w == 0 || h == 0 || w > kMaxSide || h > kMaxSide) png_error(png, "unsupported size");
    // Whatever the file holds becomes 8-bit RGBA.
    if (depth == 16) png_set_strip_16(png);
    // The requests add up: a 4-bit gray picture without tRNS is widened to 8 bits, its value
    // repeated as red, green and blue, and 255 appended as the fourth byte.
    if (type == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
    if (type == PNG_COLOR_TYPE_GRAY || type == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(png);
    if (type == PNG_COLOR_TYPE_GRAY && depth < 8) png_set_expand_gray_1_2_4_to_8(png);
    const bool trns = png_get_valid(png, info, PNG_INFO_tRNS) != 0;
    if (trns) png_set_tRNS_to_alpha(png);
    // Filler is for pictures where neither the colour type nor a tRNS chunk supplies alpha; adding
    // it to the others would give a fifth byte.
    if (!(type & PNG_COLOR_MASK_ALPHA) && !trns) png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    // The row pointers below lie w * 4 bytes apart, so a longer row would run into the next one
    // and, at the last row, past the buffer.
    if (png_get_rowbytes(png, info) != static_cast<png_size_t>(w) * 4) png_error(png, "unsupported pixel format");
    out = std::make_shared<Texture>(static_cast<int>(w), static_cast<int>(h));
    auto* base = reinterpret_cast<png_bytep>(out->MutablePixels().data());
    rows.resize(h);
    for (png_uint_32 y = 0; y < h; ++y) rows[y] = base + static_cast<std::size_t>(y) * w * 4;
    png_read_image(png, rows.data());
    // Reads the chunks after the pixels as well, so a file cut off behind its last row still
    // fails.
    png_read_end(png, nullptr);
    return true;
}

}  // namespace

std::shared_ptr<Texture> SpriteAtlas::DecodePng(const std::vector<std::uint8_t>& bytes, const std::string& what) {
    PngReader reader{bytes.data(), bytes.size()};
    // The length is tested first because png_sig_cmp reads 8 bytes.
    if (bytes.size() < 8 || png_sig_cmp(bytes.data(), 0, 8) != 0)
        throw AssetError("SpriteAtlas: cannot decode " + what + ": not a PNG");
    // libpng keeps the address of reader for its callbacks, so reader has to outlive png.
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &reader, &PngFailed, &PngWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // Null when either creation failed; png_destroy_read_struct accepts a null png.
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        throw AssetError("SpriteAtlas: cannot decode " + what + ": out of memory");
    }
    // Owned here and not in ReadPngInto, so a jump out of libpng skips no destructor and a
    // half-filled texture is released when the throw below unwinds.
    std::shared_ptr<Texture> tex;
    std::vector<png_bytep> rows;
    const bool ok = ReadPngInto(png, info, reader, tex, rows);
    // Freed on success and failure alike, before the throw. The message lives in reader, not in
    // png, so it is still readable.
    png_destroy_read_struct(&png, &info, nullptr);
    if (!ok) throw AssetError("SpriteAtlas: cannot decode " + what + ": " + reader.Error);
    tex->SetName(what);
    return tex;
}

std::shared_ptr<SpriteAtlas> SpriteAtlas::Get(const std::string& name) {
    auto& loaded = Loaded();
    // A stored null counts as found, which is what keeps a failed atlas from being read and logged
    // again.
    if (auto it = loaded.find(name); it != loaded.end()) return it->second;
    std::shared_ptr<SpriteAtlas> atlas;
    try {
        const std::string base = "Atlases/" + name;
        auto json = Resources::ReadBytes(base + ".json");
        if (!json) throw AssetError("SpriteAtlas: no atlas " + base + ".json in the resources");
        auto picture = Resources::ReadBytes(base + ".png");
        if (!picture) throw AssetError("SpriteAtlas: no picture " + base + ".png in the resources");
        atlas = FromJson(name, std::string_view(reinterpret_cast<const char*>(json->data()), json->size()),
                         DecodePng(*picture, base + ".png"));
    } catch (const AssetError& e) {
        Log::Error(e.what());
    }
    // Also reached after a logged AssetError, with atlas still null. An exception of another type
    // leaves before this line and stores nothing.
    loaded[name] = atlas;
    return atlas;
}

std::shared_ptr<SpriteAtlas> SpriteAtlas::FromJson(const std::string& name, std::string_view json,
                                                   std::shared_ptr<Texture> texture) {
    if (!texture) throw AssetError("SpriteAtlas " + name + ": no picture");
    // The constructor is private, so std::make_shared cannot reach it.
    std::shared_ptr<SpriteAtlas> atlas(new SpriteAtlas(name));
    atlas->_texture = texture;
    const int tw = texture->width(), th = texture->height();
    try {
        auto j = nlohmann::json::parse(json);
        // Rectangles are in pixels of this picture; with a picture of another size they would cut
        // out the wrong pieces unnoticed.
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
                // Left and right share the width, bottom and top the height. In a sprite 20 wide,
                // 12 and 8 fit with no middle left over; 12 and 9 are refused.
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
        // Covers bad syntax, missing keys and values of the wrong type. The AssetErrors thrown
        // inside the try pass this handler unchanged.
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
    // The map is ordered, so the names come out sorted.
    for (const auto& [n, s] : _sprites) out.push_back(n);
    return out;
}

}  // namespace Engine
