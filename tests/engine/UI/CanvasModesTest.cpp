/*
 * Renders canvases through an orthographic camera into an offscreen 1080 x 1920 target and checks
 * single pixels, raycast hits and transforms against positions worked out by hand. The set-up
 * swaps the fixture's overlay canvas for a camera, so a test either builds its own canvas tied to
 * that camera or turns the overlay back on. Each pixel check renders a whole new frame, so a
 * changed setting shows in the next check without further calls.
 */
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/Render/Camera.h"
#include "engine/Render/RenderPipeline.h"
#include "engine/Render/Renderer.h"
#include "engine/UI/Shadow.h"

#include <cstdlib>

namespace UiTest {

class CanvasModesTest : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        // Has to follow the base set-up, which provides canvasObject. A test that wants the
        // overlay canvas activates it again.
        canvasObject->SetActive(false);  // the overlay canvas of the fixture is not used here
        auto* go = GameObject::Create("HUD Camera");
        go->transform()->SetPosition({50, 20, -10});
        cam = go->AddComponent<Camera>();
        // Half the view height: 32 world units over 1920 px give 60 px a unit, which the world
        // space test relies on.
        cam->SetOrthographicSize(16);
        cam->SetBackgroundColor(Color::black());
        renderer = Renderer::CreateOffscreen(1080, 1920);
        // Root canvases are laid out before each frame, so tests can change them and go straight
        // to a pixel check.
        RenderPipeline::SetPreRender(&Canvas::UpdateAllRootLayouts);
    }
    // Takes screen coordinates with y counted from the bottom, as the raycasts do, while the image
    // is read from the top row down. A y of 150 therefore reads row 1919 - 150 = 1769.
    Color32 Pixel(Vector2 screen) {
        RenderPipeline::RenderFrame(*renderer);
        return renderer->ReadPixels()->PixelFromTop(static_cast<int>(screen.x), 1919 - static_cast<int>(screen.y));
    }
    Camera* cam = nullptr;
    std::unique_ptr<Renderer> renderer;
};

TEST_F(CanvasModesTest, ScreenSpaceCameraCanvasesMatchTheOverlayLayout) {
    auto* go = GameObject::CreateUI("Camera Canvas");
    auto* c = go->AddComponent<Canvas>();
    c->SetRenderMode(RenderMode::ScreenSpaceCamera);
    c->SetWorldCamera(cam);
    go->AddComponent<CanvasScaler>();
    go->AddComponent<GraphicRaycaster>();
    c->UpdateRootLayout();
    auto* box = Box("Box", go->transform(), {100, 100, 200, 200});
    box->AddComponent<Image>()->SetColor(Color(0, 1, 0));
    // The box spans 100 to 300 on both axes, so x = 150 is inside and x = 350 shows the black
    // background.
    EXPECT_EQ(Pixel({150, 150}), Color32(0, 255, 0));
    EXPECT_EQ(Pixel({350, 150}), Color32(0, 0, 0));
    std::vector<RaycastResult> hits;
    events->RaycastAll({150, 150}, hits);
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].gameObject, box);
    EXPECT_EQ(hits[0].eventCamera, cam);
    // The canvas stands in front of the camera, one canvas unit = 32 / 1920 world units.
    EXPECT_NEAR(go->transform()->position().x, 50, 1e-4f);
    EXPECT_NEAR(go->transform()->lossyScale().x, 32.0f / 1920, 1e-6f);
    Vector2 local;
    // (200, 200) is the centre of the box, 100 + 200 / 2 on each axis, and the local origin is
    // expected there.
    ASSERT_TRUE(RectTransformUtility::ScreenPointToLocalPointInRectangle(*box->rectTransform(), {200, 200}, cam, local));
    EXPECT_NEAR(local.x, 0, 0.01f);
    EXPECT_NEAR(local.y, 0, 0.01f);
}

TEST_F(CanvasModesTest, AShadowDrawsAMovedCopyUnderItsGraphic) {
    auto* go = GameObject::CreateUI("Camera Canvas");
    auto* c = go->AddComponent<Canvas>();
    c->SetRenderMode(RenderMode::ScreenSpaceCamera);
    c->SetWorldCamera(cam);
    go->AddComponent<CanvasScaler>();
    c->UpdateRootLayout();
    auto* box = Box("Box", go->transform(), {100, 100, 200, 200});
    box->AddComponent<Image>()->SetColor(Color(0, 1, 0));
    auto* shadow = box->AddComponent<Shadow>();
    shadow->SetEffectColor(Color(1, 0, 0, 1));
    shadow->SetEffectDistance({40, -40});
    // The shadow spans 140 to 340 across and 60 to 260 up, so this point lies in both shapes and
    // green proves the drawing order.
    EXPECT_EQ(Pixel({150, 150}), Color32(0, 255, 0));  // the graphic on top
    EXPECT_EQ(Pixel({320, 80}), Color32(255, 0, 0));   // the shadow, 40 right and 40 down
    // Left of the shadow and below the box; the next point is right of the box and above the
    // shadow. Both stay black, so the copy is moved and not stretched.
    EXPECT_EQ(Pixel({120, 80}), Color32(0, 0, 0));
    EXPECT_EQ(Pixel({320, 280}), Color32(0, 0, 0));
    // Saves the frame of the last pixel check, and only when the variable is set; the test's
    // result does not depend on it.
    if (const char* dir = std::getenv("ZEL_SCREENSHOT_DIR")) renderer->SavePng(std::string(dir) + "/shadow.png");
    // Half the effect alpha over black; a disabled shadow draws nothing.
    shadow->SetEffectColor(Color(1, 0, 0, 0.5f));
    const Color32 half = Pixel({320, 80});
    // 0.5 * 255 is 127.5, so the tolerance leaves room for rounding in the blend.
    EXPECT_NEAR(half.r, 128, 2);
    EXPECT_EQ(half.g, 0);
    shadow->SetEnabled(false);
    EXPECT_EQ(Pixel({320, 80}), Color32(0, 0, 0));
}

TEST_F(CanvasModesTest, WorldSpaceCanvasesAreSeenThroughTheirCamera) {
    auto* go = GameObject::CreateUI("World Canvas");
    auto* c = go->AddComponent<Canvas>();
    c->SetRenderMode(RenderMode::WorldSpace);
    c->SetWorldCamera(cam);
    go->AddComponent<GraphicRaycaster>();
    auto* rt = go->rectTransform();
    rt->SetSizeDelta({400, 400});
    rt->SetPosition({50, 20, 0});
    rt->SetLocalScale({0.01f, 0.01f, 1});  // 4 x 4 world units around the camera's centre
    auto* img = GameObject::CreateUI("Image", go->transform());
    img->rectTransform()->SetSizeDelta({400, 400});
    img->AddComponent<Image>()->SetColor(Color(1, 0, 0));
    // 60 px a world unit: the image covers 540 +- 120, 960 +- 120.
    EXPECT_EQ(Pixel({540, 960}), Color32(255, 0, 0));
    // The right edge is at 540 + 120 = 660, so 650 and 670 test it from both sides.
    EXPECT_EQ(Pixel({650, 960}), Color32(255, 0, 0));
    EXPECT_EQ(Pixel({670, 960}), Color32(0, 0, 0));
    std::vector<RaycastResult> hits;
    events->RaycastAll({650, 1070}, hits);
    EXPECT_EQ(hits.size(), 1u);
    // The list still holds the hit from the call before, so an empty result also shows that
    // RaycastAll replaces the old contents.
    events->RaycastAll({670, 960}, hits);
    EXPECT_TRUE(hits.empty());
    // Off the camera's culling mask: not drawn.
    go->SetLayer(10);
    // Mask 1 has only bit 0 set, which leaves out layer 10.
    cam->SetCullingMask(1);
    EXPECT_EQ(Pixel({540, 960}), Color32(0, 0, 0));
}

TEST_F(CanvasModesTest, RawImagesShowTheirUvRect) {
    // Raw images are tested on the overlay canvas that the set-up switched off.
    canvasObject->SetActive(true);
    auto tex = std::make_shared<Texture>(2, 1);
    tex->SetPixel(0, 0, Color32(255, 0, 0));
    tex->SetPixel(1, 0, Color32(0, 0, 255));
    // Point filtering keeps the two texels as solid colours, each 100 px wide in the 200 px box,
    // with no blend between them.
    tex->filterMode = FilterMode::Point;
    auto* raw = Box("Raw", canvasObject->transform(), {0, 0, 200, 100})->AddComponent<RawImage>();
    raw->SetTexture(tex);
    EXPECT_EQ(Pixel({50, 50}), Color32(255, 0, 0));
    EXPECT_EQ(Pixel({150, 50}), Color32(0, 0, 255));
    raw->SetUvRect({0.5f, 0, 0.5f, 1});  // the right half only
    // x = 50 is a quarter of the way across, so u = 0.5 + 0.25 * 0.5 = 0.625, which falls in the
    // second texel.
    EXPECT_EQ(Pixel({50, 50}), Color32(0, 0, 255));
    // A changed texture shows on the next frame.
    tex->SetPixel(1, 0, Color32(0, 255, 0));
    // The texture has already been drawn, so this checks that later pixel edits reach the renderer
    // once applied.
    tex->Apply();
    EXPECT_EQ(Pixel({50, 50}), Color32(0, 255, 0));
}

}  // namespace UiTest
