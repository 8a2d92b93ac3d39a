/*
 * Checks how an orthographic camera maps between world, screen and viewport coordinates, and how
 * the main camera is chosen. The fixture sets the screen size first, because the camera's scale
 * and pixel rectangle follow from it, then places one camera off the origin so that a lost
 * translation would show. Each test starts from that camera and changes one aspect of it.
 */
#include <gtest/gtest.h>

#include "engine/Render/Camera.h"
#include "engine/Core/Screen.h"
#include "engine/Scene/GameObject.h"
#include "engine/Scene/SceneManager.h"

using namespace Engine;

namespace {

class CameraTest : public ::testing::Test {
protected:
    void SetUp() override {
        Screen::SetResolution(1080, 1920);
        auto* go = GameObject::Create("Camera");
        go->transform()->SetPosition({2, 3, -10});
        cam = go->AddComponent<Camera>();
        cam->SetOrthographicSize(ScreenMath::OrthographicSize(1080, 1920));
    }
    // Points at the component added in SetUp; the fixture does not delete it.
    Camera* cam = nullptr;
};

TEST_F(CameraTest, WorldAndScreenPointsTable) {
    // Size 16: 32 world units over 1920 px (60 px a unit), 18 units over 1080 px.
    struct Case { Vector3 World; Vector3 Screen; };
    // The camera at (2, 3) sees 9 units to each side and 16 up and down, so (-7, -13) lands on
    // pixel (0, 0). Screen z is the distance from the camera: 5 - (-10) = 15 in the last row.
    const Case cases[] = {
        {{2, 3, 0}, {540, 960, 10}},
        {{-7, -13, 0}, {0, 0, 10}},
        {{11, 19, 0}, {1080, 1920, 10}},
        {{3, 3, 5}, {600, 960, 15}},
    };
    for (const auto& c : cases) {
        Vector3 s = cam->WorldToScreenPoint(c.World);
        EXPECT_NEAR(s.x, c.Screen.x, 1e-3f);
        EXPECT_NEAR(s.y, c.Screen.y, 1e-3f);
        EXPECT_NEAR(s.z, c.Screen.z, 1e-3f);
        Vector3 w = cam->ScreenToWorldPoint(c.Screen);
        EXPECT_NEAR(w.x, c.World.x, 1e-3f);
        EXPECT_NEAR(w.y, c.World.y, 1e-3f);
        EXPECT_NEAR(w.z, c.World.z, 1e-3f);
    }
    EXPECT_FLOAT_EQ(cam->aspect(), 0.5625f);
    Vector3 v = cam->WorldToViewportPoint({2, 19, 0});
    EXPECT_FLOAT_EQ(v.x, 0.5f);
    EXPECT_FLOAT_EQ(v.y, 1.0f);
}

TEST_F(CameraTest, ViewportRectAndTargetTextureChangeThePixelRect) {
    // The right half and lower half of 1080 x 1920: x starts at 540 and the size is 540 x 960. The
    // camera's own position then maps to the centre, 540 + 270 = 810 and 480.
    cam->SetRect({0.5f, 0, 0.5f, 0.5f});
    EXPECT_EQ(cam->pixelRect(), Rect(540, 0, 540, 960));
    Vector3 s = cam->WorldToScreenPoint({2, 3, 0});
    EXPECT_NEAR(s.x, 810, 1e-3f);
    EXPECT_NEAR(s.y, 480, 1e-3f);
    cam->SetRect({0, 0, 1, 1});
    cam->SetTargetTexture(std::make_shared<Texture>(200, 100));
    EXPECT_EQ(cam->pixelRect(), Rect(0, 0, 200, 100));
    EXPECT_FLOAT_EQ(cam->aspect(), 2);
}

TEST_F(CameraTest, RotationAboutTheViewAxisTurnsTheView) {
    cam->transform()->SetEulerAngles({0, 0, 90});
    // Rotated a quarter turn, the camera's up is the world's -x.
    Vector3 s = cam->WorldToScreenPoint({2 - 1, 3, 0});
    EXPECT_NEAR(s.x, 540, 1e-2f);
    EXPECT_NEAR(s.y, 960 + 60, 1e-2f);
}

TEST_F(CameraTest, MainIsTheMarkedCameraOrTheFirstEnabled) {
    auto* other = GameObject::Create("Other")->AddComponent<Camera>();
    // Neither camera is marked yet, so the earlier one wins.
    EXPECT_EQ(Camera::main(), cam);
    other->SetMain();
    EXPECT_EQ(Camera::main(), other);
    // A disabled camera loses its place even though it was marked, and it leaves allCameras too.
    other->SetEnabled(false);
    EXPECT_EQ(Camera::main(), cam);
    EXPECT_EQ(Camera::allCameras().size(), 1u);
}

}  // namespace
