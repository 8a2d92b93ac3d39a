#include <gtest/gtest.h>

#include "engine/Render/Camera.h"
#include "engine/Render/RenderPipeline.h"
#include "engine/Render/Renderer.h"
#include "engine/Render/Renderer2D.h"
#include "engine/Core/Screen.h"
#include "engine/Render/SortingLayer.h"
#include "engine/Scene/GameObject.h"
#include "engine/Scene/SceneManager.h"

using namespace Engine;

namespace {

// A 100 x 100 screen seen by a camera of size 5: 10 px a world unit, origin in the middle.
class RenderPipelineTest : public ::testing::Test {
protected:
    void SetUp() override {
        SortingLayer::Define({"Back", "Default", "Front"});
        Screen::SetResolution(100, 100);
        renderer = Renderer::CreateOffscreen(100, 100);
        auto* go = GameObject::Create("Camera");
        go->transform()->SetPosition({0, 0, -10});
        cam = go->AddComponent<Camera>();
        cam->SetOrthographicSize(5);
        cam->SetBackgroundColor(Color::black());
    }
    void TearDown() override {
        SortingLayer::Define({});
    }
    static std::shared_ptr<Sprite> Solid(Color32 c, int w = 10, int h = 10) {
        auto t = std::make_shared<Texture>(w, h, c);
        t->filterMode = FilterMode::Point;
        return Sprite::Create(t, 10);  // one world unit per 10 pixels
    }
    SpriteRenderer* Square(const char* name, Color32 c, Vector3 pos, float size = 2) {
        auto* go = GameObject::Create(name);
        go->transform()->SetPosition(pos);
        go->transform()->SetLocalScale({size, size, 1});
        auto* sr = go->AddComponent<SpriteRenderer>();
        sr->SetSprite(Solid(c));
        return sr;
    }
    // Pixel at world (x, y).
    Color32 At(float x, float y) {
        RenderPipeline::RenderFrame(*renderer);
        return renderer->ReadPixels()->PixelFromTop(static_cast<int>(50 + x * 10), static_cast<int>(50 - y * 10));
    }
    std::unique_ptr<Renderer> renderer;
    Camera* cam = nullptr;
};

const Color32 Red(255, 0, 0), Green(0, 255, 0), Blue(0, 0, 255), Black(0, 0, 0);

TEST_F(RenderPipelineTest, SortingLayerThenOrderThenFartherZFirst) {
    auto* a = Square("A", Red, {0, 0, 0});
    auto* b = Square("B", Green, {0, 0, 0});
    EXPECT_EQ(At(0.5f, 0.5f), Green);  // same order: registered later draws later
    a->SetSortingOrder(1);
    EXPECT_EQ(At(0.5f, 0.5f), Red);
    b->SetSortingLayerName("Front");
    EXPECT_EQ(At(0.5f, 0.5f), Green);
    b->SetSortingLayerName("Back");
    b->SetSortingOrder(1);
    a->SetSortingLayerName("Back");
    a->transform()->SetPosition({0, 0, -1});  // nearer
    EXPECT_EQ(At(0.5f, 0.5f), Red);
    a->transform()->SetPosition({0, 0, 1});
    EXPECT_EQ(At(0.5f, 0.5f), Green);
}

TEST_F(RenderPipelineTest, CullingMaskHidesLayers) {
    auto* s = Square("S", Red, {0, 0, 0});
    s->gameObject()->SetLayer(9);
    EXPECT_EQ(At(0.5f, 0.5f), Red);
    cam->SetCullingMask(~(1 << 9));
    EXPECT_EQ(At(0.5f, 0.5f), Black);
}

TEST_F(RenderPipelineTest, SpritesPlaceByPivotAndFlip) {
    auto t = std::make_shared<Texture>(20, 10, Red);
    for (int y = 0; y < 10; ++y)
        for (int x = 10; x < 20; ++x) t->SetPixel(x, y, Blue);  // right half blue
    t->filterMode = FilterMode::Point;
    auto* go = GameObject::Create("Half");
    auto* sr = go->AddComponent<SpriteRenderer>();
    sr->SetSprite(Sprite::Create(t, Rect(0, 0, 20, 10), {0, 0}, 10));  // pivot at the lower-left
    EXPECT_EQ(At(0.5f, 0.5f), Red);
    EXPECT_EQ(At(1.5f, 0.5f), Blue);
    EXPECT_EQ(At(-0.5f, 0.5f), Black);
    sr->SetFlipX(true);
    EXPECT_EQ(At(0.5f, 0.5f), Blue);
    // Rotated a quarter turn: the sprite stands on the y axis, left of it.
    sr->SetFlipX(false);
    go->transform()->SetEulerAngles({0, 0, 90});
    EXPECT_EQ(At(-0.5f, 0.5f), Red);
    EXPECT_EQ(At(-0.5f, 1.5f), Blue);
}

TEST_F(RenderPipelineTest, MeshesDrawTheirTrianglesWithVertexColours) {
    auto* go = GameObject::Create("Mesh");
    auto mesh = std::make_shared<Mesh>();
    mesh->vertices = {{0, 0, 0}, {0, 2, 0}, {2, 2, 0}, {2, 0, 0}};
    mesh->colors = {Green, Green, Green, Green};
    mesh->triangles = {0, 1, 2};  // the upper-left half only
    go->AddComponent<MeshRenderer>()->SetMesh(mesh);
    EXPECT_EQ(At(0.5f, 1.5f), Green);
    EXPECT_EQ(At(1.5f, 0.5f), Black);
}

TEST_F(RenderPipelineTest, TargetTexturesAndViewportsAndClearing) {
    auto target = std::make_shared<Texture>(20, 20);
    auto* go = GameObject::Create("Texture Camera");
    go->transform()->SetPosition({100, 0, -10});
    auto* rt = go->AddComponent<Camera>();
    rt->SetOrthographicSize(1);
    rt->SetBackgroundColor(Color::blue());
    rt->SetTargetTexture(target);
    Square("Far", Red, {100, 0, 0}, 1);  // 1 x 1 at the centre of the texture camera
    EXPECT_EQ(At(0.5f, 0.5f), Black);     // the screen camera does not see it
    EXPECT_EQ(target->PixelFromTop(10, 10), Red);
    EXPECT_EQ(target->PixelFromTop(1, 1), Blue);
    // A second camera on the right half, clearing to green, drawn after the first.
    auto* go2 = GameObject::Create("Right");
    go2->transform()->SetPosition({0, 0, -10});
    auto* right = go2->AddComponent<Camera>();
    right->SetRect({0.5f, 0, 0.5f, 1});
    right->SetDepth(1);
    right->SetBackgroundColor(Color::green());
    EXPECT_EQ(At(-2, 0), Black);
    EXPECT_EQ(At(2, 0), Green);
    // What the right camera sees stays inside its half.
    Square("Wide", Red, {0, 0, 0}, 10);
    EXPECT_EQ(At(-2, 0), Red);  // the left half: drawn by the first camera only
    right->SetClearFlags(CameraClearFlags::Depth);
    cam->SetCullingMask(0);
    EXPECT_EQ(At(-2, 0), Black);
    EXPECT_EQ(At(2, 0), Red);
}

TEST_F(RenderPipelineTest, ACameraDrawsOnlyInsideItsViewport) {
    cam->SetRect({0, 0, 0.5f, 1});  // left half; the right half stays as cleared before
    Square("Wide", Red, {0, 0, 0}, 10);
    RenderPipeline::RenderFrame(*renderer);
    auto px = renderer->ReadPixels();
    EXPECT_EQ(px->PixelFromTop(25, 50), Red);
    EXPECT_EQ(px->PixelFromTop(75, 50), Black);
}

}  // namespace
