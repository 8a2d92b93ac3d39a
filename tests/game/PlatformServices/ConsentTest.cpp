// The terms-of-service consent through the in-game alert modal: never on the first
// play, once on a later launch, stored only when accepted, never for exempt languages,
// and the terms button opens the page and shows the alert again.
#include <gtest/gtest.h>

#include "GameServices/TOSFlow.h"
#include "GameData/Texts.h"
#include "GameServicesScene/PlatformViews.h"
#include "PlatformFixture.h"
#include "engine/Core/PlayerPrefs.h"
#include "engine/Platform/LinkOpener.h"
#include "engine/Platform/NativeAlert.h"
#include "engine/UI/Text.h"

using GameServices::TOSFlow;
using GameServicesScene::NativeAlertModal;

namespace PlatformTest {
namespace {

// Holds the two ends of the consent flow that a test can observe: the modal that shows the alert,
// and the list of links that would have been opened.
class ConsentTest : public PlatformFixture {
protected:
    void SetUp() override {
        PlatformFixture::SetUp();
        Install();
    }
    // Registers a fresh modal and a recording opener, and is needed again after each relaunch. The
    // opener returns true to report a successful opening, and it holds this, so it is usable only
    // while the fixture lives.
    void Install() {
        Modal = std::make_shared<NativeAlertModal>();
        Engine::NativeAlert::SetPresenter(Modal);
        Engine::LinkOpener::SetOpener([this](const std::string& url) {
            Opened.push_back(url);
            return true;
        });
    }
    // Gives up the fixture's reference to the old modal before relaunching, then registers a new
    // one. Opened is not cleared, so links add up across launches.
    void NextLaunch() {
        Modal.reset();
        Relaunch();
        Install();
    }
    std::shared_ptr<NativeAlertModal> Modal;
    std::vector<std::string> Opened;
};

TEST_F(ConsentTest, NotOnTheFirstPlayThenOnceAndStoredOnlyWhenAccepted) {
    // True means this is the very first play.
    TOSFlow::Run(true);
    Frame();
    EXPECT_FALSE(Modal->IsOpen()) << "never on the very first play";
    EXPECT_FALSE(TOSFlow::IsAccepted());

    NextLaunch();
    TOSFlow::Run(false);
    Frame();
    // An ASSERT, since the texts are read from the open modal.
    ASSERT_TRUE(Modal->IsOpen());
    EXPECT_FALSE(TOSFlow::IsAccepted()) << "nothing is stored before the player accepts";
    std::vector<std::string> texts;
    for (auto* t : Modal->Root()->GetComponentsInChildren<Engine::Text>()) texts.push_back(t->text());
    // Looks the texts up by key, so the check does not depend on the wording or on the order in
    // the modal.
    for (auto key : {Localization::TOS::Title, Localization::TOS::Message, Localization::TOS::Button_TermsOfUse,
                     Localization::TOS::Button_Accept}) {
        EXPECT_NE(std::find(texts.begin(), texts.end(), GameData::Texts::Get(key)), texts.end());
    }

    // Closed with the alert open: not accepted, so the next launch asks again.
    NextLaunch();
    EXPECT_FALSE(TOSFlow::IsAccepted());
    TOSFlow::Run(false);
    Frame();
    ASSERT_TRUE(Modal->IsOpen());
    ASSERT_TRUE(Modal->Press(2));  // Accept
    EXPECT_FALSE(Modal->IsOpen());
    EXPECT_TRUE(TOSFlow::IsAccepted());

    NextLaunch();
    EXPECT_TRUE(TOSFlow::IsAccepted()) << "kept across launches";
    TOSFlow::Run(false);
    Frame();
    EXPECT_FALSE(Modal->IsOpen());
}

// The language is switched without a relaunch, so IsAccepted has to look at the current language
// on each call.
TEST_F(ConsentTest, ExemptLanguagesAreNeverAskedAndCountAsAccepted) {
    for (auto language : {Engine::SystemLanguage::Japanese, Engine::SystemLanguage::Korean,
                          Engine::SystemLanguage::ChineseTraditional, Engine::SystemLanguage::Arabic}) {
        Engine::SystemLocale::SetLanguageOverride(language);
        EXPECT_TRUE(TOSFlow::IsAccepted());
        TOSFlow::Run(false);
        Frame();
        EXPECT_FALSE(Modal->IsOpen());
    }
    for (auto language : {Engine::SystemLanguage::Chinese, Engine::SystemLanguage::Unknown, Engine::SystemLanguage::German}) {
        Engine::SystemLocale::SetLanguageOverride(language);
        // This also shows that the exempt runs above stored nothing: a stored acceptance would
        // still count here.
        EXPECT_FALSE(TOSFlow::IsAccepted()) << "Chinese without a script and unknown languages are asked";
    }
}

TEST_F(ConsentTest, TheTermsButtonOpensThePageAndTheAlertComesBackATenthOfASecondLater) {
    TOSFlow::SetTermsOfUseUrl("https://zelmora.example/terms");
    TOSFlow::Run(false);
    Frame();
    // Button 0 is the terms button, and pressing it closes the alert without accepting.
    ASSERT_TRUE(Modal->Press(0));
    EXPECT_EQ(Opened, (std::vector<std::string>{"https://zelmora.example/terms"}));
    EXPECT_FALSE(Modal->IsOpen());
    // Three frames must stay short of 0.1 s and the eight in total must pass it, which fits frames
    // of roughly 13 to 33 ms. Changing the frame length or the delay means changing these counts.
    Frame(3);
    EXPECT_FALSE(Modal->IsOpen());
    Frame(5);
    EXPECT_TRUE(Modal->IsOpen()) << "shown again after 0.1 s";
    EXPECT_FALSE(TOSFlow::IsAccepted());
}

TEST(LinkOpener, OpensOnlyWebAndMailLinks) {
    // The last entry shows that the scheme is compared without regard to case.
    for (const char* good : {"https://a.example/terms", "http://a.example", "mailto:help@a.example", "HTTPS://A.EXAMPLE"})
        EXPECT_TRUE(Engine::LinkOpener::IsAllowed(good)) << good;
    // Besides other schemes, this covers a scheme with nothing after it, a space or line break
    // inside the link, text shaped like a command-line option, and the empty string.
    for (const char* bad : {"file:///etc/passwd", "javascript:alert(1)", "https://", "https://a.example/ x",
                            "https://a.example/\n", "--help", "", "market://details?id=x"})
        EXPECT_FALSE(Engine::LinkOpener::IsAllowed(bad)) << bad;
    std::vector<std::string> opened;
    Engine::LinkOpener::SetOpener([&](const std::string& url) {
        opened.push_back(url);
        return true;
    });
    // A refused link returns false and does not reach the opener, which is why the list below
    // holds one entry.
    EXPECT_FALSE(Engine::LinkOpener::Open("file:///etc/passwd"));
    EXPECT_TRUE(Engine::LinkOpener::Open("https://a.example"));
    EXPECT_EQ(opened, (std::vector<std::string>{"https://a.example"}));
}

}  // namespace
}  // namespace PlatformTest
