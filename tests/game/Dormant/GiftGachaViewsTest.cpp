// The capsule machine's views: ten tokens fall in and go, the machine trembles and its
// exit opens, a capsule drops, bounces and rights itself; a capsule's tremble ends
// where it began; the opening moves the capsule to the centre, bursts it and shows
// the gift; and the machine and the opening as drawn.
#include <filesystem>
#include <set>

#include "FrameworkFixture.h"
#include "GameFeature.GiftGacha/GiftGachaTemplates.h"
#include "GameFeature.GiftGacha/GiftGachaViews.h"
#include "engine/Core/Random.h"
#include "engine/Render/RenderPipeline.h"
#include "engine/Render/Renderer.h"
#include "engine/Scene/RectTransform.h"
#include "engine/UI/Canvas.h"
#include "engine/UI/Graphic.h"

namespace {

// Steps the machine and the opening through counted frames, sixty to a second, and checks the
// state each leaves at chosen moments. The scene tests build their objects under PopupRoot, run a
// frame or more, and call PlayGacha or PlayAsync, whose task then advances as Frame() runs.
// Results are read from the task after it has completed. The punch test needs no scene and draws
// angles alone. The drawing test joins both halves: the capsule that the machine's task returns is
// the one handed to the opening.
class GiftGachaViewsTest : public FrameworkTest::FrameworkFixture {
protected:
    void SetUp() override {
        FrameworkFixture::SetUp();
        // Seeded after the base set-up, so draws made there cannot shift the sequence each test
        // starts from.
        Engine::Random::InitState(77);
    }
    // Compares x and y and leaves depth out. The difference must be strictly below eps, so a
    // caller that expects a coarser match passes its own, as the opening does with 0.5.
    static bool Near(Engine::Vector3 a, Engine::Vector3 b, float eps = 0.01f) {
        return std::abs(a.x - b.x) < eps && std::abs(a.y - b.y) < eps;
    }
    // Draws one frame and then reads it back, in that order, since ReadPixels returns what was
    // last rendered. The test must have set Renderer first. The result is that of SavePng, so a
    // failed write fails the calling test; the picture itself is compared with nothing.
    bool Save(const char* name) {
        Engine::RenderPipeline::RenderFrame(*Renderer);
        return Renderer->ReadPixels()->SavePng((std::filesystem::path(ZEL_BINARY_DIR) / name).string());
    }
    // Empty except in the drawing test, which creates it before the first Save.
    std::unique_ptr<Engine::Renderer> Renderer;
};

TEST(GiftGachaMachineTest, ACapsulePunchIsTwelveToNineteenDegreesEitherWay) {
    // A plain TEST does not run the fixture's SetUp, so it sets its own seed.
    Engine::Random::InitState(5);
    std::set<int> seen;
    for (int i = 0; i < 400; ++i) {
        const float r = GiftGachaMachine::RandomPunchRotation();
        EXPECT_GE(std::abs(r), 12.0f);
        EXPECT_LE(std::abs(r), 19.0f);
        // The cast cuts toward zero on both sides: 12.7 counts as 12 and -12.7 as -12. As no size
        // above 19 passes the check above, 19 in the set means a draw of exactly 19, so the upper
        // end has to be reachable.
        seen.insert(static_cast<int>(r));
    }
    EXPECT_TRUE(seen.count(12) && seen.count(19) && seen.count(-12) && seen.count(-19)) << "both ends, both ways";
}

TEST_F(GiftGachaViewsTest, TheMachineTakesTokensShakesAndDropsACapsule) {
    GiftGachaMachine* machine = GiftGachaTemplates::BuildMachine(PopupRoot);
    Frame();
    // Resting places are read after a first frame and before the play, to be compared again at the
    // end. The cover's height is kept for the same reason, as its rise is measured from it.
    const Engine::Vector3 machineAt = machine->transform()->localPosition();
    const float coverY = machine->_exitCover->anchoredPosition().y;
    std::vector<Engine::Vector3> capsulesAt;
    Engine::Transform* slots = machine->_capsuleSlotParent.get();
    for (int i = 0; i < slots->childCount(); ++i) capsulesAt.push_back(slots->GetChild(i)->localPosition());

    // The call itself runs as far as its first wait, so a token is already falling before any
    // frame has passed.
    auto task = machine->PlayGacha();
    EXPECT_EQ(machine->TokensInFlight(), 1) << "the first token at once";
    Frame(30);  // 0.5 s: a token every 80 ms, each falling for 0.8 s
    // An 80 ms wait ends on the fifth frame (4.8 rounded up), so tokens start at frames 0, 5, 10
    // and so on to 30. That makes seven, and none has yet fallen its 0.8 s.
    EXPECT_EQ(machine->TokensInFlight(), 7);
    Engine::Transform* firstToken = machine->_tokenRoot->GetChild(0);
    EXPECT_LT(firstToken->gameObject()->rectTransform()->anchoredPosition().y, GiftGachaMachine::TokenStartY);
    Frame(70);  // the last token, 0.75 s in (frame-rounded waits), lands at about 1.55 s
    EXPECT_EQ(machine->TokensInFlight(), 0) << "every token goes when it lands";
    // Frames since the play began, 30 + 70. The loop below adds to it so that the later check can
    // still be set at a fixed time.
    int frames = 100;

    // Trembling (1.6 s from 1 s): the capsules in the dome move.
    bool moved = false;
    // Looks at every capsule on each frame and stops at the first that has left its place, since a
    // single glance could catch a trembling capsule just as it passes its resting point. At most
    // it reaches frame 140, about 2.33 s, still inside the trembling.
    for (int f = 0; f < 40 && !moved; ++f, ++frames) {
        Frame();
        for (int i = 0; i < slots->childCount(); ++i) moved = moved || !Near(slots->GetChild(i)->localPosition(), capsulesAt[static_cast<size_t>(i)]);
    }
    EXPECT_TRUE(moved);
    // The dome trembles before anything is dropped, so the exit must still be empty here.
    EXPECT_EQ(machine->_exitRoot->childCount(), 0);
    // Fills up to frame 228 however early the loop stopped. If movement showed at frame 103, 125
    // more are run.
    Frame(228 - frames);  // 3.8 s: the trembles, the shake and the exit
    EXPECT_NEAR(machine->_exitCover->anchoredPosition().y, coverY + GiftGachaMachine::ExitCoverRise, 0.01f);
    ASSERT_EQ(machine->_exitRoot->childCount(), 1) << "a capsule dropped";
    Frame(240);
    // Must hold before Result() is read, hence an assertion that stops the test.
    ASSERT_TRUE(task.IsCompletedSuccessfully());
    Engine::Ref<GiftGachaCapsule> capsule = task.Result();
    ASSERT_TRUE(capsule);
    // The finished play leaves the capsule under the exit; whoever receives it moves it on, as the
    // opening does.
    EXPECT_EQ(capsule->transform()->parent(), machine->_exitRoot.get());
    EXPECT_FLOAT_EQ(capsule->transform()->localScale().x, GiftGachaMachine::CapsuleScale);
    EXPECT_NEAR(capsule->gameObject()->rectTransform()->anchoredPosition().y, 0, 0.01f) << "landed";
    Frame(120);  // the righting goes on after the play returns
    const float z = capsule->transform()->localEulerAngles().z;
    // Euler angles here can come back near 360 for a slight turn the other way. 359.8 is read as
    // -0.2 and passes, where the raw number would not.
    EXPECT_NEAR(z > 180 ? z - 360 : z, 0, 0.5f) << "upright";
    EXPECT_TRUE(Near(machine->transform()->localPosition(), machineAt)) << "the shakes end where they began";
    for (int i = 0; i < slots->childCount(); ++i) EXPECT_TRUE(Near(slots->GetChild(i)->localPosition(), capsulesAt[static_cast<size_t>(i)]));
}

TEST_F(GiftGachaViewsTest, AMachineDestroyedMidPlayEndsThePlayWithoutACapsule) {
    GiftGachaMachine* machine = GiftGachaTemplates::BuildMachine(PopupRoot);
    Frame();
    auto task = machine->PlayGacha();
    // Forty frames are about 0.67 s, with tokens still falling and the play waiting between steps.
    Frame(40);
    Engine::Destroy(machine->gameObject());
    Frame(400);
    // The play has to notice that its machine is gone and finish normally with an empty reference,
    // neither waiting for ever nor ending in an error.
    ASSERT_TRUE(task.IsCompletedSuccessfully());
    EXPECT_FALSE(task.Result());
}

TEST_F(GiftGachaViewsTest, TheOpeningBurstsTheCapsuleAtTheCentreAndShowsTheGift) {
    GiftGachaMachine* machine = GiftGachaTemplates::BuildMachine(PopupRoot);
    GiftGachaCapsulePangEffectPlayer* pang = GiftGachaTemplates::BuildPangEffect(PopupRoot);
    Frame();
    // Taken straight from the machine's catalogue, so the opening can be tested without a whole
    // play before it.
    GiftGachaCapsule* capsule = machine->_catalog->SpawnCapsule(machine->_exitRoot.get());
    // Turns false once the capsule is destroyed, which the raw pointer could not show.
    const Engine::Ref<GiftGachaCapsule> ref(capsule);
    const Engine::Vector3 from = capsule->transform()->position();
    auto task = pang->PlayAsync(*capsule, "GoldenFish");
    // Checked before any frame runs: the capsule changes parent within the call and keeps its
    // world position, so it does not jump on screen. From then on it moves because the controller
    // above it moves.
    EXPECT_EQ(capsule->transform()->parent(), pang->_capsuleController.get());
    EXPECT_TRUE(Near(capsule->transform()->position(), from)) << "taken over where it lies";
    EXPECT_FALSE(pang->GetGiftImage()->gameObject()->activeSelf());
    Frame(56);  // 0.93 s: at the centre, not burst yet
    EXPECT_TRUE(Near(pang->_capsuleController->position(), pang->_centerAnchor->position(), 0.5f));
    EXPECT_TRUE(ref);
    EXPECT_FALSE(task.IsCompleted());
    // Now 86 frames, about 1.43 s, in all: the burst has come and the task has ended.
    Frame(30);
    EXPECT_TRUE(task.IsCompletedSuccessfully());
    EXPECT_FALSE(ref) << "the shell is gone";
    // The gift and the burst stay active after the task ends; hiding them is not part of the play.
    EXPECT_TRUE(pang->GetGiftImage()->gameObject()->activeSelf());
    EXPECT_TRUE(pang->_burst->activeSelf());
}

TEST_F(GiftGachaViewsTest, TheMachineAndTheOpeningAsDrawn) {
    Renderer = Engine::Renderer::CreateOffscreen(1080, 1920);
    ASSERT_TRUE(Renderer);
    // Has the canvases laid out just before each drawing, so a picture shows current positions.
    Engine::RenderPipeline::SetPreRender(&Engine::Canvas::UpdateAllRootLayouts);
    GiftGachaMachine* machine = GiftGachaTemplates::BuildMachine(PopupRoot);
    Frame();
    ASSERT_TRUE(Save("screenshot_gacha_machine.png"));
    auto task = machine->PlayGacha();
    Frame(30);
    ASSERT_TRUE(Save("screenshot_gacha_tokens.png"));
    Frame(230);  // the capsule bouncing out of the exit
    ASSERT_TRUE(Save("screenshot_gacha_drop.png"));
    // Frame 460 since the play began. It must be over here, as the opening below needs the capsule
    // from its result.
    Frame(200);
    ASSERT_TRUE(task.IsCompletedSuccessfully());
    GiftGachaCapsulePangEffectPlayer* pang = GiftGachaTemplates::BuildPangEffect(PopupRoot);
    Frame();
    auto open = pang->PlayAsync(*task.Result().get(), "GoldenFish");
    // About 1.67 s, beyond the 86 frames after which the opening is known to be done in the test
    // above.
    Frame(100);
    ASSERT_TRUE(open.IsCompletedSuccessfully());
    ASSERT_TRUE(Save("screenshot_gacha_opened.png"));
}

}  // namespace
