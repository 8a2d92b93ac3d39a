// The wait-for-updates popup: the talk's four lines and three answers in order with
// their expressions, taps on the bubble completing a typing line but never answering,
// touches blocked for a moment after each answer button shows, the community link,
// and the applause whenever the popup goes.
#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "FrameworkFixture.h"
#include "GameFeature.WaitForUpdates/WaitForUpdatesPopup.h"
#include "GameFeature.WaitForUpdates/WaitForUpdatesTemplates.h"
#include "ScenarioPlayer.Impl/TextTyper.h"
#include "ScenarioPlayer.Impl/TypeWriter.h"
#include "engine/Platform/LinkOpener.h"
#include "engine/Render/RenderPipeline.h"
#include "engine/Render/Renderer.h"
#include "engine/Scene/GameObject.h"
#include "engine/UI/Canvas.h"
#include "engine/UI/Text.h"

namespace {

using GameFeature::WaitForUpdates::WaitForUpdatesPopup;

// Opens the popup in SetUp, so each test starts with the talk about to begin, and records links in
// Links instead of opening them. Time moves only through Frame, at 60 frames a second, which is
// why waits are written as frame counts.
class WaitForUpdatesTest : public FrameworkTest::FrameworkFixture {
protected:
    void SetUp() override {
        FrameworkFixture::SetUp();
        // Set before the popup exists, so no link can reach the real opener. Returning true
        // reports the link as opened.
        Engine::LinkOpener::SetOpener([this](const std::string& url) {
            Links.push_back(url);
            return true;
        });
        GameFeature::WaitForUpdates::WaitForUpdatesTemplates::Register(System, 0);
        auto task = System->PopupOpener->OpenAsync(GameFeature::WaitForUpdates::WaitForUpdatesTemplates::Address);
        // Two frames bring the popup onto the stack while the first speech bubble is still hidden,
        // which one of the tests checks.
        Frame(2);
        Engine::GameObject* go = Stack().FindOpenedByName(GameFeature::WaitForUpdates::WaitForUpdatesTemplates::Address);
        Popup = go ? go->GetComponent<WaitForUpdatesPopup>() : nullptr;
    }
    // The opener holds a pointer to this fixture, so it has to be removed before the fixture goes,
    // or a later link would write into a dead object.
    void TearDown() override {
        Engine::LinkOpener::SetOpener(nullptr);
        FrameworkFixture::TearDown();
    }
public:
    // Steps frames until the condition holds; false after the limit.
    static bool RunUntil(const std::function<bool()>& condition, int maxFrames = 600) {
        // The condition is tested before each step, so one that already holds costs no frame. The
        // default limit of 600 frames is ten seconds, and the last frame's result is still looked
        // at after the loop.
        for (int i = 0; i < maxFrames; ++i) {
            if (condition()) return true;
            Frame();
        }
        return condition();
    }
    bool Typing() const { return Popup->_typeWriter->_textTyper->IsTyping(); }
    std::string ShownLine() const { return Popup->_typeWriter->_textTyper->_textComp->text(); }
    bool Shown(const Engine::Ref<Engine::GameObject>& go) const { return go->activeSelf(); }
    bool Played(const std::string& sound) const {
        return std::find(Sfx->Played.begin(), Sfx->Played.end(), sound) != Sfx->Played.end();
    }
    // Presses the single answer button, which serves all three answers; the final pair has its own
    // group and is not reached from here.
    void Answer() { Popup->Submit(Popup->_buttonSingleGroup.get()); }

public:
    // Public, like the helpers, because the applause test reaches it through a WaitForUpdatesTest
    // reference, and C++ does not let a derived test class use protected members that way. It is
    // null when the popup did not open, and is set to null again once the popup is destroyed.
    WaitForUpdatesPopup* Popup = nullptr;
    std::vector<std::string> Links;
};

// Stops at each point where the talk waits, compares everything on screen with one row of the
// table, and then answers to move on.
TEST_F(WaitForUpdatesTest, TheTalkRunsLineByLineWithItsAnswersAndExpressions) {
    ASSERT_NE(Popup, nullptr);
    struct Said {
        const char* Speech;
        const char* Answer;  // null: the last line
        bool Tear, Blush;
    };
    const Said lines[] = {
        {"Wow, you've solved every puzzle we have!", "Really?", false, false},
        {"Really! The cats are busy drawing new ones right now.", "What should I do meanwhile?", true, false},
        {"Visit the cats, rearrange their rooms, or replay a favourite.", "Sounds lovely.", false, true},
        {"We'll ring the bell when new puzzles arrive!", nullptr, false, false},
    };
    // Counts along with the popup: 1, 2 and 3 while the answers wait. The last line has no answer
    // to wait for, so its end is recognised by Step() reaching 5.
    int step = 1;
    for (const Said& l : lines) {
        SCOPED_TRACE(l.Speech);
        if (l.Answer) {
            ASSERT_TRUE(RunUntil([&] { return Popup->IsAnswerPending(); }));
            EXPECT_EQ(Popup->Step(), step);
            EXPECT_TRUE(Shown(Popup->_buttonSingleGroup));
            EXPECT_EQ(Popup->_buttonSingleText->text(), l.Answer);
        } else {
            ASSERT_TRUE(RunUntil([&] { return Popup->Step() == 5; }));
            EXPECT_FALSE(Shown(Popup->_buttonSingleGroup));
        }
        EXPECT_EQ(ShownLine(), l.Speech);
        EXPECT_TRUE(Shown(Popup->_speechBubble));
        EXPECT_EQ(Shown(Popup->_tear), l.Tear);
        EXPECT_EQ(Shown(Popup->_blush), l.Blush);
        // The two groups exclude each other: while a single answer waits the pair is hidden, and
        // after the last line it is the other way round.
        EXPECT_EQ(Shown(Popup->_buttonDoubleGroup), !l.Answer) << "the final pair after the last line";
        if (!l.Answer) break;
        // A tap on the bubble while the answer waits changes nothing.
        Popup->Submit(Popup->_continueButton.get());
        // A few frames give a wrongly accepted tap time to move the talk on before the checks.
        Frame(5);
        EXPECT_TRUE(Popup->IsAnswerPending());
        EXPECT_EQ(Popup->Step(), step);
        Answer();
        // One frame is enough for the answer to take the button and the bubble away; the next line
        // comes later and is awaited at the top of the loop.
        Frame();
        EXPECT_FALSE(Popup->IsAnswerPending());
        EXPECT_FALSE(Shown(Popup->_buttonSingleGroup));
        EXPECT_FALSE(Shown(Popup->_speechBubble)) << "the bubble goes with the answer";
        ++step;
    }
    // The final pair, after the short touch block.
    EXPECT_EQ(Popup->Step(), 5);
    ASSERT_TRUE(RunUntil([&] { return Shown(Popup->_buttonDoubleGroup); }, 5));
    EXPECT_TRUE(Shown(Popup->_touchBlock));
    // Half a second, longer than the 0.4 s for which touches are blocked.
    Frame(30);
    EXPECT_FALSE(Shown(Popup->_touchBlock));
    Popup->HandleOnClickSubscribe();
    ASSERT_EQ(Links.size(), 1u);
    // A search limited to position 0 is a test for the beginning of the string; the rest of the
    // address is left open.
    EXPECT_EQ(Links[0].rfind("https://", 0), 0u);
}

TEST_F(WaitForUpdatesTest, ATapOnTheBubbleShowsATypingLineWholeAndTouchesWaitAfterEachAnswerButton) {
    ASSERT_NE(Popup, nullptr);
    EXPECT_FALSE(Shown(Popup->_speechBubble)) << "hidden until the first line";
    // Waits for the typing itself, since a tap before it starts would have no line to complete.
    ASSERT_TRUE(RunUntil([&] { return Typing(); }));
    // The first line is far longer than ten glyphs, so this shows that the tap below lands in the
    // middle of it.
    EXPECT_LT(Popup->_typeWriter->_textTyper->VisibleGlyphCount(), 10);
    Popup->Submit(Popup->_continueButton.get());
    Frame();
    EXPECT_FALSE(Typing());
    // Auto-finished: the answer follows at once, with touches blocked for 0.4 s.
    ASSERT_TRUE(RunUntil([&] { return Popup->IsAnswerPending(); }, 3));
    EXPECT_EQ(ShownLine(), "Wow, you've solved every puzzle we have!");
    EXPECT_TRUE(Shown(Popup->_touchBlock));
    Frame(18);  // 0.3 s
    EXPECT_TRUE(Shown(Popup->_touchBlock));
    // Together with the 18 frames before, this makes 27 frames or 0.45 s, just over the block's
    // 0.4 s.
    Frame(9);  // past 0.4 s
    EXPECT_FALSE(Shown(Popup->_touchBlock));
}

// The applause belongs to the popup's going and not to the end of the talk, so it is checked from
// three different moments.
TEST_F(WaitForUpdatesTest, ThePopupGoesWithApplauseAtAnyPoint) {
    struct Case {
        const char* What;
        std::function<void(WaitForUpdatesTest&)> Before;
    };
    const Case cases[] = {
        {"at once", [](WaitForUpdatesTest&) {}},
        {"while a line types", [](WaitForUpdatesTest& t) { t.RunUntil([&] { return t.Typing(); }); }},
        {"while an answer waits", [](WaitForUpdatesTest& t) { t.RunUntil([&] { return t.Popup->IsAnswerPending(); }); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        // The first case uses the popup from SetUp; the later ones find Popup null after the
        // previous round and open a new one.
        if (!Popup) {
            auto task = System->PopupOpener->OpenAsync(GameFeature::WaitForUpdates::WaitForUpdatesTemplates::Address);
            Frame(2);
            Engine::GameObject* go = Stack().FindOpenedByName(GameFeature::WaitForUpdates::WaitForUpdatesTemplates::Address);
            Popup = go ? go->GetComponent<WaitForUpdatesPopup>() : nullptr;
        }
        ASSERT_NE(Popup, nullptr);
        c.Before(*this);
        // Forgets the earlier sounds, so that the applause found below comes from this closing and
        // not from the case before.
        Sfx->Played.clear();
        Engine::Destroy(Popup->gameObject());
        // The object is going, so the pointer is dropped at once; this is also what makes the next
        // round open a new popup.
        Popup = nullptr;
        Frame(30);
        EXPECT_TRUE(Played("Sfx_Applause"));
    }
}

TEST_F(WaitForUpdatesTest, ThePopupAsDrawn) {
    auto renderer = Engine::Renderer::CreateOffscreen(1080, 1920);
    ASSERT_TRUE(renderer);
    Engine::RenderPipeline::SetPreRender(&Engine::Canvas::UpdateAllRootLayouts);
    ASSERT_NE(Popup, nullptr);
    ASSERT_TRUE(RunUntil([&] { return Popup->IsAnswerPending(); }));
    // Moves the talk on by one answer before the picture is taken. No pixels are compared; the
    // test asks only that the talk gets this far and the file can be written.
    Answer();
    ASSERT_TRUE(RunUntil([&] { return Popup->IsAnswerPending(); }));
    Engine::RenderPipeline::RenderFrame(*renderer);
    ASSERT_TRUE(renderer->ReadPixels()->SavePng((std::filesystem::path(ZEL_BINARY_DIR) / "screenshot_wait_for_updates.png").string()));
}

}  // namespace
