/*
 * Draws small UI scenes into an offscreen image and compares single pixels, and reads text layouts
 * directly, to pin down how images, groups, masks, text and the root canvas behave. A test builds
 * its boxes under the fixture's canvas, sets properties, then calls PixelAt, which lays out the
 * canvases and renders a frame before reading back. Property changes therefore show up at the next
 * PixelAt, with no explicit refresh between. The text tests ask GetTextInfo for positions in the
 * rectangle's own space and shift them to canvas space before sampling.
 */
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/Render/RenderPipeline.h"
#include "engine/Render/Renderer.h"
#include "engine/UI/Mask.h"
#include "engine/UI/Text.h"

namespace UiTest {

class GraphicTest : public UiFixture {
protected:
    // Draws the scene at 1080 x 1920 and returns the pixel at canvas point (x, y).
    Color32 PixelAt(float x, float y) {
        // Made on first use and kept for the rest of the test, so later calls draw into the same
        // 1080 x 1920 target.
        if (!renderer) renderer = Renderer::CreateOffscreen(1080, 1920);
        // Root layouts run before the frame is drawn, so sizes and positions changed since the
        // last call are in the picture.
        RenderPipeline::SetPreRender(&Canvas::UpdateAllRootLayouts);
        RenderPipeline::RenderFrame(*renderer);
        auto px = renderer->ReadPixels();
        // Canvas y grows upwards and image rows count from the top, so y is flipped: canvas y 250
        // is row 1669, and y 0 is the last row, 1919.
        return px->PixelFromTop(static_cast<int>(x), 1919 - static_cast<int>(y));
    }
    static std::shared_ptr<Sprite> Bordered() {
        // 30 x 30: a red 10 px border around a green centre.
        auto t = std::make_shared<Texture>(30, 30, Color32(255, 0, 0));
        // Pixels 10 to 19 both ways turn green, which leaves 10 red pixels on each side.
        for (int y = 10; y < 20; ++y)
            for (int x = 10; x < 20; ++x) t->SetPixel(x, y, Color32(0, 255, 0));
        // Point filtering keeps the two colours unmixed when the sprite is enlarged; blended edges
        // would break the exact colour comparisons.
        t->filterMode = FilterMode::Point;
        return Sprite::Create(t, Rect(0, 0, 30, 30), {0.5f, 0.5f}, 100, Vector4{10, 10, 10, 10});
    }
    std::unique_ptr<Renderer> renderer;
};

TEST_F(GraphicTest, SlicedImagesKeepTheirBordersAndStretchTheCentre) {
    // Covers x 100..700 and y 100..400, so x 105 is 5 units in from the left and y 395 is 5 below
    // the top.
    auto* go = Box("Panel", canvasObject->transform(), {100, 100, 600, 300});
    auto* img = go->AddComponent<Image>();
    img->SetSprite(Bordered());
    img->SetType(Image::Type::Sliced);
    EXPECT_EQ(PixelAt(105, 250), Color32(255, 0, 0));   // left border, 10 units wide
    EXPECT_EQ(PixelAt(115, 250), Color32(0, 255, 0));   // centre starts at 10 units
    EXPECT_EQ(PixelAt(400, 395), Color32(255, 0, 0));   // top border
    EXPECT_EQ(PixelAt(400, 385), Color32(0, 255, 0));
    img->SetType(Image::Type::Simple);                   // stretched: border 10 px -> 200 units
    // 600 units over 30 pixels is 20 units a pixel, so the red runs to x 300. The same point was
    // in the green centre while sliced.
    EXPECT_EQ(PixelAt(250, 250), Color32(255, 0, 0));
}

TEST_F(GraphicTest, FilledImagesShowTheirFraction) {
    // The bar spans x 0..400, so a fill of 0.25 ends at x 100, between the samples at 90 and 110.
    auto* go = Box("Bar", canvasObject->transform(), {0, 0, 400, 100});
    auto* img = go->AddComponent<Image>();
    img->SetColor(Color(0, 0, 1));
    img->SetType(Image::Type::Filled);
    img->SetFillMethod(Image::FillMethod::Horizontal);
    img->SetFillAmount(0.25f);
    EXPECT_EQ(PixelAt(90, 50), Color32(0, 0, 255));
    EXPECT_NE(PixelAt(110, 50), Color32(0, 0, 255));
    // Origin 1 fills from the right edge: the same quarter now covers x 300..400.
    img->SetFillOrigin(1);
    EXPECT_EQ(PixelAt(310, 50), Color32(0, 0, 255));
    EXPECT_NE(PixelAt(290, 50), Color32(0, 0, 255));
    // Radial from the top, clockwise: a quarter covers the upper-right quadrant.
    auto* dial = Box("Dial", canvasObject->transform(), {500, 500, 200, 200});
    // No fill method or direction is set on this one, so the expectations rest on the defaults of
    // Image.
    auto* d = dial->AddComponent<Image>();
    d->SetColor(Color(1, 0, 0));
    d->SetType(Image::Type::Filled);
    d->SetFillOrigin(2);
    d->SetFillAmount(0.25f);
    // The dial's centre is (600, 600): this sample is up and right of it, the next up and left,
    // the last down and right.
    EXPECT_EQ(PixelAt(650, 650), Color32(255, 0, 0));
    EXPECT_NE(PixelAt(550, 650), Color32(255, 0, 0));
    EXPECT_NE(PixelAt(650, 550), Color32(255, 0, 0));
}

TEST_F(GraphicTest, CanvasGroupAlphaMultipliesAndMasksClip) {
    auto* panel = Box("Panel", canvasObject->transform(), {0, 0, 1080, 1920});
    auto* group = panel->AddComponent<CanvasGroup>();
    // Made a child of the panel, so that both the panel's group alpha and its later mask apply to
    // it.
    auto* img = Box("White", panel->transform(), {0, 0, 400, 400})->AddComponent<Image>();
    (void)img;
    group->SetAlpha(0.5f);
    Color32 c = PixelAt(100, 100);
    // 255 x 0.5 is 127.5; the tolerance of 2 allows for rounding in the blend.
    EXPECT_NEAR(c.r, 128, 2);  // half white over black
    group->SetAlpha(0);
    EXPECT_EQ(PixelAt(100, 100), Color32(0, 0, 0));
    // Full alpha again, so that from here a black pixel can only come from the mask.
    group->SetAlpha(1);
    panel->AddComponent<RectMask2D>();
    // The panel shrinks to 0..200 both ways. Its bottom-left corner stays at the origin and the
    // image is anchored there, so the image still covers 0..400 and (250, 150) is inside it but
    // outside the mask.
    panel->rectTransform()->SetSizeDelta({200, 200});
    panel->rectTransform()->SetAnchoredPosition({100, 100});
    EXPECT_EQ(PixelAt(150, 150), Color32(255, 255, 255));
    EXPECT_EQ(PixelAt(250, 150), Color32(0, 0, 0));
}

TEST_F(GraphicTest, TextLayoutQueryIsInTheRectanglesLocalSpace) {
    auto* go = Box("Label", canvasObject->transform(), {0, 0, 400, 200});
    auto* text = go->AddComponent<Text>();
    text->SetFontSize(20);
    // Character indices count the markup too: "ab " is 0..2, the opening tag 3..19, "cd" 20..21,
    // the closing tag 22..29 and the line feed 30.
    text->SetText("ab <color=#FF0000FF>cd</color>\nef");
    const TextLayout& info = text->GetTextInfo();
    // The rectangle spans -200..200 by -100..100 around its pivot: line 0's top is 100.
    ASSERT_EQ(info.lines.size(), 2u);
    EXPECT_EQ(info.lines[0].top, 100);
    EXPECT_EQ(info.lines[1].top, 100 - info.lines[0].height);
    EXPECT_EQ(info.lines[1].firstCharacterIndex, 31);  // after the line feed at 30
    EXPECT_EQ(info.characters[0].cursorX, -200);
    EXPECT_EQ(info.characters[0].rect.y, 100 - info.lines[0].height);
    // The space, the tags and the line feed make no quads, so six remain for a to f and quad 2 is
    // the c.
    ASSERT_EQ(info.quads.size(), 6u);
    EXPECT_EQ(info.quads[2].characterIndex, 20);
    EXPECT_EQ(info.quads[2].vertices[0].color, Color32(255, 0, 0));
    // Changing the text or the rectangle lays it out again.
    go->rectTransform()->SetSizeDelta({40, 200});
    // The line feed alone gives two lines; more than two means the 40 wide rectangle wrapped the
    // text.
    EXPECT_GT(text->GetTextInfo().lines.size(), 2u);
}

TEST_F(GraphicTest, VisibleGlyphCountRevealsGlyphsInOrder) {
    auto* go = Box("Label", canvasObject->transform(), {0, 1500, 1080, 400});
    auto* text = go->AddComponent<Text>();
    text->SetFontSize(200);
    text->SetText("II");
    const auto& q = text->GetTextInfo().quads;
    ASSERT_EQ(q.size(), 2u);
    // Vertices 0 and 2 lie on opposite sides, so their mean is the glyph's middle. Adding 540, the
    // rectangle's centre, turns local x into canvas x; for y the centre is 1500 + 200 = 1700.
    float firstX = (q[0].vertices[0].position.x + q[0].vertices[2].position.x) / 2 + 540;
    float secondX = (q[1].vertices[0].position.x + q[1].vertices[2].position.x) / 2 + 540;
    float y = (q[0].vertices[0].position.y + q[0].vertices[1].position.y) / 2 + 1700;
    text->SetVisibleGlyphCount(0);
    EXPECT_EQ(PixelAt(firstX, y), Color32(0, 0, 0));
    text->SetVisibleGlyphCount(1);
    EXPECT_EQ(PixelAt(firstX, y), Color32(255, 255, 255));
    EXPECT_EQ(PixelAt(secondX, y), Color32(0, 0, 0));
    // A count of -1 lifts the limit and shows the whole text.
    text->SetVisibleGlyphCount(-1);
    EXPECT_EQ(PixelAt(secondX, y), Color32(255, 255, 255));
}

TEST_F(GraphicTest, RootCanvasFollowsTheScalingRule) {
    struct Case { int W, H; Vector2 Size; float Scale; };
    // The scale is the smaller of W / 1080 and H / 1920, and the canvas size is the screen divided
    // by it. For 1536 x 2048 that is min(1.422, 1.067), giving 1440 x 1920.
    const Case cases[] = {{1080, 1920, {1080, 1920}, 1}, {540, 960, {1080, 1920}, 0.5f}, {1080, 2340, {1080, 2340}, 1},
                          {1536, 2048, {1440, 1920}, 1536.0f / 1440}};
    for (const auto& c : cases) {
        Screen::SetResolution(c.W, c.H);
        canvas->UpdateRootLayout();
        Rect r = canvasObject->rectTransform()->rect();
        EXPECT_NEAR(r.width, c.Size.x, 0.01f) << c.W << "x" << c.H;
        EXPECT_NEAR(r.height, c.Size.y, 0.01f);
        EXPECT_NEAR(canvas->scaleFactor(), c.Scale, 1e-4f);
        // The canvas covers the screen exactly.
        auto corners = canvasObject->rectTransform()->GetWorldCorners();
        // Corner 0 is the bottom-left and corner 2 the top-right, in screen pixels.
        EXPECT_NEAR(corners[0].x, 0, 0.01f);
        EXPECT_NEAR(corners[2].y, c.H, 0.01f);
    }
}

}  // namespace UiTest

namespace UiTest {

namespace {
// Keeps the first n glyph quads, as a typewriter does.
struct KeepQuads : Component, IMeshModifier {
    // With the default of 0 the whole mesh is dropped, so a test sets it before drawing.
    size_t n = 0;
    int calls = 0;
    void ModifyMesh(std::vector<RenderVertex>& v, std::vector<int>&) override {
        ++calls;
        // A glyph quad has four vertices: for "II" and n = 1, 8 are cut to 4. A mesh already short
        // enough is left as it is.
        if (v.size() > n * 4) v.resize(n * 4);
    }
};
}  // namespace

TEST_F(GraphicTest, MeshModifiersEditTheRebuiltMesh) {
    auto* go = Box("Label", canvasObject->transform(), {0, 1500, 1080, 400});
    auto* text = go->AddComponent<Text>();
    text->SetFontSize(200);
    text->SetText("II");
    auto* mod = go->AddComponent<KeepQuads>();
    mod->n = 1;
    const auto& q = text->GetTextInfo().quads;
    float firstX = (q[0].vertices[0].position.x + q[0].vertices[2].position.x) / 2 + 540;
    float secondX = (q[1].vertices[0].position.x + q[1].vertices[2].position.x) / 2 + 540;
    float y = (q[0].vertices[0].position.y + q[0].vertices[1].position.y) / 2 + 1700;
    EXPECT_EQ(PixelAt(firstX, y), Color32(255, 255, 255));
    EXPECT_EQ(PixelAt(secondX, y), Color32(0, 0, 0));
    // Two frames have been drawn by now, yet the modifier ran once.
    EXPECT_EQ(mod->calls, 1);  // not rebuilt while nothing changed
    mod->SetEnabled(false);
    // Asks for a rebuild by hand; the disabled modifier is then skipped and the second glyph
    // returns.
    text->SetVerticesDirty();
    EXPECT_EQ(PixelAt(secondX, y), Color32(255, 255, 255));
}

}  // namespace UiTest

namespace UiTest {
TEST_F(GraphicTest, NativeSizeFollowsPixelsPerUnit) {
    auto* go = Box("Icon", canvasObject->transform(), {0, 0, 10, 10});
    auto* img = go->AddComponent<Image>();
    auto tex = std::make_shared<Texture>(64, 32);
    img->SetSprite(Sprite::Create(tex, Rect(0, 0, 64, 32), {0.5f, 0.5f}, 200));
    img->SetNativeSize();
    // Pixels divided by pixels per unit, times 100: 64 / 200 x 100 = 32 and 32 / 200 x 100 = 16.
    // At 100 per unit the size equals the pixels.
    EXPECT_EQ(go->rectTransform()->sizeDelta(), Vector2(32, 16));
    img->SetSprite(Sprite::Create(tex, 100));
    img->SetNativeSize();
    EXPECT_EQ(go->rectTransform()->rect().size(), Vector2(64, 32));
}
}  // namespace UiTest

namespace UiTest {

// On a screen half the reference size the canvas shows everything at half size: text is
// laid out and rasterised at that size (its glyphs drawn pixel for pixel, none stretched),
// and its layout still comes in canvas units, close to the full-size one.
TEST_F(GraphicTest, TextFollowsItsCanvasScale) {
    auto* go = Box("Label", canvasObject->transform(), {540, 1500, 1000, 200});
    auto* text = go->AddComponent<Text>();
    text->SetFontSize(80);
    text->SetText("Cats <b>and</b> towers");
    // Called for its frame alone, which lays the text out at full scale; the pixel is ignored.
    PixelAt(0, 0);
    // A copy, not a reference, because the text is laid out anew at half scale and the two results
    // are compared.
    const TextLayout full = text->GetTextInfo();
    Screen::SetResolution(540, 960);
    // The fixture's own renderer is fixed at 1080 x 1920, so the small screen needs a separate
    // target.
    auto half = Renderer::CreateOffscreen(540, 960);
    RenderPipeline::SetPreRender(&Canvas::UpdateAllRootLayouts);
    RenderPipeline::RenderFrame(*half);
    EXPECT_EQ(half->ScaledCacheStats().Resamples, 0) << "no glyph was stretched";
    const TextLayout& small = text->GetTextInfo();
    ASSERT_EQ(small.quads.size(), full.quads.size());
    const auto& q = small.quads[0].vertices;
    // Canvas units times the scale of 0.5 are device pixels; a whole number of them equals its own
    // rounding.
    EXPECT_NEAR((q[2].position.x - q[0].position.x) * 0.5f, std::round((q[2].position.x - q[0].position.x) * 0.5f), 1e-3)
        << "glyph quads are whole device pixels wide";
    // Glyphs fitted to whole pixels at half size do not scale exactly, hence the 6 percent
    // allowance.
    EXPECT_NEAR(small.preferredWidth, full.preferredWidth, full.preferredWidth * 0.06f);
    EXPECT_NEAR(small.lines[0].height, full.lines[0].height, full.lines[0].height * 0.06f);
    auto px = half->ReadPixels();
    // Counts pixels whose red is above 128, so faint edge pixels are left out.
    int ink = 0;
    for (int y = 0; y < 960; ++y)
        for (int x = 0; x < 540; ++x) ink += px->PixelFromTop(x, y).r > 128;
    EXPECT_GT(ink, 200) << "the text is drawn";
}

}  // namespace UiTest
