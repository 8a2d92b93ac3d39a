/*
 * Draws on in-memory RGBA images in plain code: scaled copies, blended pictures and boxes, a
 * checkerboard and text. DrawImage, FillBox and Label write through Blend, which clips to the
 * target, so they may reach over its edges. The one piece of shared state is the font lock inside
 * Label.
 */
#include "SheetDraw.h"

#include <SDL.h>

#include <algorithm>
#include <mutex>

namespace Tools::Art {

Image BlankImage(int width, int height, Rgba fill) {
    Image img;
    img.Width = width;
    img.Height = height;
    img.Pixels.assign(static_cast<size_t>(width) * height, fill);
    return img;
}

// Averages the block of source pixels behind each target pixel. Shrinking 10 columns to 4, target
// column 1 covers source columns 2 to 4. Colours are weighted by alpha so that transparent pixels
// do not tint the edges. The source rectangle must lie inside src.
Image Downscale(const Image& src, int sx, int sy, int sw, int sh, int w, int h) {
    Image out = BlankImage(w, h, Rgba{0, 0, 0, 0});
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // When enlarging, a block could come out empty; the max keeps at least one pixel in
            // it.
            int x0 = sx + x * sw / w, x1 = std::max(x0 + 1, sx + (x + 1) * sw / w);
            int y0 = sy + y * sh / h, y1 = std::max(y0 + 1, sy + (y + 1) * sh / h);
            double r = 0, g = 0, b = 0, a = 0;
            int n = 0;
            for (int yy = y0; yy < y1; ++yy)
                for (int xx = x0; xx < x1; ++xx) {
                    const Rgba& c = src.At(xx, yy);
                    double al = c.a / 255.0;
                    r += c.r * al;
                    g += c.g * al;
                    b += c.b * al;
                    a += al;
                    ++n;
                }
            // Leaves the pixel transparent and avoids dividing by zero.
            if (a <= 0) continue;
            out.At(x, y) = {static_cast<std::uint8_t>(r / a + 0.5), static_cast<std::uint8_t>(g / a + 0.5),
                            static_cast<std::uint8_t>(b / a + 0.5), static_cast<std::uint8_t>(a / n * 255 + 0.5)};
        }
    return out;
}

// Puts c over the existing pixel, with colours not premultiplied. White at alpha 128 over opaque
// black gives alpha 255 and channels of 128.
void Blend(Image& dst, int dx, int dy, Rgba c) {
    if (dx < 0 || dy < 0 || dx >= dst.Width || dy >= dst.Height || c.a == 0) return;
    Rgba& d = dst.At(dx, dy);
    int a = c.a;
    int outA = a + d.a * (255 - a) / 255;
    if (outA == 0) return;
    auto mix = [&](int s, int t) { return static_cast<std::uint8_t>((s * a + t * d.a * (255 - a) / 255) / outA); };
    d = {mix(c.r, d.r), mix(c.g, d.g), mix(c.b, d.b), static_cast<std::uint8_t>(outA)};
}

// The target is clipped but the source is not, so the rectangle must lie inside src.
void DrawImage(Image& dst, const Image& src, int sx, int sy, int w, int h, int dx, int dy) {
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) Blend(dst, dx + x, dy + y, src.At(sx + x, sy + y));
}

void Checker(Image& dst, int x0, int y0, int w, int h) {
    for (int y = y0; y < y0 + h; ++y)
        for (int x = x0; x < x0 + w; ++x) {
            // Squares are 16 pixels wide, counted from the box's own corner.
            bool dark = ((x - x0) / 16 + (y - y0) / 16) % 2;
            if (x >= 0 && y >= 0 && x < dst.Width && y < dst.Height)
                dst.At(x, y) = dark ? Rgba{200, 200, 204, 255} : Rgba{232, 232, 236, 255};
        }
}

void FillBox(Image& dst, int x0, int y0, int w, int h, Rgba c) {
    for (int y = y0; y < y0 + h; ++y)
        for (int x = x0; x < x0 + w; ++x) Blend(dst, x, y, c);
}

// Text wider than maxWidth is cut off at that pixel column. Without a font, or if rendering fails,
// nothing is drawn.
void Label(Image& dst, TTF_Font* font, const std::string& text, int x, int y, int maxWidth) {
    if (!font || text.empty()) return;
    // One font serves sheets drawn on several threads; its glyph cache is not shared safely.
    static std::mutex fontLock;
    SDL_Color ink{58, 47, 58, 255};
    SDL_Surface* s = nullptr;
    {
        // The rendered surface belongs to this call alone, so the lock can end before the
        // conversion and blending.
        std::lock_guard<std::mutex> hold(fontLock);
        s = TTF_RenderUTF8_Blended(font, text.c_str(), ink);
    }
    if (!s) return;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ABGR8888, 0);
    SDL_FreeSurface(s);
    if (!rgba) return;
    SDL_LockSurface(rgba);
    for (int yy = 0; yy < rgba->h; ++yy) {
        const auto* row = static_cast<const std::uint8_t*>(rgba->pixels) + static_cast<size_t>(yy) * rgba->pitch;
        for (int xx = 0; xx < std::min(rgba->w, maxWidth); ++xx)
            Blend(dst, x + xx, y + yy, Rgba{row[xx * 4], row[xx * 4 + 1], row[xx * 4 + 2], row[xx * 4 + 3]});
    }
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
}

}  // namespace Tools::Art
