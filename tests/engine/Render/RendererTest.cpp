#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <optional>

#include "engine/Core/Log.h"
#include "engine/Render/Renderer.h"

using namespace Engine;

TEST(RendererTest, OffscreenDrawsQuadsGeometryAndClips) {
    auto r = Renderer::CreateOffscreen(64, 32);
    ASSERT_TRUE(r);
    r->Clear(Color::black());
    r->FillRect({0, 0, 8, 8}, Color32(255, 0, 0));
    auto tex = std::make_shared<Texture>(2, 2, Color32(0, 0, 255));
    tex->filterMode = FilterMode::Point;
    r->DrawQuad(tex.get(), {10, 0, 8, 8}, {0, 0, 1, 1}, Color32(255, 255, 255));
    // A triangle pair covering (20..28, 0..8) in green, clipped to x < 24.
    RenderVertex v[4] = {{{20, 0}, {0, 255, 0}, {}}, {{28, 0}, {0, 255, 0}, {}}, {{28, 8}, {0, 255, 0}, {}},
                         {{20, 8}, {0, 255, 0}, {}}};
    int idx[6] = {0, 1, 2, 2, 3, 0};
    r->SetClip(RectInt{0, 0, 24, 32});
    r->DrawGeometry(nullptr, v, idx);
    r->SetClip(std::nullopt);
    auto px = r->ReadPixels();
    EXPECT_EQ(px->PixelFromTop(4, 4), Color32(255, 0, 0));
    EXPECT_EQ(px->PixelFromTop(14, 4), Color32(0, 0, 255));
    EXPECT_EQ(px->PixelFromTop(22, 4), Color32(0, 255, 0));
    EXPECT_EQ(px->PixelFromTop(26, 4), Color32(0, 0, 0));
    EXPECT_EQ(px->PixelFromTop(4, 20), Color32(0, 0, 0));
}

// Stretched copies (our own blitter) and triangles (SDL, from an uploaded copy) both
// follow a texture's changes; SDL gets only the part that changed.
// A rectangle of two triangles with a top and a bottom colour is filled row by row; it
// must look as SDL's triangles draw it (here: the same rectangle as four triangles round
// a centre vertex, which SDL draws), opaque or see-through, clipped or past the edges.
TEST(RendererTest, VerticalGradientRectanglesLookAsSdlDrawsThem) {
    struct Case {
        const char* name;
        Rect box;
        Color32 top, bottom;
        std::optional<RectInt> clip;
        int tolerance;  // SDL's own blending of see-through triangles rounds a few levels down
    };
    const Case cases[] = {
        {"opaque sky", {0, 0, 48, 96}, Color32(0x9E, 0xC5, 0xE6), Color32(0xE4, 0xE6, 0xEA), std::nullopt, 1},
        {"see-through", {4, 8, 30, 60}, Color32(255, 0, 0, 40), Color32(0, 0, 255, 220), std::nullopt, 6},
        {"past the edges", {-20, -30, 100, 160}, Color32(10, 200, 30), Color32(250, 20, 90), std::nullopt, 1},
        {"clipped", {0, 0, 48, 96}, Color32(0, 0, 0), Color32(255, 255, 255), RectInt{5, 10, 20, 50}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto draw = [&](bool asFour) {
            auto r = Renderer::CreateOffscreen(48, 96);
            r->FillRect({0, 0, 48, 96}, Color32(40, 90, 20));
            const Rect b = c.box;
            const RenderVertex quad[4] = {{{b.x, b.y}, c.top, {}}, {{b.x + b.width, b.y}, c.top, {}},
                                          {{b.x + b.width, b.y + b.height}, c.bottom, {}},
                                          {{b.x, b.y + b.height}, c.bottom, {}}};
            r->SetClip(c.clip);
            if (asFour) {
                const Color32 mid((c.top.r + c.bottom.r) / 2, (c.top.g + c.bottom.g) / 2, (c.top.b + c.bottom.b) / 2,
                                  (c.top.a + c.bottom.a) / 2);
                const RenderVertex five[5] = {quad[0], quad[1], quad[2], quad[3],
                                              {{b.x + b.width / 2, b.y + b.height / 2}, mid, {}}};
                const int idx[12] = {0, 1, 4, 1, 2, 4, 2, 3, 4, 3, 0, 4};
                r->DrawGeometry(nullptr, five, idx);
            } else {
                const int idx[6] = {0, 1, 2, 2, 3, 0};
                r->DrawGeometry(nullptr, quad, idx);
            }
            r->SetClip(std::nullopt);
            return r->ReadPixels();
        };
        auto rows = draw(false), sdl = draw(true);
        int worst = 0;
        for (int y = 0; y < 96; ++y) {
            for (int x = 0; x < 48; ++x) {
                const Color32 a = rows->PixelFromTop(x, y), e = sdl->PixelFromTop(x, y);
                worst = std::max({worst, std::abs(a.r - e.r), std::abs(a.g - e.g), std::abs(a.b - e.b)});
            }
        }
        EXPECT_LE(worst, c.tolerance);
    }
}

TEST(RendererTest, ChangedTexturesAreDrawnAndUploadedAgain) {
    auto r = Renderer::CreateOffscreen(4, 4);
    auto tex = std::make_shared<Texture>(1, 1, Color32(255, 0, 0));
    r->DrawQuad(tex.get(), {0, 0, 4, 4}, {0, 0, 1, 1}, Color32(255, 255, 255));
    EXPECT_EQ(r->ReadPixels()->PixelFromTop(1, 1), Color32(255, 0, 0));
    tex->SetPixel(0, 0, Color32(0, 255, 0));
    tex->Apply();
    r->DrawQuad(tex.get(), {0, 0, 4, 4}, {0, 0, 1, 1}, Color32(255, 255, 255));
    EXPECT_EQ(r->ReadPixels()->PixelFromTop(1, 1), Color32(0, 255, 0));
    EXPECT_EQ(r->Stats().Uploads, 0);  // the blitter reads the texture itself

    auto big = std::make_shared<Texture>(8, 8, Color32(255, 0, 0));
    const Color32 white(255, 255, 255);
    const RenderVertex quad[6] = {{{0, 0}, white, {0, 0}}, {{4, 0}, white, {1, 0}}, {{4, 4}, white, {1, 1}},
                                  {{4, 4}, white, {1, 1}}, {{0, 4}, white, {0, 1}}, {{0, 0}, white, {0, 0}}};
    r->DrawGeometry(big.get(), quad);
    EXPECT_EQ(r->ReadPixels()->PixelFromTop(1, 1), Color32(255, 0, 0));
    EXPECT_EQ(r->Stats().Uploads, 1);
    EXPECT_EQ(r->Stats().UploadedBytes, 8u * 8u * 4u);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) big->SetPixel(x, y, Color32(0, 0, 255));
    big->Apply(RectInt{0, 0, 3, 2});  // only this part is said to change
    r->DrawGeometry(big.get(), quad);
    EXPECT_EQ(r->Stats().Uploads, 2);
    EXPECT_EQ(r->Stats().UploadedBytes, 8u * 8u * 4u + 3u * 2u * 4u);
    auto px = r->ReadPixels();
    EXPECT_EQ(px->PixelFromTop(0, 0), Color32(0, 0, 255));  // texel (0, 0) was uploaded again
    EXPECT_EQ(px->PixelFromTop(3, 3), Color32(255, 0, 0));  // the rest was not
    r->DrawGeometry(big.get(), quad);
    EXPECT_EQ(r->Stats().Uploads, 2);  // unchanged: nothing uploaded
}

TEST(RendererTest, UnreadablePicturesAreReportedAsNull) {
    LogCapture log;
    EXPECT_EQ(Texture::LoadPng("/nonexistent/picture.png"), nullptr);
    EXPECT_TRUE(log.Contains("cannot read"));
}

TEST(RendererTest, PngRoundTripKeepsPixelsAndRowOrder) {
    Texture t(3, 2);
    t.SetPixel(0, 0, Color32(10, 20, 30, 255));   // bottom-left
    t.SetPixel(2, 1, Color32(200, 100, 50, 128)); // top-right
    auto path = std::filesystem::path(ZEL_BINARY_DIR) / "renderer_roundtrip.png";
    ASSERT_TRUE(t.SavePng(path.string()));
    auto back = Texture::LoadPng(path.string());
    ASSERT_TRUE(back);
    EXPECT_EQ(back->width(), 3);
    EXPECT_EQ(back->GetPixel(0, 0), Color32(10, 20, 30, 255));
    EXPECT_EQ(back->GetPixel(2, 1), Color32(200, 100, 50, 128));
    EXPECT_EQ(back->PixelFromTop(2, 0), Color32(200, 100, 50, 128));
}

TEST(RendererTest, RenderTargetsReceiveTheirDrawing) {
    auto r = Renderer::CreateOffscreen(8, 8);
    auto target = std::make_shared<Texture>(4, 4);
    r->BeginTarget(target);
    r->Clear(Color(1, 1, 0, 1));
    r->EndTarget();
    EXPECT_EQ(target->PixelFromTop(3, 3), Color32(255, 255, 0));
}

TEST(TextureTest, PixelsGivenBottomUpKeepTheirRows) {
    std::vector<Color32> px = {Color32(1, 0, 0), Color32(2, 0, 0), Color32(3, 0, 0), Color32(4, 0, 0)};
    auto t = Texture::FromPixelsBottomUp(2, 2, px);
    EXPECT_EQ(t->GetPixel(0, 0), Color32(1, 0, 0));
    EXPECT_EQ(t->GetPixel(1, 1), Color32(4, 0, 0));
    EXPECT_EQ(t->PixelFromTop(0, 0), Color32(3, 0, 0));
    // Too few pixels: a transparent texture, no read past the end.
    LogCapture log;
    auto bad = Texture::FromPixelsBottomUp(4, 4, px);
    EXPECT_EQ(bad->GetPixel(3, 3), Color32(0, 0, 0, 0));
    EXPECT_TRUE(log.Contains("fewer pixels"));
}

TEST(RendererTest, BlendingIsSourceOverAndTheSameForEveryColumn) {
    // Seven columns: the first four blend four at a time, the last three one by one.
    auto r = Renderer::CreateOffscreen(7, 1);
    r->Clear(Color(0.2f, 0.4f, 0.6f, 1));  // (51, 102, 153)
    Texture t(7, 1);
    const Color32 px[7] = {{255, 0, 0, 128}, {10, 20, 30, 0}, {255, 255, 255, 255}, {0, 200, 100, 64},
                           {255, 0, 0, 128}, {0, 200, 100, 64}, {255, 255, 255, 255}};
    for (int x = 0; x < 7; ++x) t.SetPixel(x, 0, px[x]);
    r->DrawQuad(&t, {0, 0, 7, 1}, {0, 0, 1, 1}, Color32(255, 255, 255, 255));
    auto out = r->ReadPixels();
    EXPECT_EQ(out->PixelFromTop(0, 0), out->PixelFromTop(4, 0));
    EXPECT_EQ(out->PixelFromTop(3, 0), out->PixelFromTop(5, 0));
    EXPECT_EQ(out->PixelFromTop(2, 0), Color32(255, 255, 255, 255));
    EXPECT_EQ(out->PixelFromTop(1, 0), Color32(51, 102, 153, 255));
    // 255 * 128/255 + 51 * 127/255 = 128 + 25.
    EXPECT_EQ(out->PixelFromTop(0, 0), Color32(153, 51, 76, 255));
    // Modulated: half-grey white over the background.
    r->Clear(Color(0, 0, 0, 1));
    Texture w(7, 1, Color32(255, 255, 255, 255));
    r->DrawQuad(&w, {0, 0, 7, 1}, {0, 0, 1, 1}, Color32(255, 0, 0, 128));
    out = r->ReadPixels();
    EXPECT_EQ(out->PixelFromTop(1, 0), Color32(128, 0, 0, 255));
    EXPECT_EQ(out->PixelFromTop(6, 0), Color32(128, 0, 0, 255));
}

// The window of a portrait game: 9:16, at most 90% of the usable height and width.
TEST(RendererWindowFit, PortraitWindowFitsTheUsableDisplay) {
    struct Case {
        int W, H;
        Engine::Vector2Int Want;
    };
    const Case cases[] = {
        {1920, 1050, {531, 944}},   // a desktop with a panel: the height decides
        {1280, 1024, {513, 912}},   // the benchmark's virtual display
        {600, 1900, {540, 960}},    // a tall narrow display: the width decides
        {3840, 2100, {1062, 1888}}, // 4K
        {100, 100, {90, 160}},      // tiny: the smallest window
        {0, 0, {540, 960}},         // unknown display: the fallback
    };
    for (const Case& c : cases) {
        const Engine::Vector2Int got = Engine::Renderer::FitPortraitWindow(c.W, c.H);
        EXPECT_EQ(got, c.Want) << c.W << "x" << c.H;
        if (c.W > 0 && got.x > 90) {
            EXPECT_LE(got.y, c.H * 0.9);
            EXPECT_LE(got.x, c.W * 0.9);
            EXPECT_EQ(got.x * 16, got.y * 9);
        }
    }
}

// The first frame, drawn before the window exists, is drawn at the size the window gets:
// the window then needs no second frame.
TEST(RendererWindowFit, TheSurfaceFitsTheDisplayBeforeTheWindowComes) {
    Engine::Renderer::BeginVideoInit();
    auto r = Engine::Renderer::CreateOffscreen(7, 9);
    ASSERT_TRUE(r);
    const bool changed = r->FitToDisplay();
    int uw = 0, uh = 0;
    ASSERT_TRUE(r->UsableDisplaySize(uw, uh));
    const Engine::Vector2Int fit = Engine::Renderer::FitPortraitWindow(uw, uh);
    EXPECT_TRUE(changed);
    EXPECT_EQ(r->Width(), fit.x);
    EXPECT_EQ(r->Height(), fit.y);
    EXPECT_FALSE(r->FitToDisplay());  // already that size
    ASSERT_TRUE(r->AttachWindow("fit", true));
    EXPECT_FALSE(r->SyncWindowSize());
    EXPECT_FALSE(r->FitToDisplay());  // a renderer with its window keeps its size
}

// Multiply darkens what lies beneath by the source colour, weighted by its alpha:
// dst x (1 - a + a x src). White leaves it, clear leaves it, black at half alpha halves it.
TEST(RendererTest, MultiplyDarkensWhatLiesBeneathByColourAndAlpha) {
    struct Case {
        Color32 texel, tint, expected;
    };
    const Color32 under(200, 100, 50, 255);
    const Case cases[] = {
        {{255, 255, 255, 255}, {255, 255, 255, 255}, {200, 100, 50, 255}},
        {{128, 255, 0, 255}, {255, 255, 255, 255}, {100, 100, 0, 255}},
        {{0, 0, 0, 128}, {255, 255, 255, 255}, {100, 50, 25, 255}},
        {{0, 0, 0, 0}, {255, 255, 255, 255}, {200, 100, 50, 255}},
        {{255, 255, 255, 255}, {128, 128, 128, 255}, {100, 50, 25, 255}},
        {{0, 0, 0, 255}, {255, 255, 255, 128}, {100, 50, 25, 255}},
    };
    for (const Case& c : cases) {
        auto r = Renderer::CreateOffscreen(8, 4);
        r->Clear(under.ToColor());
        Texture t(2, 2, c.texel);
        t.filterMode = FilterMode::Point;
        {
            BlendScope multiply(r.get(), BlendMode::Multiply);
            r->DrawQuad(&t, {2, 0, 4, 4}, {0, 0, 1, 1}, c.tint);  // stretched 2 -> 4
        }
        EXPECT_EQ(r->blendMode(), BlendMode::Alpha) << "the scope restores the mode";
        auto out = r->ReadPixels();
        for (int x : {2, 5}) {
            const Color32 got = out->PixelFromTop(x, 1);
            EXPECT_NEAR(got.r, c.expected.r, 1) << "texel " << int(c.texel.r) << " alpha " << int(c.texel.a) << " x " << x;
            EXPECT_NEAR(got.g, c.expected.g, 1);
            EXPECT_NEAR(got.b, c.expected.b, 1);
        }
        EXPECT_EQ(out->PixelFromTop(0, 1), under) << "outside the quad";
        EXPECT_EQ(out->PixelFromTop(7, 1), under);
    }
}

TEST(RendererTest, MultiplyKeepsTheDrawingOrderClipsAndFills) {
    auto r = Renderer::CreateOffscreen(8, 2);
    r->Clear(Color::white());
    // Drawn before: beneath. A half-red fill multiplied over it, clipped to x < 6; an
    // opaque copy after it lies on top.
    r->FillRect({0, 0, 4, 2}, Color32(0, 0, 255, 255));
    {
        BlendScope multiply(r.get(), BlendMode::Multiply);
        r->SetClip(RectInt{0, 0, 6, 2});
        r->FillRect({0, 0, 8, 2}, Color32(255, 128, 128, 255));
        r->SetClip(std::nullopt);
    }
    Texture green(1, 1, Color32(0, 255, 0, 255));
    r->DrawQuad(&green, {7, 0, 1, 2}, {0, 0, 1, 1}, Color32(255, 255, 255, 255));
    auto out = r->ReadPixels();
    EXPECT_EQ(out->PixelFromTop(1, 0), Color32(0, 0, 128, 255));
    EXPECT_EQ(out->PixelFromTop(5, 0), Color32(255, 128, 128, 255));
    EXPECT_EQ(out->PixelFromTop(6, 0), Color32(255, 255, 255, 255)) << "clipped";
    EXPECT_EQ(out->PixelFromTop(7, 0), Color32(0, 255, 0, 255));
    // The next frame, drawn the same, gives the same picture (no band left stale).
    r->Clear(Color::white());
    r->FillRect({0, 0, 4, 2}, Color32(0, 0, 255, 255));
    r->DrawQuad(&green, {7, 0, 1, 2}, {0, 0, 1, 1}, Color32(255, 255, 255, 255));
    out = r->ReadPixels();
    EXPECT_EQ(out->PixelFromTop(5, 0), Color32(255, 255, 255, 255)) << "without the multiply this frame";
    EXPECT_EQ(out->PixelFromTop(1, 0), Color32(0, 0, 255, 255));

    // Into a render target (SDL's multiply): opaque sources multiply the same way.
    auto target = std::make_shared<Texture>(2, 2);
    r->BeginTarget(target);
    r->Clear(Color32(200, 100, 50, 255).ToColor());
    {
        BlendScope multiply(r.get(), BlendMode::Multiply);
        Texture half(1, 1, Color32(128, 255, 0, 255));
        r->DrawQuad(&half, {0, 0, 2, 2}, {0, 0, 1, 1}, Color32(255, 255, 255, 255));
    }
    r->EndTarget();
    const Color32 got = target->PixelFromTop(1, 1);
    EXPECT_NEAR(got.r, 100, 1);
    EXPECT_NEAR(got.g, 100, 1);
    EXPECT_EQ(got.b, 0);
}
