// The demonstration scene with its Yes/No question open, drawn offscreen and compared
// with the reference picture; the answer is reported by a toast.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "CoreScene/AddressableUtils.h"
#include "DemoPopups/DemoPopups.h"
#include "FrameworkScene/GlobalPopups.h"
#include "FrameworkScene/Noticer.h"
#include "FrameworkScene/PopupStack.h"
#include "FrameworkScene/SystemContainer.h"
#include "engine/Assets/Addressables.h"
#include "engine/Core/Application.h"
#include "engine/Core/FrameLoop.h"
#include "engine/Core/Paths.h"
#include "engine/Core/PlayerPrefs.h"
#include "engine/Input/Input.h"
#include "engine/Input/TouchManager.h"
#include "engine/Render/RenderPipeline.h"
#include "engine/Render/Renderer.h"
#include "engine/Core/Screen.h"
#include "engine/Scene/SceneManager.h"
#include "engine/Tasks/Tasks.h"
#include "engine/Tween/Tweens.h"
#include "engine/UI/Canvas.h"
#include "Demo/DemoScene.h"

using namespace Engine;

namespace {

class DemoPopupsScreenshotTest : public ::testing::Test {
protected:
    // The test's own runtime starts clean; it gets the frame's input, the touch routing,
    // a preference store and the generated assets.
    void SetUp() override {
        PlayerPrefs::Use(std::make_shared<PreferenceStore>());
        Paths::SetGeneratedAssetsFolder(std::string(ZEL_BINARY_DIR) + "/assets");
        FrameLoop::Main().Add(FramePhase::Input, [] { Input::Update(); }, -1000);
        TouchManager::Install();
    }
    void TearDown() override { App::DemoPopups::Shutdown(); }
    static void Frame(int n) { FrameLoop::Main().StepFrames(n, 1.0 / 60); }
};

// Channel differences up to 24 are noise; at most 0.2 % of the pixels may differ more.
double BadFraction(const Texture& a, const Texture& b, int& maxChannel) {
    long bad = 0;
    maxChannel = 0;
    for (size_t i = 0; i < a.Pixels().size(); ++i) {
        const Color32 p = a.Pixels()[i], q = b.Pixels()[i];
        int m = std::max({std::abs(p.r - q.r), std::abs(p.g - q.g), std::abs(p.b - q.b), std::abs(p.a - q.a)});
        maxChannel = std::max(maxChannel, m);
        if (m > 24) ++bad;
    }
    return static_cast<double>(bad) / static_cast<double>(a.Pixels().size());
}

TEST_F(DemoPopupsScreenshotTest, AnOpenYesNoPopupOverTheDemoMatchesTheReferenceImage) {
    Screen::SetResolution(1080, 1920);
    auto r = Renderer::CreateOffscreen(1080, 1920);
    ASSERT_TRUE(r);
    RenderPipeline::SetPreRender(&Canvas::UpdateAllRootLayouts);
    DemoScene::Register();
    SceneManager::LoadScene(DemoScene::Name);
    App::DemoPopups::Install(0.18f);
    Frame(2);
    App::DemoPopups::Ask();
    Frame(40);  // the open animation and the background's fade have ended
    RenderPipeline::RenderFrame(*r);
    auto shot = r->ReadPixels();
    auto out = std::filesystem::path(ZEL_BINARY_DIR) / "screenshot_demo_yesno.png";
    ASSERT_TRUE(shot->SavePng(out.string()));
    auto refPath = std::filesystem::path(ZEL_FIXTURES_DIR) / "render" / "demo_yesno_reference.png";
    if (std::getenv("ZEL_UPDATE_REFERENCE")) { ASSERT_TRUE(shot->SavePng(refPath.string())); }
    auto ref = Texture::LoadPng(refPath.string());
    ASSERT_TRUE(ref) << "no reference image; run with ZEL_UPDATE_REFERENCE=1 to write one";
    int maxChannel = 0;
    EXPECT_LT(BadFraction(*shot, *ref, maxChannel), 0.002) << "see " << out << " (max channel difference " << maxChannel << ")";

    // The answer is reported by a toast.
    Input::QueueKey(KeyCode::Escape, true);
    Frame(1);
    Input::QueueKey(KeyCode::Escape, false);
    Frame(3);
    EXPECT_EQ(Framework::Noticer::CurrentText(), "The cats keep on playing.");
    Frame(20);
    RenderPipeline::RenderFrame(*r);
    ASSERT_TRUE(r->ReadPixels()->SavePng((std::filesystem::path(ZEL_BINARY_DIR) / "screenshot_demo_toast.png").string()));
}

}  // namespace
