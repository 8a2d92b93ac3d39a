/*
 * Makes a share picture from a region of the screen and passes it on. CoShare runs the whole path:
 * it waits for a fresh frame, crops the region, stamps the two store badges on it, writes a PNG to
 * the data folder and hands that to the share sheet if one is set. Pixels travel as a flat list of
 * rows from the bottom up, until WriteRgbPng flips them. The path of the last picture is kept in
 * the current runtime for LastSharedPath.
 */
#include "GameFeature.NonogramGame/ShareUtils.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <system_error>

#include "Core/Chrono.h"
#include "GameFeature.NonogramGame/NonogramGameSeams.h"
#include "GameFeature.NonogramGame/NonogramTexts.h"
#include "Localization/GameLanguage.h"
#include "Localization/LangPackCache.h"
#include "engine/Core/FrameLoop.h"
#include "engine/Core/Paths.h"
#include "engine/Core/Runtime.h"
#include "engine/Render/Renderer.h"
#include "engine/Render/SpriteAtlas.h"
#include "engine/Render/Texture.h"
#include "engine/Scene/RectTransform.h"
#include "engine/Tasks/Tasks.h"
#include "engine/UI/Canvas.h"

namespace GameFeature::NonogramGame {

namespace {

struct ShareState {
    std::string LastPath;
};

// The badge picture of that resource name from the "Sharing" atlas, as a texture of its own.
std::shared_ptr<Engine::Texture> LoadBadge(const std::string& name) {
    auto atlas = Engine::SpriteAtlas::Get("Sharing");
    if (!atlas) return nullptr;
    auto sprite = atlas->FindSprite(name);
    if (!sprite || !sprite->texture()) return nullptr;
    // Copies just the sprite's own rectangle out of the atlas, so the badge's width and height can
    // be used directly for its placement.
    const Engine::Rect r = sprite->rect();
    auto out = std::make_shared<Engine::Texture>(static_cast<int>(r.width), static_cast<int>(r.height));
    for (int y = 0; y < out->height(); ++y)
        for (int x = 0; x < out->width(); ++x)
            out->SetPixel(x, y, sprite->texture()->GetPixel(static_cast<int>(r.x) + x, static_cast<int>(r.y) + y));
    return out;
}

// Can still return null when the English badge is missing as well.
std::shared_ptr<Engine::Texture> LoadBadgeOrEnglish(const std::string& prefix, const std::string& language) {
    if (auto badge = LoadBadge(prefix + language)) return badge;
    return LoadBadge(prefix + "English");
}

std::string TwoDigits(int v) {
    char buf[8];
    // Keeps the last two digits and pads with a zero: 7 gives "07" and 2031 gives "31".
    std::snprintf(buf, sizeof buf, "%02d", v % 100);
    return buf;
}

// Removes the share pictures an earlier share left in the folder.
void RemoveOldPictures(const std::filesystem::path& folder, const std::filesystem::path& keep) {
    std::error_code ec;
    // With the error code, a folder that cannot be opened gives an empty loop instead of an
    // exception.
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        const std::string name = entry.path().filename().string();
        // rfind from position 0 matches only at the start of the name. Both the prefix and the
        // extension must fit, so other files in the data folder stay.
        if (name.rfind(ShareUtils::FilePrefix, 0) != 0 || entry.path().extension() != ".png") continue;
        if (entry.path() == keep) continue;
        std::error_code rm;
        std::filesystem::remove(entry.path(), rm);
    }
}

}  // namespace

Engine::RectInt ShareUtils::ScreenRect(const Engine::RectTransform& rect) {
    const auto corners = rect.GetWorldCorners();
    // Stays null for an overlay canvas or when there is no canvas; other render modes use the root
    // canvas's world camera.
    const Engine::Camera* camera = nullptr;
    if (auto* canvas = rect.gameObject()->GetComponentInParent<Engine::Canvas>(true)) {
        if (auto* root = canvas->rootCanvas(); root && root->renderMode() != Engine::RenderMode::ScreenSpaceOverlay)
            camera = root->worldCamera();
    }
    const Engine::Vector2 a = Engine::RectTransformUtility::WorldToScreenPoint(camera, corners[0]);
    const Engine::Vector2 b = Engine::RectTransformUtility::WorldToScreenPoint(camera, corners[2]);
    // Rounds the edges and takes the size from their difference, so the rectangle ends on whole
    // pixels: edges at 10.4 and 20.6 become 10 and 21, a width of 11.
    const int x0 = static_cast<int>(Engine::Mathf::RoundHalfEven(a.x)), y0 = static_cast<int>(Engine::Mathf::RoundHalfEven(a.y));
    const int x1 = static_cast<int>(Engine::Mathf::RoundHalfEven(b.x)), y1 = static_cast<int>(Engine::Mathf::RoundHalfEven(b.y));
    return {x0, y0, x1 - x0, y1 - y0};
}

std::vector<Engine::Color> ShareUtils::CropTexture(const Engine::Texture& texture, Engine::RectInt rect) {
    std::vector<Engine::Color> out;
    // Without the floor at 0, a negative product would turn into a huge size_t and reserve would
    // throw.
    out.reserve(static_cast<std::size_t>(std::max(0, rect.width * rect.height)));
    for (int y = 0; y < rect.height; ++y)
        for (int x = 0; x < rect.width; ++x) {
            const Engine::Color32 c = texture.GetPixel(rect.x + x, rect.y + y);
            out.emplace_back(c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f);
        }
    return out;
}

// Blends source over destination by the source's alpha and leaves the result opaque. White at
// alpha 128 over a channel of 0.2 gives about 0.5 + 0.2 * 0.5 = 0.6. destination must already hold
// width * height colours.
void ShareUtils::CopyTexture(const Engine::Texture& source, int dx, int dy, std::vector<Engine::Color>& destination, int width,
                             int height) {
    for (int y = 0; y < source.height(); ++y)
        for (int x = 0; x < source.width(); ++x) {
            const int tx = dx + x, ty = dy + y;
            // Drops the parts that hang over an edge, as happens when a badge is wider than the
            // picture and dx turns negative.
            if (tx < 0 || ty < 0 || tx >= width || ty >= height) continue;
            const Engine::Color32 s = source.GetPixel(x, y);
            const float a = s.a / 255.0f;
            Engine::Color& d = destination[static_cast<std::size_t>(ty) * width + tx];
            d = Engine::Color(s.r / 255.0f * a + d.r * (1 - a), s.g / 255.0f * a + d.g * (1 - a), s.b / 255.0f * a + d.b * (1 - a), 1);
        }
}

std::string ShareUtils::FileName(const Core::DateTime& t) {
    // The name is exact to the second, so two shares within one second get the same name and the
    // later picture replaces the earlier.
    return std::string(FilePrefix) + TwoDigits(t.Year()) + TwoDigits(t.Month()) + TwoDigits(t.Day()) + "_" + TwoDigits(t.Hour()) +
           TwoDigits(t.Minute()) + TwoDigits(t.Second()) + ".png";
}

bool ShareUtils::WriteRgbPng(const std::string& path, const std::vector<Engine::Color>& pixels, int width, int height) {
    // Also guards the loop below, which reads width * height entries without further checks.
    if (width <= 0 || height <= 0 || pixels.size() < static_cast<std::size_t>(width) * height) {
        _logger.Error("공유 이미지의 크기가 잘못되었습니다.");
        return false;
    }
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, width, height, 24, SDL_PIXELFORMAT_RGB24);
    if (!s) {
        _logger.Error(std::string("공유 이미지를 만들 수 없습니다: ") + SDL_GetError());
        return false;
    }
    // Clamps first and adds 0.5 so the cast rounds to the nearest step: 0.5 becomes 128.
    auto channel = [](float v) { return static_cast<Uint8>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
    for (int y = 0; y < height; ++y) {
        // The list starts with the bottom row and the image with the top one: at height 100, y = 0
        // goes to row 99. Rows are stepped by pitch because SDL may pad them beyond width * 3
        // bytes.
        auto* row = static_cast<Uint8*>(s->pixels) + static_cast<std::size_t>(height - 1 - y) * s->pitch;
        for (int x = 0; x < width; ++x) {
            const Engine::Color& c = pixels[static_cast<std::size_t>(y) * width + x];
            row[x * 3 + 0] = channel(c.r);
            row[x * 3 + 1] = channel(c.g);
            row[x * 3 + 2] = channel(c.b);
        }
    }
    std::error_code ec;
    std::filesystem::remove(path, ec);
    const bool saved = Engine::Texture::SaveRgbPng(path, static_cast<const unsigned char*>(s->pixels), width, height, s->pitch);
    // Freed before the result is checked, so success and failure both release the surface.
    SDL_FreeSurface(s);
    if (!saved) {
        _logger.Error("공유 이미지를 저장하지 못했습니다: " + path);
        return false;
    }
    return true;
}

std::string ShareUtils::LastSharedPath() { return Engine::Runtime::Current().Get<ShareState>().LastPath; }

// done must hold a callable, since calling an empty std::function throws. Each early exit reports
// false through it.
Engine::Task<void> ShareUtils::CoShare(Engine::RectTransform* rect, int badgePadding, int badgeSpacing,
                                       std::function<void(bool)> done) {
    // The frame after this one is drawn with the buttons hidden; capture after it.
    Engine::FrameLoop::Main().RequestFrame();
    co_await Engine::NextFrame();
    co_await Engine::NextFrame();
    Engine::Renderer* renderer = Engine::Renderer::Main();
    // rect is tested after the waits, but it is a raw pointer: its object has to stay alive until
    // the coroutine has read it.
    if (!renderer || !rect) {
        _logger.Error("화면을 캡처할 수 없습니다.");
        done(false);
        co_return;
    }
    const Engine::RectInt r = ScreenRect(*rect);
    std::vector<Engine::Color> pixels;
    {
        // The full capture lives just in this block, so its memory is released before the badges
        // are loaded.
        auto capture = renderer->ReadPixels();
        if (!capture) {
            done(false);
            co_return;
        }
        pixels = CropTexture(*capture, r);
    }
    std::string language = "English";
    // If the language lookup throws, the English set above stays in place and sharing goes on.
    try {
        language = std::string(Localization::GameLanguageUtils::ToStringFast(Localization::LangPackCache::Language()));
    } catch (const std::exception&) {
    }
    auto android = LoadBadgeOrEnglish("Sharing_Android_", language);
    auto ios = LoadBadgeOrEnglish("Sharing_iOS_", language);
    if (android && ios) {
        // Places the pair from the right edge, at badgePadding above the bottom. With a width of
        // 1000, badges of 220 and 200, spacing 20 and padding 30, the first covers 530 to 750 and
        // the second 770 to 970. If either badge is missing, neither is drawn.
        CopyTexture(*android, r.width - android->width() - ios->width() - badgeSpacing - badgePadding, badgePadding, pixels,
                    r.width, r.height);
        CopyTexture(*ios, r.width - ios->width() - badgePadding, badgePadding, pixels, r.width, r.height);
    }
    android.reset();
    ios.reset();
    const std::filesystem::path folder = Engine::Paths::DataFolder();
    const std::filesystem::path path = folder / FileName(Core::Chrono::LocalNow());
    std::error_code ec;
    // An error here is not checked, because a missing folder shows up as a failed write just
    // below.
    std::filesystem::create_directories(folder, ec);
    if (!WriteRgbPng(path.string(), pixels, r.width, r.height)) {
        done(false);
        co_return;
    }
    // Runs after the new picture is written, so a failed share leaves the previous one in place.
    RemoveOldPictures(folder, path);
    Engine::Runtime::Current().Get<ShareState>().LastPath = path.string();
    _logger.Info("공유 이미지를 저장했습니다: " + path.string());
    const std::string text = NText(Localization::Common::Sharing_StoreLink);
    // The sheet takes over done and with it the duty to report the outcome. Without a sheet, the
    // saved file alone counts as success.
    if (auto& sheet = NonogramGameSeams::Current().OpenShareSheet) sheet(path.string(), text, std::move(done));
    else done(true);
}

}  // namespace GameFeature::NonogramGame
