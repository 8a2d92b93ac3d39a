// The in-game stand-ins drawn offscreen: the consent alert and the simulated advert
// with its countdown (written as PNG pictures into the build folder for a look), and
// the advert's close button, which cancels it even while the input lock is held.
#include <gtest/gtest.h>

#include "Ads/AdInitializer.h"
#include "Ads/AdPlayer.h"
#include "Ads/AdRegistry.h"
#include "Ads/AdSentinel.h"
#include "Ads/WaterfallAdProvider.h"
#include "FrameworkScene/InputLock.h"
#include "GameModels/UserData.h"
#include "GameServices/SessionStore.h"
#include "GameServices/TOSFlow.h"
#include "GameServicesScene/PlatformServicesInstaller.h"
#include "GameServicesScene/PlatformViews.h"
#include "PlatformFixture.h"
#include "engine/Platform/AdMediationService.h"
#include "engine/Render/RenderPipeline.h"
#include "engine/Render/Renderer.h"
#include "engine/Scene/RectTransform.h"
#include "engine/UI/Canvas.h"
#include "engine/UI/Text.h"

using namespace GameServicesScene;

namespace PlatformTest {
namespace {

// Installs the platform services without a window and draws what they show into an offscreen
// picture of 1080 by 1920. The tests find a button by its object name and tap its centre, so the
// tap takes the same way through the input as a player's would.
class PlatformViewsTest : public PlatformFixture {
protected:
    void SetUp() override {
        PlatformFixture::SetUp();
        Renderer = Engine::Renderer::CreateOffscreen(1080, 1920);
        // Layouts are brought up to date before each drawing, so a view opened just now is drawn
        // at its final place.
        Engine::RenderPipeline::SetPreRender(&Engine::Canvas::UpdateAllRootLayouts);
        PlatformServicesOptions options;
        options.Headless = true;
        PlatformServicesInstaller::Install(options);
    }
    void Shoot(const char* name) {
        ASSERT_TRUE(Renderer);
        Engine::RenderPipeline::RenderFrame(*Renderer);
        auto shot = Renderer->ReadPixels();
        // The picture goes to the build folder and not under Root(), which is deleted after the
        // test.
        ASSERT_TRUE(shot->SavePng((fs::path(ZEL_BINARY_DIR) / name).string()));
    }
    // The centre of a rectangle on the screen (pixels, y up).
    static Engine::Vector2 Centre(Engine::RectTransform* rect) {
        // Corners 0 and 2 lie opposite each other, so their mean is the centre: (0, 0) and (100,
        // 40) give (50, 20).
        const auto c = rect->GetWorldCorners();
        return {(c[0].x + c[2].x) / 2, (c[0].y + c[2].y) / 2};
    }
    std::unique_ptr<Engine::Renderer> Renderer;
};

TEST_F(PlatformViewsTest, TheConsentAlertIsDrawnAndItsAcceptButtonAnswersATap) {
    GameServices::TOSFlow::Run(false);
    Frame(2);
    auto modal = PlatformServicesInstaller::AlertModal();
    ASSERT_TRUE(modal->IsOpen());
    Shoot("screenshot_consent_alert.png");
    Engine::GameObject* accept = nullptr;
    for (auto* t : modal->Root()->GetComponentsInChildren<Engine::RectTransform>())
        if (t->gameObject()->GetName() == "PositiveButton") accept = t->gameObject();
    // A renamed button object ends the test here, before the null pointer is used.
    ASSERT_NE(accept, nullptr);
    Tap(Centre(accept->rectTransform()));
    Frame();
    EXPECT_FALSE(modal->IsOpen());
    EXPECT_TRUE(GameServices::TOSFlow::IsAccepted());
}

TEST_F(PlatformViewsTest, TheAdvertCountsDownOverADimmedScreenAndItsCloseButtonCancels) {
    // Gives the simulated service that the installer put in place. The advert's length has to be
    // set before it plays.
    auto service = Engine::AdMediation::Simulated();
    ASSERT_TRUE(service);
    service->SetAdSeconds(5);
    auto start = Ads::AdInitializer::InitializeAsync();
    Frame(3);
    auto user = GameModels::UserData::CreateNewbie(Core::StandardTime(100u));
    // The sentinel works on the input lock of the running system. It is set up before the advert
    // plays, so the close button is tested with the lock in use.
    Ads::AdSentinel sentinel(user, std::make_shared<GameServices::SessionStore>(), *System->InputLock);
    sentinel.Initialize();
    auto& w = Ads::AdRegistry::RewardedVideo();
    auto load = w.LoadAsync();
    Frame(40);
    ASSERT_TRUE(load.Result());
    auto play = Ads::AdPlayer::PlayAsync(w);
    // 75 frames are 1.25 seconds, which leaves 3.75 of the 5. The countdown rounds up and shows 4.
    Frame(75);  // 1.25 s in: 4 seconds left
    auto* view = SimulatedAdView::Current();
    ASSERT_NE(view, nullptr);
    std::string countdown;
    // The texts of the whole view are joined, so the comparison with "4" also shows that no other
    // text is on it.
    for (auto* t : view->GetComponentsInChildren<Engine::Text>()) countdown += t->text();
    EXPECT_EQ(countdown, "4");
    Shoot("screenshot_simulated_advert.png");
    Engine::RectTransform* close = nullptr;
    for (auto* t : view->GetComponentsInChildren<Engine::RectTransform>())
        if (t->gameObject()->GetName() == "CloseButton") close = t;
    ASSERT_NE(close, nullptr);
    Tap(Centre(close));
    Frame(5);
    // Only about 80 of the advert's 300 frames have run, so the end comes from the tap and not
    // from the countdown.
    ASSERT_TRUE(play.IsCompleted());
    EXPECT_EQ(play.Result(), Ads::PlayAdResult::Cancelled);
    Frame(2);
    // The view is removed a little after the result is known, hence the extra frames.
    EXPECT_EQ(SimulatedAdView::Current(), nullptr);
    ExpectNothingHeld("after the advert");
}

}  // namespace
}  // namespace PlatformTest
