// Multiplied copies are drawn by the software blitter in its bands: every kind of source
// (plain, tinted, coverage-only, stretched, rows or columns of one colour, fills) must
// darken what lies beneath by 1 - a + a x src per channel and keep the alpha beneath.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>

#include "engine/Render/Renderer.h"

using namespace Engine;

namespace {
const Color32 kWhite(255, 255, 255, 255);

// A background of every hue and several alphas, laid over a half-clear clear.
std::shared_ptr<Texture> Background(int w, int h) {
    auto t = std::make_shared<Texture>(w, h);
    // Red and green stay within a byte, as the remainder is taken before the sum or difference.
    // Every third column has alpha 160, so the check that alpha is kept does not rest on opaque
    // pixels alone.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            t->SetPixel(x, y, Color32(static_cast<std::uint8_t>(40 + x * 7 % 215), static_cast<std::uint8_t>(250 - y * 5 % 200),
                                      static_cast<std::uint8_t>((x * y) % 256), static_cast<std::uint8_t>(x % 3 ? 255 : 160)));
    t->Apply();
    return t;
}

// Pixels of every kind of run: clear, opaque and partly covered, in varied colours.
std::shared_ptr<Texture> Mixed(int w, int h) {
    auto t = std::make_shared<Texture>(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Columns 0 to 2 are clear and 3 to 8 opaque; from column 9 on, alpha varies from
            // pixel to pixel.
            const std::uint8_t a = x < 3 ? 0 : x < 9 ? 255 : static_cast<std::uint8_t>((x * 29 + y * 13) % 256);
            t->SetPixel(x, y, Color32(static_cast<std::uint8_t>(x * 17 % 256), static_cast<std::uint8_t>(y * 23 % 256),
                                      static_cast<std::uint8_t>(200 - x * 3), a));
        }
    // The case stretched twice expects each source pixel to fill a 2 x 2 square exactly; smoothing
    // between neighbours would break that.
    t->filterMode = FilterMode::Point;
    t->Apply();
    return t;
}

// One kind of source together with its own model of the result: SourceAt says which colour should
// reach a pixel, without going through the renderer's scaling.
struct Case {
    const char* Name;
    std::function<std::shared_ptr<Texture>()> Make;  // null: a fill
    // In target pixels counted from the top, with whole numbers, so the casts to int in the check
    // lose nothing.
    Rect Dst;
    Color32 Tint;
    // The source colour (untinted) that lands on target pixel (x, y) of the quad.
    std::function<Color32(const Texture*, int, int)> SourceAt;
};

// For quads of the texture's own size: pixel (x, y) of the quad is the same pixel of the texture.
Color32 Same(const Texture* t, int x, int y) { return t->PixelFromTop(x, y); }
}  // namespace

TEST(MultiplyCopyTest, EverySourceKindDarkensWhatLiesBeneathByTheFormula) {
    const int W = 64, H = 48;
    const Case cases[] = {
        {"plain", [] { return Mixed(24, 20); }, {5, 4, 24, 20}, kWhite, Same},
        {"tinted and faded", [] { return Mixed(24, 20); }, {30, 20, 24, 20}, Color32(200, 120, 255, 170), Same},
        {"coverage only",
         [] {
             auto t = std::make_shared<Texture>(21, 13, TextureFormat::Alpha8);
             // Steps of 37 wrapped at 256 give neighbours very different coverage: 0, 37, 74 and
             // so on, with 259 becoming 3 at i = 7.
             for (int i = 0; i < 21 * 13; ++i) t->MutableAlphaPixels()[static_cast<size_t>(i)] = static_cast<std::uint8_t>(i * 37 % 256);
             t->Apply();
             return t;
         },
         {9, 11, 21, 13}, Color32(90, 200, 160, 255),
         [](const Texture* t, int x, int y) {
             // The texture holds coverage alone, so its colour counts as white and the tint
             // supplies the hue. Row 0 of the alpha bytes is the top row here, unlike SetPixel,
             // whose row 0 is the bottom.
             return Color32(255, 255, 255, t->AlphaPixels()[static_cast<size_t>(y * t->width() + x)]);
         }},
        {"point source stretched twice", [] { return Mixed(16, 12); }, {10, 6, 32, 24}, Color32(255, 230, 200, 255),
         [](const Texture* t, int x, int y) { return t->PixelFromTop(x / 2, y / 2); }},
        {"rows of one colour stretched across",
         [] {
             // Only the width is stretched, 4 to 50, while 30 rows stay 30, so column 0 stands for
             // the whole row. Alpha reaches 252 at y = 28 and wraps to 5 at y = 29; the
             // expectation reads the stored value, so it follows.
             auto t = std::make_shared<Texture>(4, 30);
             for (int y = 0; y < 30; ++y)
                 for (int x = 0; x < 4; ++x) t->SetPixel(x, y, Color32(static_cast<std::uint8_t>(y * 8), 100, 220, static_cast<std::uint8_t>(y * 9)));
             t->Apply();
             return t;
         },
         {2, 3, 50, 30}, kWhite, [](const Texture* t, int, int y) { return t->PixelFromTop(0, y); }},
        {"columns of one colour stretched down",
         [] {
             // Only the height is stretched, 3 to 41, so any row can stand for the column. Alpha
             // falls from 255 to 99 across the 40 columns.
             auto t = std::make_shared<Texture>(40, 3);
             for (int y = 0; y < 3; ++y)
                 for (int x = 0; x < 40; ++x) t->SetPixel(x, y, Color32(30, static_cast<std::uint8_t>(x * 6), 180, static_cast<std::uint8_t>(255 - x * 4)));
             t->Apply();
             return t;
         },
         {12, 2, 40, 41}, Color32(255, 255, 255, 200), [](const Texture* t, int x, int) { return t->PixelFromTop(x, 0); }},
        {"one colour stretched",
         [] { return std::make_shared<Texture>(3, 3, Color32(120, 200, 60, 255)); }, {0, 0, 64, 48}, Color32(255, 255, 255, 128),
         [](const Texture* t, int, int) { return t->PixelFromTop(0, 0); }},
        {"fill", nullptr, {7, 9, 41, 30}, Color32(250, 90, 140, 200), [](const Texture*, int, int) { return kWhite; }},
    };
    auto bg = Background(W, H);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // Stays null for the fill, whose SourceAt ignores the texture and returns white, leaving
        // the tint as the fill's colour.
        auto tex = c.Make ? c.Make() : nullptr;
        auto r = Renderer::CreateOffscreen(W, H);
        ASSERT_TRUE(r);
        // Both frames share the clear and the background, so they differ only by the multiplied
        // draw.
        auto frame = [&](bool multiply) {
            r->Clear(Color(0.2f, 0.4f, 0.6f, 0.5f));
            r->DrawQuad(bg.get(), {0, 0, static_cast<float>(W), static_cast<float>(H)}, {0, 0, 1, 1}, kWhite);
            if (multiply) {
                // Lives just for this draw; the clear and the background stay outside it.
                BlendScope scope(r.get(), BlendMode::Multiply);
                if (tex) r->DrawQuad(tex.get(), c.Dst, {0, 0, 1, 1}, c.Tint);
                else r->FillRect(c.Dst, c.Tint);
            }
            r->Flush();
            return r->ReadPixels();
        };
        // Supplies the colours beneath as they were really drawn, so the formula need not model
        // how the half-clear background blends with the clear.
        const auto under = frame(false);
        const auto out = frame(true);
        // Stops after four wrong pixels per case, so that one broken case does not flood the
        // output.
        int wrong = 0;
        for (int y = 0; y < H && wrong < 4; ++y)
            for (int x = 0; x < W && wrong < 4; ++x) {
                const Color32 u = under->PixelFromTop(x, y), o = out->PixelFromTop(x, y);
                const int qx = x - static_cast<int>(c.Dst.x), qy = y - static_cast<int>(c.Dst.y);
                // Outside the quad the pixel must remain what it was.
                Color32 e = u;
                if (qx >= 0 && qy >= 0 && qx < c.Dst.width && qy < c.Dst.height) {
                    const Color32 s = c.SourceAt(tex.get(), qx, qy);
                    // Source and tint alpha multiply: an opaque pixel under a tint alpha of 170
                    // gives a = 2/3.
                    const double a = s.a / 255.0 * (c.Tint.a / 255.0);
                    auto ch = [a](std::uint8_t d, std::uint8_t sc, std::uint8_t tint) {
                        // With a = 2/3, a source channel of 255 and a tint of 120, k = 1/3 + 2/3 x
                        // 0.47 = 0.647, so 200 beneath becomes 129. k lies between 0 and 1, so the
                        // result never exceeds d.
                        const double k = 1 - a + a * (sc / 255.0) * (tint / 255.0);
                        return static_cast<std::uint8_t>(std::lround(d * k));
                    };
                    e = Color32(ch(u.r, s.r, c.Tint.r), ch(u.g, s.g, c.Tint.g), ch(u.b, s.b, c.Tint.b), u.a);
                }
                // Colours may be off by 2 for rounding in the blitter's arithmetic; alpha must
                // match exactly.
                if (std::abs(o.r - e.r) > 2 || std::abs(o.g - e.g) > 2 || std::abs(o.b - e.b) > 2 || o.a != e.a) {
                    ++wrong;
                    ADD_FAILURE() << "pixel (" << x << ", " << y << ") is " << int(o.r) << "," << int(o.g) << "," << int(o.b)
                                  << "," << int(o.a) << ", expected " << int(e.r) << "," << int(e.g) << "," << int(e.b)
                                  << "," << int(e.a);
                }
            }
    }
}

// A multiplied panel over the whole height no longer makes every band be drawn again: a
// frame drawn as the last one is left as it is, and a copy moving beneath the panel
// redraws only its bands, multiplied.
TEST(MultiplyCopyTest, AMultipliedPanelLeavesUnchangedBandsAsTheyWere) {
    auto r = Renderer::CreateOffscreen(100, 640);  // ten bands of 64 rows
    auto red = std::make_shared<Texture>(20, 20, Color32(250, 10, 10));
    auto glaze = std::make_shared<Texture>(8, 8, Color32(128, 255, 255, 255));
    // This is the bottom row, which covers about the last 80 of the 640 rows once stretched; the
    // glazed pixels checked below lie above it.
    for (int i = 0; i < 8; ++i) glaze->SetPixel(i, 0, Color32(255, 255, 255, 0));  // not one colour
    glaze->Apply();
    auto frame = [&](float y) {
        r->Clear(Color::white());
        r->DrawQuad(red.get(), {10, y, 20, 20}, {0, 0, 1, 1}, kWhite);
        {
            BlendScope scope(r.get(), BlendMode::Multiply);
            r->DrawQuad(glaze.get(), {0, 0, 100, 640}, {0, 0, 1, 1}, kWhite);
        }
        // Drawn after the scope has closed, so it is laid over the panel instead of multiplied.
        // Rows 600 to 619 fall in band 9, which does not change between frames.
        r->DrawQuad(red.get(), {60, 600, 20, 20}, {0, 0, 1, 1}, kWhite);  // over the panel: itself
        r->Flush();
    };
    frame(10);
    // The first call has no earlier frame to match; this identical one lets all ten bands be kept.
    frame(10);
    EXPECT_EQ(r->BandStats().BandsSkipped, 10);
    // Rows 10 to 29 lie in band 0 (0 to 63) and rows 300 to 319 in band 4 (256 to 319), so 10 - 2
    // = 8 bands are kept.
    frame(300);  // leaves band 0, enters band 4
    EXPECT_EQ(r->BandStats().BandsSkipped, 8);
    auto px = r->ReadPixels();
    EXPECT_EQ(px->PixelFromTop(15, 15), Color32(128, 255, 255)) << "band 0 drawn again without the copy";
    // 250 x 128 / 255 is about 125.5, hence the tolerance of 1; green is multiplied by 255 / 255
    // and stays 10.
    EXPECT_NEAR(px->PixelFromTop(15, 305).r, 125, 1) << "the copy beneath, multiplied";
    EXPECT_EQ(px->PixelFromTop(15, 305).g, 10);
    EXPECT_EQ(px->PixelFromTop(65, 605), Color32(250, 10, 10)) << "a copy after the panel lies over it";
    EXPECT_EQ(px->PixelFromTop(50, 500), Color32(128, 255, 255));
}
