// Unscaled copies into an offscreen surface wait and are drawn later in bands of rows;
// what comes out must still be what drawing them one by one, in order, gives.
#include <gtest/gtest.h>

#include "engine/Render/Renderer.h"

using namespace Engine;

namespace {
const Color32 kWhite(255, 255, 255, 255);

// w x h of one colour, with a clear left column (rows then start with a clear run).
std::shared_ptr<Texture> Block(int w, int h, Color32 c) {
    auto t = std::make_shared<Texture>(w, h, c);
    for (int y = 0; y < h; ++y) t->SetPixel(0, y, Color32(0, 0, 0, 0));
    t->Apply();
    return t;
}
Rect At(float x, float y, int w, int h) { return {x, y, static_cast<float>(w), static_cast<float>(h)}; }
}  // namespace

// Copies, SDL's own drawing and a clear interleave; each comes out above what came before.
TEST(DirectCopyTest, WaitingCopiesKeepTheirPlaceAmongOtherDrawing) {
    auto r = Renderer::CreateOffscreen(200, 150);
    ASSERT_TRUE(r);
    auto red = Block(40, 40, Color32(255, 0, 0));
    auto blue = Block(40, 40, Color32(0, 0, 255));
    r->FillRect({0, 0, 200, 150}, Color32(0, 255, 0));  // covered by the clear below
    r->Clear(Color::black());
    r->DrawQuad(red.get(), At(10, 10, 40, 40), {0, 0, 1, 1}, kWhite);
    r->FillRect({30, 30, 40, 40}, Color32(0, 255, 0));       // over the red block's corner
    r->DrawQuad(blue.get(), At(60, 60, 40, 40), {0, 0, 1, 1}, kWhite);  // over the green
    r->SetClip(RectInt{0, 100, 200, 50});
    r->DrawQuad(red.get(), At(120, 80, 40, 40), {0, 0, 1, 1}, kWhite);  // rows from 100 only
    r->SetClip(std::nullopt);
    // Read without an explicit flush: reading finishes what waits.
    auto px = r->ReadPixels();
    EXPECT_EQ(px->PixelFromTop(20, 20), Color32(255, 0, 0));
    EXPECT_EQ(px->PixelFromTop(10, 20), Color32(0, 0, 0));  // the clear column
    EXPECT_EQ(px->PixelFromTop(40, 40), Color32(0, 255, 0));
    EXPECT_EQ(px->PixelFromTop(65, 65), Color32(0, 0, 255));
    EXPECT_EQ(px->PixelFromTop(140, 90), Color32(0, 0, 0));
    EXPECT_EQ(px->PixelFromTop(140, 110), Color32(255, 0, 0));
    EXPECT_EQ(px->PixelFromTop(150, 140), Color32(0, 0, 0));
}

// A texture that goes away while its copy waits is drawn first.
TEST(DirectCopyTest, ATextureDestroyedWhileItsCopyWaitsIsStillDrawn) {
    auto r = Renderer::CreateOffscreen(64, 64);
    r->Clear(Color::black());
    {
        auto t = Block(16, 16, Color32(10, 200, 30));
        r->DrawQuad(t.get(), At(8, 8, 16, 16), {0, 0, 1, 1}, kWhite);
    }
    EXPECT_EQ(r->ReadPixels()->PixelFromTop(12, 12), Color32(10, 200, 30));
}

// Changed pixels are picked up, blended and tinted as before the change was known.
TEST(DirectCopyTest, ChangedTexturesAreCopiedWithTheirNewCoverage) {
    auto r = Renderer::CreateOffscreen(32, 32);
    auto t = Block(16, 16, Color32(200, 100, 0));
    r->Clear(Color(0, 0, 1, 1));
    r->DrawQuad(t.get(), At(4, 4, 16, 16), {0, 0, 1, 1}, kWhite);
    EXPECT_EQ(r->ReadPixels()->PixelFromTop(10, 10), Color32(200, 100, 0));
    for (int y = 0; y < 16; ++y)
        for (int x = 8; x < 16; ++x) t->SetPixel(x, y, Color32(200, 100, 0, 0));  // right half clear
    t->SetPixel(2, 2, Color32(255, 255, 255, 128));
    t->Apply();
    r->Clear(Color(0, 0, 1, 1));
    r->DrawQuad(t.get(), At(4, 4, 16, 16), {0, 0, 1, 1}, Color32(255, 0, 0, 255));  // red tint
    auto px = r->ReadPixels();
    EXPECT_EQ(px->PixelFromTop(10, 10), Color32(200, 0, 0));
    EXPECT_EQ(px->PixelFromTop(16, 10), Color32(0, 0, 255));
    // Half-covered white tinted red over blue: (128, 0, 127), alpha 255.
    EXPECT_EQ(px->PixelFromTop(6, 4 + 13), Color32(128, 0, 127, 255));
}

// Corners that went through a transform carry float error; a quad of the texture's own
// size is still copied pixel for pixel, not squeezed one pixel narrower.
TEST(DirectCopyTest, NearlyWholeSizesAreCopiedUnscaled) {
    auto r = Renderer::CreateOffscreen(64, 64);
    auto t = std::make_shared<Texture>(8, 8, Color32(0, 0, 0, 255));
    for (int y = 0; y < 8; ++y) t->SetPixel(7, y, Color32(255, 255, 0));  // right column yellow
    t->Apply();
    r->Clear(Color::black());
    r->DrawQuad(t.get(), {10.3f, 10.3f, 7.99998f, 8.00001f}, {0, 0, 1, 1}, kWhite);
    auto px = r->ReadPixels();
    EXPECT_EQ(px->PixelFromTop(17, 12), Color32(255, 255, 0));
    EXPECT_EQ(px->PixelFromTop(16, 12), Color32(0, 0, 0));
    EXPECT_EQ(r->Stats().Uploads, 0);  // never went through SDL's scaling
}
