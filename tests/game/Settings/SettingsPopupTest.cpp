// The settings popup: its switches store the player's choices, the community link
// pays its reward once and never shows a refused payment as paid, the sign-in switch
// follows the games service, and the HUD badge offers the reward by its rule.
#include <algorithm>

#include "FrameworkScene/Audio/AudioMaster.h"
#include "FrameworkScene/Audio/Taptic.h"
#include "FrameworkScene/FA.h"
#include "GameBase/FlagKey.h"
#include "GameFeature.Settings/SettingsPopup.h"
#include "GameFeature.Settings/SettingsWidgetController.h"
#include "SettingsFixture.h"
#include "engine/Core/FrameLoop.h"
#include "engine/Core/PlayerPrefs.h"
#include "engine/UI/Text.h"

using namespace SettingsTest;
using GameFeature::Settings::SettingsPopup;

namespace {

// Records analytics in memory for each test, next to the services of the base fixture, so a test
// can check what was logged as well as what was paid.
class SettingsPopupTest : public SettingsFixture {
protected:
    void SetUp() override {
        SettingsFixture::SetUp();
        Sink = std::make_shared<Framework::InMemoryAnalyticsSink>();
        Framework::FA::SetSink(Sink);
    }
    void TearDown() override {
        // Cleared because the sink is installed statically and would otherwise stay for the next
        // test.
        Framework::FA::SetSink(nullptr);
        SettingsFixture::TearDown();
    }
    // The values of the named event's parameter, one per event logged.
    std::vector<std::int64_t> Logged(const std::string& event, const std::string& parameter) const {
        // Values keep the order in which the events were logged, and an event without the
        // parameter adds nothing, so the result can be compared with a whole expected list.
        std::vector<std::int64_t> values;
        for (const auto& e : Sink->Events) {
            if (e.Name != event) continue;
            for (const auto& p : e.Parameters) {
                // std::get throws if the value is of another type, so a parameter logged as text
                // or as a floating-point number fails the test.
                if (p.Name == parameter) values.push_back(std::get<std::int64_t>(p.Value));
            }
        }
        return values;
    }
    bool BubbleShown(SettingsPopup& p) const { return p._visitCommunityRewardBubble->activeSelf(); }

    std::shared_ptr<Framework::InMemoryAnalyticsSink> Sink;
};

TEST_F(SettingsPopupTest, EachSwitchStoresThePlayersChoiceAndShowsIt) {
    // A pointer to member names the switch, so one loop can drive all three on the same popup.
    struct Case {
        const char* What;
        Engine::Ref<GameFeature::Settings::ToggleButton> SettingsPopup::*Toggle;
        // Audio is stored as muted and haptics as enabled; the functions turn both into "on", so
        // the loop needs no special case.
        std::function<bool()> StoredOn;
        const char* PrefKey;
    };
    const Case cases[] = {
        {"music", &SettingsPopup::_bgmButton, [] { return !Framework::AudioMaster::BgmMuted(); }, "Sound_Bgm_Mute"},
        {"sound effects", &SettingsPopup::_sfxButton, [] { return !Framework::AudioMaster::SfxMuted(); }, "Sound_Sfx_Mute"},
        {"haptics", &SettingsPopup::_hapticButton, [] { return Framework::Taptic::Enabled(); }, "Taptic_Enabled"},
    };
    SettingsPopup* popup = Open<SettingsPopup>("SettingsPopup");
    ASSERT_NE(popup, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        auto& toggle = *(popup->*c.Toggle);
        EXPECT_TRUE(toggle.IsOn()) << "everything is on for a new player";
        EXPECT_EQ(toggle._stateText->text(), "On");
        // The first click turns the switch off and the second turns it on again, so each row
        // leaves its setting as it found it.
        toggle.Click();
        EXPECT_FALSE(toggle.IsOn());
        EXPECT_FALSE(c.StoredOn());
        // Only the presence of the key is checked; the value is checked through StoredOn.
        EXPECT_TRUE(Engine::PlayerPrefs::HasKey(c.PrefKey)) << "kept for the next run";
        EXPECT_EQ(toggle._stateText->text(), "Off");
        toggle.Click();
        EXPECT_TRUE(toggle.IsOn());
        EXPECT_TRUE(c.StoredOn());
    }
    // A popup opened later shows the stored choices.
    popup->_sfxButton->Click();
    // The loop left all three on, so only sound effects are off now. The old popup must be gone
    // before the same address is opened, so that the popup found by name is the new one.
    Engine::Destroy(popup->gameObject());
    Frame(2);
    SettingsPopup* again = Open<SettingsPopup>("SettingsPopup");
    ASSERT_NE(again, nullptr);
    // Music still on shows that the switches are stored apart from each other.
    EXPECT_TRUE(again->_bgmButton->IsOn());
    EXPECT_FALSE(again->_sfxButton->IsOn());
}

TEST_F(SettingsPopupTest, TheCommunityRewardIsPaidOnceAndOnlyWhenOffered) {
    // Not offered in this run: the page opens, nothing is paid.
    SettingsPopup* popup = Open<SettingsPopup>("SettingsPopup");
    ASSERT_NE(popup, nullptr);
    EXPECT_FALSE(BubbleShown(*popup)) << "never shown while the offer is not active";
    popup->HandleOnClickVisitCommunity();
    // Long enough for a payment to go through, as the same wait shows further down, so the
    // unchanged 15 means that none was started.
    Frame(30);
    EXPECT_EQ(Links, std::vector<std::string>{popup->_links.CommunityUrl});
    EXPECT_EQ(Pencils(), 15);
    EXPECT_TRUE(Data->FlagList->IsOff(GameBase::FlagKey::VisitCommunityRewardReceived));
    Engine::Destroy(popup->gameObject());
    Frame(2);

    // Offered: the bubble shows; two quick taps pay three pencils once.
    Session->CommunityVisitRewardActive = true;
    // Cleared so that a dirty flag later on can only come from this payment.
    Flag->IsDirty = false;
    popup = Open<SettingsPopup>("SettingsPopup");
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(BubbleShown(*popup));
    popup->HandleOnClickVisitCommunity();
    // No frame runs between the two taps, so the second arrives before the first payment has had a
    // frame to finish. Taking the offer at the first tap is what keeps it from paying again.
    popup->HandleOnClickVisitCommunity();
    // These checks come before any frame: the bubble, the offer and the pause must have changed
    // within the tap itself.
    EXPECT_FALSE(BubbleShown(*popup));
    EXPECT_FALSE(Session->CommunityVisitRewardActive) << "the offer is taken";
    EXPECT_TRUE(PencilFlag->IsPaused()) << "the display waits for the effect";
    Frame(30);
    // 15 + 3 = 18; a second payment would give 21.
    EXPECT_EQ(Pencils(), 18);
    EXPECT_TRUE(Data->FlagList->IsOn(GameBase::FlagKey::VisitCommunityRewardReceived));
    EXPECT_TRUE(Flag->IsDirty);
    // A single entry also shows that the effect played once.
    EXPECT_EQ(Effect->Amounts, std::vector<int>{3});
    EXPECT_EQ(std::count(Sfx->Played.begin(), Sfx->Played.end(), "Sfx_PurchaseSuccess"), 1);
    // The pause must end with the effect, or the displayed number of pencils would stay behind.
    EXPECT_FALSE(PencilFlag->IsPaused());
    // The first 0 is the visit without an offer, the 1 is the first quick tap, and the last 0 is
    // the second, which found the offer taken.
    EXPECT_EQ(Logged("Settings_CommunityVisitClicked", "RewardClaimed"), (std::vector<std::int64_t>{0, 1, 0}));
    EXPECT_EQ(Links.size(), 3u) << "every tap opens the page";

    // Offered again in a later run after it was received: still nothing more.
    Session->CommunityVisitRewardActive = true;
    // The session offers the reward again, but Data still has the received flag, so that flag
    // alone has to hold back the bubble and the payment.
    Engine::Destroy(popup->gameObject());
    Frame(2);
    popup = Open<SettingsPopup>("SettingsPopup");
    EXPECT_FALSE(BubbleShown(*popup));
    popup->HandleOnClickVisitCommunity();
    Frame(30);
    EXPECT_EQ(Pencils(), 18);
}

TEST_F(SettingsPopupTest, ARefusedRewardTransactionPaysNothingAndShowsNothing) {
    Session->CommunityVisitRewardActive = true;
    SettingsPopup* popup = Open<SettingsPopup>("SettingsPopup");
    ASSERT_NE(popup, nullptr);
    // The test opens a transaction itself, so the one the popup tries to begin is refused. An
    // assertion, because without it the reward would simply be paid.
    ASSERT_TRUE(Tx->Begin(Framework::TransactionType::VisitCommunityReward)) << "another transaction is open";
    Engine::LogCapture quiet;
    popup->HandleOnClickVisitCommunity();
    Frame(30);
    // Closed only after the frames have run, so the refusal holds for the whole attempt.
    Tx->End();
    // Pencils, received flag, effect and sound are each checked, since a reward shown but not paid
    // would mislead the player.
    EXPECT_EQ(Pencils(), 15);
    EXPECT_TRUE(Data->FlagList->IsOff(GameBase::FlagKey::VisitCommunityRewardReceived));
    EXPECT_TRUE(Effect->Amounts.empty()) << "no effect for a reward not paid";
    EXPECT_EQ(std::count(Sfx->Played.begin(), Sfx->Played.end(), "Sfx_PurchaseSuccess"), 0);
    EXPECT_FALSE(PencilFlag->IsPaused()) << "the pause is given back";
}

TEST_F(SettingsPopupTest, TheSignInSwitchFollowsTheGamesService) {
    SettingsPopup* popup = Open<SettingsPopup>("SettingsPopup");
    ASSERT_NE(popup, nullptr);
    auto& toggle = *popup->_connectToGPGS;
    EXPECT_TRUE(toggle.IsOn()) << "the local stand-in starts signed in";
    // Signing out takes effect in the service at once, while this popup's switch goes on showing
    // its old state.
    toggle.Click();
    EXPECT_FALSE(SignIn->IsSignedIn());
    EXPECT_TRUE(toggle.IsOn()) << "not confirmed: shows on until reopened";
    Engine::Destroy(popup->gameObject());
    Frame(2);
    popup = Open<SettingsPopup>("SettingsPopup");
    // A new reference is needed: the earlier one belongs to the destroyed popup.
    auto& reopened = *popup->_connectToGPGS;
    // A new popup reads the state from the service, so the sign-out now shows.
    EXPECT_FALSE(reopened.IsOn());

    // A refused sign-in leaves it off; an accepted one turns it on.
    SignIn->SetRefuseInteractive(true);
    reopened.Click();
    // The answer comes some frames after the click, for a refusal as for a success.
    Frame(5);
    EXPECT_FALSE(reopened.IsOn());
    SignIn->SetRefuseInteractive(false);
    reopened.Click();
    // Checked before any frame: the click alone must not turn the switch on.
    EXPECT_FALSE(reopened.IsOn()) << "waits for the answer";
    Frame(5);
    EXPECT_TRUE(reopened.IsOn());
    EXPECT_TRUE(SignIn->IsSignedIn());
    // The refused attempt logs 0 and the accepted one 1. Signing out adds no entry.
    EXPECT_EQ(Logged("Settings_GPGSConnectFinished", "Success"), (std::vector<std::int64_t>{0, 1}));
}

TEST_F(SettingsPopupTest, TheVersionAndIdLines) {
    // Above 2147483647, the largest signed 32-bit value. An id passed through such a type would
    // show as -294967296.
    Data->SaveId = 4000000000u;
    SettingsPopup* popup = Open<SettingsPopup>("SettingsPopup");
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->_idText->text(), "ID: 4000000000");
    // rfind with position 0 tests for a prefix, so the version itself may change without touching
    // this test.
    EXPECT_EQ(popup->_versionText->text().rfind("Version: ", 0), 0u);
}

TEST_F(SettingsPopupTest, TheHudBadgeOffersTheRewardByItsRule) {
    // The badge needs an opened store, a reward not yet received and fewer than three pencils. The
    // first two rows sit on either side of that limit.
    struct Case {
        const char* What;
        bool StoreOpened, Received;
        int Pencils;
        bool Badge;
    };
    const Case cases[] = {
        {"store opened, 2 pencils", true, false, 2, true},
        {"store opened, 3 pencils", true, false, 3, false},
        {"store never opened", false, false, 0, false},
        {"reward received", true, true, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        // Session is shared by all rows and the controller writes to it, so the offer of the row
        // before must be cleared.
        Session->CommunityVisitRewardActive = false;
        auto data = GameModels::UserData::CreateNewbie(Core::StandardTime(100u));
        if (c.StoreOpened) data->FlagList->Set(GameBase::FlagKey::PencilStoreOpen);
        if (c.Received) data->FlagList->Set(GameBase::FlagKey::VisitCommunityRewardReceived);
        // A new player has 15 pencils, so a row is reached by spending the difference: 13 for a
        // row of 2, all 15 for a row of 0.
        data->PencilState->ForceSpend(GameBase::Pencil(15 - c.Pencils), Core::StandardTime(100u));
        auto* button = Engine::GameObject::Create("SettingsButton");
        // Kept inactive while it is put together, so the controller has its badge, data and
        // session before it is activated.
        button->SetActive(false);
        auto* badge = Engine::GameObject::Create("Badge", button->transform());
        auto* controller = button->AddComponent<GameFeature::Settings::SettingsWidgetController>();
        controller->_notiBadge = badge;
        controller->_userData = data;
        controller->_sessionStore = Session;
        button->SetActive(true);
        Frame(2);
        EXPECT_EQ(badge->activeSelf(), c.Badge);
        // The badge and the offer go together: this flag, set by the controller, is the one the
        // popup reads to show its bubble.
        EXPECT_EQ(Session->CommunityVisitRewardActive, c.Badge);
        if (c.Badge) {
            Frame(2);
            // The controller has to notice later that the offer is gone, but it must not do so by
            // requesting frame after frame.
            EXPECT_FALSE(Engine::FrameLoop::Main().FrameRequested()) << "a shown badge keeps no frames coming";
            Session->CommunityVisitRewardActive = false;  // the popup took the offer
            Frame(2);
            EXPECT_FALSE(badge->activeSelf());
            // Asked through the button, because the controller pointer is no longer valid once the
            // component has been removed.
            EXPECT_EQ(button->GetComponent<GameFeature::Settings::SettingsWidgetController>(), nullptr) << "removed";
        }
        // The frame after it lets the button go before the next row builds its own.
        Engine::Destroy(button);
        Frame();
    }
}

}  // namespace
