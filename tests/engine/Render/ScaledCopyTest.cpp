// Stretched copies and coverage-only textures drawn by our own blitter offscreen.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "engine/Render/Renderer.h"

using namespace Engine;

namespace {
const Color32 kWhite(255, 255, 255, 255);
const Color32 kBlack(0, 0, 0, 255);

std::shared_ptr<Texture> Checker2x2(FilterMode filter) {
    auto t = std::make_shared<Texture>(2, 2);
    t->MutablePixels() = {Color32(255, 0, 0), Color32(0, 255, 0), Color32(0, 0, 255), Color32(255, 255, 0)};
    t->filterMode = filter;
    t->Apply();
    return t;
}
}  // namespace

// Point sources give whole blocks of each pixel; a bilinear source of one colour stays
// exactly that colour, and its clear neighbours do not darken its edge.
TEST(ScaledCopyTest, PointSourcesGiveBlocksAndBilinearKeepsColoursAndEdges) {
    auto r = Renderer::CreateOffscreen(40, 20);
    r->Clear(Color::black());
    r->DrawQuad(Checker2x2(FilterMode::Point).get(), {0, 0, 8, 8}, {0, 0, 1, 1}, kWhite);
    auto edge = std::make_shared<Texture>(4, 4);  // left half opaque red, right half clear black
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 2; ++x) edge->SetPixel(x, y, Color32(255, 0, 0));
    edge->Apply();
    r->DrawQuad(edge.get(), {10, 0, 16, 16}, {0, 0, 1, 1}, kWhite);
    auto px = r->ReadPixels();
    EXPECT_EQ(px->PixelFromTop(0, 0), Color32(255, 0, 0));
    EXPECT_EQ(px->PixelFromTop(3, 3), Color32(255, 0, 0));
    EXPECT_EQ(px->PixelFromTop(4, 3), Color32(0, 255, 0));
    EXPECT_EQ(px->PixelFromTop(3, 4), Color32(0, 0, 255));
    EXPECT_EQ(px->PixelFromTop(7, 7), Color32(255, 255, 0));
    EXPECT_EQ(px->PixelFromTop(8, 7), kBlack);
    EXPECT_EQ(px->PixelFromTop(12, 8), Color32(255, 0, 0));  // inside: exact
    for (int x = 10; x < 26; ++x) {
        const Color32 p = px->PixelFromTop(x, 8);
        EXPECT_EQ(p.g, 0) << x;
        EXPECT_EQ(p.b, 0) << x;  // over black: red fades, never turns grey
    }
    EXPECT_EQ(px->PixelFromTop(25, 8), kBlack);
    EXPECT_EQ(r->Stats().Uploads, 0);
}

// Pieces of a nine-slice meet at fractional positions without a gap or a doubled seam.
TEST(ScaledCopyTest, StretchedPiecesTileWithoutGapsOrOverlaps) {
    auto r = Renderer::CreateOffscreen(64, 8);
    auto t = std::make_shared<Texture>(4, 4, Color32(255, 255, 255, 128));
    r->Clear(Color::black());
    const float edges[] = {0.0f, 10.5f, 11.75f, 30.3f, 47.0f, 63.6f};
    for (int i = 0; i + 1 < 6; ++i) r->DrawQuad(t.get(), {edges[i], 0, edges[i + 1] - edges[i], 8}, {0, 0, 1, 1}, kWhite);
    auto px = r->ReadPixels();
    for (int x = 0; x < 63; ++x) EXPECT_EQ(px->PixelFromTop(x, 4), Color32(128, 128, 128, 255)) << x;
    EXPECT_EQ(px->PixelFromTop(63, 4), kBlack);
}

// A coverage-only texture draws as white of that alpha, tinted, exactly like its RGBA
// twin, at its own size and stretched; resampled pictures are kept and made again only
// when their texture changes.
TEST(ScaledCopyTest, CoverageTexturesMatchTheirRgbaTwinsAndResamplesAreKept) {
    auto alpha = std::make_shared<Texture>(8, 8, TextureFormat::Alpha8);
    auto rgba = std::make_shared<Texture>(8, 8);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            const auto a = static_cast<std::uint8_t>((x * 37 + y * 11) % 256);
            alpha->SetPixel(x, y, Color32(0, 0, 0, a));
            rgba->SetPixel(x, y, Color32(255, 255, 255, a));
        }
    alpha->Apply();
    rgba->Apply();
    EXPECT_EQ(alpha->PixelFromTop(3, 2), Color32(255, 255, 255, static_cast<std::uint8_t>((3 * 37 + 5 * 11) % 256)));
    const Color32 tint(200, 60, 30, 220);
    for (Rect dst : {Rect(3, 3, 8, 8), Rect(2.5f, 1, 21, 13)}) {
        auto a = Renderer::CreateOffscreen(32, 32), b = Renderer::CreateOffscreen(32, 32);
        for (auto* r : {a.get(), b.get()}) r->Clear(Color(0.1f, 0.5f, 0.9f, 1));
        a->DrawQuad(alpha.get(), dst, {0, 0, 1, 1}, tint);
        b->DrawQuad(rgba.get(), dst, {0, 0, 1, 1}, tint);
        auto pa = a->ReadPixels(), pb = b->ReadPixels();
        EXPECT_EQ(pa->Pixels(), pb->Pixels()) << dst.width;
    }
    auto r = Renderer::CreateOffscreen(32, 32);
    for (int frame = 0; frame < 3; ++frame) {
        r->Clear(Color::black());
        r->DrawQuad(rgba.get(), {0, 0, 20, 20}, {0, 0, 1, 1}, kWhite);
        r->Flush();
    }
    EXPECT_EQ(r->ScaledCacheStats().Resamples, 1);
    rgba->SetPixel(0, 0, Color32(0, 0, 0, 0));
    rgba->Apply();
    r->Clear(Color::black());
    r->DrawQuad(rgba.get(), {0, 0, 20, 20}, {0, 0, 1, 1}, kWhite);
    r->Flush();
    EXPECT_EQ(r->ScaledCacheStats().Resamples, 2);
    EXPECT_EQ(r->Stats().Uploads, 0);
}

// Stretches of sources whose rows (a vertical gradient, a panel's middle or edge) or
// columns are each of one colour take a shorter way; they must give what the general
// resampling gives. The twins differ only in the colour of clear pixels, which the
// premultiplied resampling ignores but which makes the twin not uniform.
TEST(ScaledCopyTest, UniformRowsAndColumnsStretchAsTheGeneralResampling) {
    for (bool rows : {true, false}) {
        auto uniform = std::make_shared<Texture>(6, 10), twin = std::make_shared<Texture>(6, 10);
        for (int y = 0; y < 10; ++y)
            for (int x = 0; x < 6; ++x) {
                const int i = rows ? y : x;  // the line each pixel's colour follows
                const auto a = static_cast<std::uint8_t>(i == 2 ? 0 : std::min(255, 40 + i * 50));
                const Color32 c(static_cast<std::uint8_t>(250 - i * 20), static_cast<std::uint8_t>(30 + i * 20), 90, a);
                uniform->SetPixel(x, y, a ? c : Color32(0, 0, 0, 0));
                twin->SetPixel(x, y, a ? c : Color32(static_cast<std::uint8_t>(x * 40), static_cast<std::uint8_t>(y * 20), 7, 0));
            }
        uniform->Apply();
        twin->Apply();
        for (Color32 tint : {kWhite, Color32(200, 60, 30, 220)})
            for (Rect dst : {Rect(3, 2, 30, 25), Rect(1.5f, 0.5f, 41, 7), Rect(0, 0, 6, 37)}) {
                auto a = Renderer::CreateOffscreen(48, 40), b = Renderer::CreateOffscreen(48, 40);
                for (auto* r : {a.get(), b.get()}) r->Clear(Color(0.1f, 0.5f, 0.9f, 1));
                a->DrawQuad(uniform.get(), dst, {0, 0, 1, 1}, tint);
                b->DrawQuad(twin.get(), dst, {0, 0, 1, 1}, tint);
                auto pa = a->ReadPixels(), pb = b->ReadPixels();
                int off = 0;
                for (size_t i = 0; i < pa->Pixels().size(); ++i) {
                    const Color32 p = pa->Pixels()[i], q = pb->Pixels()[i];
                    const int d = std::max({std::abs(p.r - q.r), std::abs(p.g - q.g), std::abs(p.b - q.b), std::abs(p.a - q.a)});
                    EXPECT_LE(d, 1) << (rows ? "rows " : "columns ") << dst.width << " pixel " << i;
                    off += d != 0;
                }
                EXPECT_LE(off, 4) << "off by one: " << off;
            }
    }
    // A one-colour source is a fill of that colour, tinted.
    auto r = Renderer::CreateOffscreen(20, 20);
    auto one = std::make_shared<Texture>(3, 3, Color32(100, 200, 50, 255));
    r->Clear(Color::black());
    r->DrawQuad(one.get(), {2, 2, 15, 11}, {0, 0, 1, 1}, Color32(255, 128, 255, 255));
    auto px = r->ReadPixels();
    EXPECT_EQ(px->PixelFromTop(2, 2), Color32(100, 100, 50, 255));
    EXPECT_EQ(px->PixelFromTop(16, 12), Color32(100, 100, 50, 255));
    EXPECT_EQ(px->PixelFromTop(17, 12), Color32(0, 0, 0, 255));
    EXPECT_EQ(r->ScaledCacheStats().Resamples, 0);
}

// Only the changed part is named to renderers; a whole change or too long ago names all.
TEST(TextureChangesTest, ChangedSinceGivesTheUnionOfPartialChanges) {
    Texture t(100, 50, TextureFormat::Alpha8);
    const auto v0 = t.Version();
    t.Apply(RectInt{10, 10, 5, 5});
    t.Apply(RectInt{30, 2, 4, 4});
    EXPECT_EQ(t.ChangedSince(v0), (RectInt{10, 2, 24, 13}));
    EXPECT_EQ(t.ChangedSince(v0 + 1), (RectInt{30, 2, 4, 4}));
    EXPECT_EQ(t.ChangedSince(t.Version()), (RectInt{}));
    EXPECT_FALSE(t.ChangedSince(0).has_value()) << "before the texture's first version";
    t.Apply(RectInt{90, 45, 20, 20});  // clipped to the texture
    EXPECT_EQ(t.ChangedSince(t.Version() - 1), (RectInt{90, 45, 10, 5}));
    const auto v1 = t.Version();
    t.Apply();
    EXPECT_FALSE(t.ChangedSince(v1).has_value());
    const auto v2 = t.Version();
    for (int i = 0; i < 100; ++i) t.Apply(RectInt{i % 90, 0, 1, 1});
    EXPECT_FALSE(t.ChangedSince(v2).has_value()) << "more changes than are kept";
    EXPECT_EQ(t.ChangedSince(t.Version() - 1), (RectInt{99 % 90, 0, 1, 1}));
}
