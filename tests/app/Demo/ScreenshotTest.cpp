/*
 * Renders the demo scene offscreen and judges the pixels read back. One test holds a full-size
 * frame against a stored reference picture; the other compares frames of a single small run with
 * each other. Both set the screen and the renderer to the same size and register the scene before
 * loading it, then measure differences with the same pixel comparison.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "engine/Render/RenderPipeline.h"
#include "engine/Render/Renderer.h"
#include "engine/Core/Screen.h"
#include "engine/Scene/SceneManager.h"
#include "engine/UI/Canvas.h"
#include "Demo/DemoScene.h"
#include "engine/UI/Selectable.h"

using namespace Engine;

namespace {

// Channel differences up to 24 are noise; at most 0.2 % of the pixels may differ more.
struct Diff {
    double Fraction = 0;
    int MaxChannel = 0;
};
// Walks both pixel arrays by the first one's length, so the second must be at least as large. A
// pixel counts once, by its worst channel: differences of 3, 25, 0 and 0 give 25 and make it bad,
// while 24 does not.
Diff Compare(const Texture& a, const Texture& b) {
    Diff d;
    long bad = 0;
    for (size_t i = 0; i < a.Pixels().size(); ++i) {
        const Color32 p = a.Pixels()[i], q = b.Pixels()[i];
        int m = std::max({std::abs(p.r - q.r), std::abs(p.g - q.g), std::abs(p.b - q.b), std::abs(p.a - q.a)});
        d.MaxChannel = std::max(d.MaxChannel, m);
        if (m > 24) ++bad;
    }
    d.Fraction = static_cast<double>(bad) / static_cast<double>(a.Pixels().size());
    return d;
}

TEST(ScreenshotTest, DemoSceneMatchesTheReferenceImage) {
    Screen::SetResolution(1080, 1920);
    auto r = Renderer::CreateOffscreen(1080, 1920);
    ASSERT_TRUE(r);
    RenderPipeline::SetPreRender(&Canvas::UpdateAllRootLayouts);
    DemoScene::Register();
    SceneManager::LoadScene(DemoScene::Name);
    RenderPipeline::RenderFrame(*r);
    auto shot = r->ReadPixels();
    auto out = std::filesystem::path(ZEL_BINARY_DIR) / "screenshot_demo.png";
    // Written before the comparison, so the picture is there to look at when the match fails.
    ASSERT_TRUE(shot->SavePng(out.string()));
    auto refPath = std::filesystem::path(ZEL_FIXTURES_DIR) / "render" / "demo_reference.png";
    // Any value of the variable, even an empty one, overwrites the reference, which is then loaded
    // back and compared with its own source.
    if (std::getenv("ZEL_UPDATE_REFERENCE")) {
        ASSERT_TRUE(shot->SavePng(refPath.string()));
    }
    auto ref = Texture::LoadPng(refPath.string());
    ASSERT_TRUE(ref) << "no reference image; run with ZEL_UPDATE_REFERENCE=1 to write one";
    ASSERT_EQ(ref->width(), 1080);
    ASSERT_EQ(ref->height(), 1920);
    Diff d = Compare(*shot, *ref);
    // Of 2,073,600 pixels, at most 4147 may be bad.
    EXPECT_LT(d.Fraction, 0.002) << "see " << out << " (max channel difference " << d.MaxChannel << ")";
}

// The same scene drawn twice gives the same picture, and a change shows.
TEST(ScreenshotTest, DrawingIsRepeatableAndFollowsChanges) {
    Screen::SetResolution(270, 480);
    auto r = Renderer::CreateOffscreen(270, 480);
    RenderPipeline::SetPreRender(&Canvas::UpdateAllRootLayouts);
    DemoScene::Register();
    SceneManager::LoadScene(DemoScene::Name);
    RenderPipeline::RenderFrame(*r);
    auto a = r->ReadPixels();
    RenderPipeline::RenderFrame(*r);
    auto b = r->ReadPixels();
    // Stricter than the noise limit: not one channel may differ.
    EXPECT_EQ(Compare(*a, *b).MaxChannel, 0);
    DemoScene::Current().button->onClick.Invoke();
    RenderPipeline::RenderFrame(*r);
    auto c = r->ReadPixels();
    // Of 129,600 pixels, at least 130 must change by more than 24.
    EXPECT_GT(Compare(*a, *c).Fraction, 0.001);
}

}  // namespace
