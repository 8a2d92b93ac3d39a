// The conflict popup's open flow: every way the popup ends (a confirmed side, the back
// key, the close button, the popup destroyed with its scene, a template that fails to
// load) ends the choice and gives the interruption lock back; the popup waits for a
// running sequence; and the open popup as drawn.
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>

#include "App/ConflictPopup.h"
#include "App/ConflictPopupTemplate.h"
#include "App/PopupConflictChooser.h"
#include "FrameworkScene/PopupExits.h"
#include "GameModels/UserData.h"
#include "game/Framework/FrameworkFixture.h"
#include "engine/Render/RenderPipeline.h"
#include "engine/Render/Renderer.h"

using namespace FrameworkTest;

namespace {

// Opens the conflict popup through PopupConflictChooser, acts on it as a player would and reads
// how the returned task ended. The task's result is true when the device record is kept and false
// when the cloud record is taken; leaving without a choice cancels it. The chooser shares its
// popup opener and interruption lock with the fixture's System, so the tests can look up the popup
// and count the lock from outside. Frames are stepped between an action and its check to let the
// flow go on.
class ConflictChoiceTest : public FrameworkFixture {
protected:
    void SetUp() override {
        FrameworkFixture::SetUp();
        App::ConflictPopupTemplate::Register(System, 0);
        Chooser = std::make_shared<App::PopupConflictChooser>(System->PopupOpener, System->InterruptionLock);
        Local = GameModels::UserData::CreateNewbie(Core::StandardTime(100u));
        Remote = GameModels::UserData::CreateNewbie(Core::StandardTime(100u));
        Remote->SaveTimestamp = Core::StandardTime(1'700'000'000u);
    }
    Engine::GameObject* OpenPopup() { return Stack().FindOpenedByName("ConflictPopup"); }
    // The popup is looked up anew on each call and is null when none is open, so no pointer is
    // kept to one that has been closed.
    App::ConflictPopup* Popup() {
        Engine::GameObject* go = OpenPopup();
        return go ? go->GetComponent<App::ConflictPopup>() : nullptr;
    }

    std::shared_ptr<App::PopupConflictChooser> Chooser;
    std::shared_ptr<GameModels::UserData> Local, Remote;
};

// Channel differences up to 24 are noise; returns the share of pixels that differ more.
double BadFraction(const Engine::Texture& a, const Engine::Texture& b) {
    // Images with different pixel counts are reported as wholly different. This also keeps the
    // loop below inside both buffers.
    if (a.Pixels().size() != b.Pixels().size()) return 1;
    long bad = 0;
    for (size_t i = 0; i < a.Pixels().size(); ++i) {
        const Engine::Color32 p = a.Pixels()[i], q = b.Pixels()[i];
        // The channel that differs most decides for the pixel: a difference of 25 in alpha alone
        // makes it bad, while 24 in all four channels does not.
        if (std::max({std::abs(p.r - q.r), std::abs(p.g - q.g), std::abs(p.b - q.b), std::abs(p.a - q.a)}) > 24) ++bad;
    }
    return static_cast<double>(bad) / static_cast<double>(a.Pixels().size());
}

// The first two are both successful ends and differ only in the task's result; the other two are
// ends that have no result to read.
enum class End { KeepDevice, TakeCloud, Canceled, Faulted };

TEST_F(ConflictChoiceTest, EveryWayThePopupEndsEndsTheChoiceAndGivesTheLockBack) {
    struct Case {
        const char* What;
        bool TemplateMissing;
        std::function<void(ConflictChoiceTest&, App::ConflictPopup&)> Act;
        End Expected;
    };
    const Case cases[] = {
        {"confirming the device record", false,
         [](auto&, App::ConflictPopup& p) {
             p.HandleOnSelectLocalUserData();
             p.HandleOnClickConfirm();
         },
         End::KeepDevice},
        {"confirming the cloud record after reselecting", false,
         [](auto&, App::ConflictPopup& p) {
             p.HandleOnSelectLocalUserData();
             // Reselecting takes back the first choice, so the confirmation must report the cloud
             // record and not the device record picked earlier.
             p.HandleOnClickReselect();
             p.HandleOnSelectRemoteUserData();
             p.HandleOnClickConfirm();
         },
         End::TakeCloud},
        {"the back key", false, [](auto&, App::ConflictPopup&) { PressBack(); }, End::Canceled},
        {"the close button", false,
         [](auto&, App::ConflictPopup& p) {
             Engine::Transform* close = p.transform()->Find("Panel/CloseButton");
             ASSERT_NE(close, nullptr);
             Engine::PointerEventData e;
             close->gameObject()->GetComponent<Framework::PopupCloseButton>()->OnPointerClick(e);
         },
         End::Canceled},
        {"the popup destroyed with its scene", false,
         [](auto&, App::ConflictPopup& p) { Engine::DestroyImmediate(p.gameObject()); }, End::Canceled},
        {"a template that fails to load", true, nullptr, End::Faulted},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        Engine::LogCapture quiet;
        // Without a registered template the popup cannot load, so this case has no action and the
        // checks on an open popup are skipped.
        if (c.TemplateMissing) Engine::Addressables::Unregister("ConflictPopup");
        auto task = Chooser->ChooseAsync(Local, Remote);
        Frame(2);
        if (c.Act) {
            App::ConflictPopup* popup = Popup();
            ASSERT_NE(popup, nullptr) << "the popup is open";
            EXPECT_EQ(System->InterruptionLock->Count(), 1) << "held while the popup is open";
            EXPECT_FALSE(task.IsCompleted());
            EXPECT_TRUE(popup->_localUserDataCell->SelectButton->activeSelf()) << "contents loaded";
            c.Act(*this, *popup);
        }
        Frame(3);
        ASSERT_TRUE(task.IsCompleted());
        // A result is read only after the task is known to have succeeded, since a canceled or
        // faulted one has none.
        switch (c.Expected) {
            case End::KeepDevice: ASSERT_TRUE(task.IsCompletedSuccessfully()); EXPECT_TRUE(task.Result()); break;
            case End::TakeCloud: ASSERT_TRUE(task.IsCompletedSuccessfully()); EXPECT_FALSE(task.Result()); break;
            case End::Canceled: EXPECT_EQ(task.Status(), Engine::TaskStatus::Canceled); break;
            case End::Faulted: EXPECT_TRUE(task.IsFaulted()); (void)task.Exception(); break;
        }
        EXPECT_EQ(OpenPopup(), nullptr) << "the popup is gone";
        ExpectNothingHeld("after the choice");
        // The template is put back so that a case added after this one finds it again.
        if (c.TemplateMissing) App::ConflictPopupTemplate::Register(System, 0);
    }
}

TEST_F(ConflictChoiceTest, ThePopupWaitsForARunningSequence) {
    // The test holds the lock itself in place of a running sequence. A count of 1 while waiting
    // shows that the chooser has not taken its own hold yet, as that would make it 2.
    auto story = System->InterruptionLock->Lock();
    auto task = Chooser->ChooseAsync(Local, Remote);
    Frame(3);
    EXPECT_EQ(OpenPopup(), nullptr) << "never opened during a running sequence";
    EXPECT_EQ(System->InterruptionLock->Count(), 1) << "only the sequence holds it";
    story.Dispose();
    Frame(3);
    ASSERT_NE(Popup(), nullptr);
    // The sequence's hold was released above, so this 1 can only be the chooser's own.
    EXPECT_EQ(System->InterruptionLock->Count(), 1) << "the flow holds it now";
    Popup()->HandleOnSelectRemoteUserData();
    Popup()->HandleOnClickConfirm();
    Frame(2);
    ASSERT_TRUE(task.IsCompletedSuccessfully());
    EXPECT_FALSE(task.Result());
    ExpectNothingHeld("after the choice");
}

TEST_F(ConflictChoiceTest, TheOpenPopupAsDrawn) {
    auto r = Engine::Renderer::CreateOffscreen(1080, 1920);
    ASSERT_TRUE(r);
    // The layouts are brought up to date before each rendered frame, so the picture shows the
    // current state of the popup.
    Engine::RenderPipeline::SetPreRender(&Engine::Canvas::UpdateAllRootLayouts);
    auto task = Chooser->ChooseAsync(Local, Remote);
    Frame(30);
    ASSERT_NE(Popup(), nullptr);
    const auto shoot = [&](const char* name) {
        Engine::RenderPipeline::RenderFrame(*r);
        ASSERT_TRUE(r->ReadPixels()->SavePng((std::filesystem::path(ZEL_BINARY_DIR) / name).string()));
    };
    shoot("screenshot_conflict_popup.png");
    // The selected state is compared with the reference picture.
    Popup()->HandleOnSelectLocalUserData();
    Frame(2);
    shoot("screenshot_conflict_popup_selected.png");
    // The shot is read back from its file, so both sides of the comparison have gone through PNG.
    auto shot = Engine::Texture::LoadPng((std::filesystem::path(ZEL_BINARY_DIR) / "screenshot_conflict_popup_selected.png").string());
    ASSERT_TRUE(shot);
    auto refPath = std::filesystem::path(ZEL_FIXTURES_DIR) / "render" / "conflict_popup_reference.png";
    // With the variable set, the reference is overwritten by the new shot and the comparison below
    // passes, because the shot is then compared with itself.
    if (std::getenv("ZEL_UPDATE_REFERENCE")) ASSERT_TRUE(shot->SavePng(refPath.string()));
    auto ref = Engine::Texture::LoadPng(refPath.string());
    ASSERT_TRUE(ref) << "no reference image; run with ZEL_UPDATE_REFERENCE=1 to write one";
    // At 1080 by 1920 there are 2,073,600 pixels, so up to 4147 may differ noticeably before the
    // test fails.
    EXPECT_LT(BadFraction(*shot, *ref), 0.002) << "see screenshot_conflict_popup_selected.png";
    // Confirming ends the choice, so no popup or waiting task is left over when the fixture is
    // torn down.
    Popup()->HandleOnClickConfirm();
    Frame(2);
    EXPECT_TRUE(task.IsCompletedSuccessfully());
}

}  // namespace
