// The popup flows the features share: the not-enough-gold question (No changes
// nothing, the back key is a No, Yes runs the action and requests the next level), the
// mission information popup (one instance reopened, the quest-checked announcement, the
// mission and its options handed to the popup's contents) and the not-enough-pencil
// popup with its warning haptic.
#include <gtest/gtest.h>

#include <any>
#include <memory>
#include <optional>
#include <vector>

#include "GameBase/IContentsLoader_MissionKey.h"
#include "GameData/Texts.h"
#include "FrameworkScene/Audio/Taptic.h"
#include "FrameworkScene/PopupTweenExit.h"
#include "GameUIBase/UiKit.h"
#include "Localization/TextKeys.h"
#include "GameServices/GameEventBus.h"
#include "GameUtils/MissionInfoPopupOpener.h"
#include "GameUtils/MissionInfoPopupOptions.h"
#include "GameUtils/NotEnoughGoldFlow.h"
#include "GameUtils/PopupOpenerUtils.h"
#include "TowerScene/StandInPopups.h"
#include "game/Framework/FrameworkFixture.h"

namespace {

// The mission popup's contents: what it was loaded with.
class RecordingMissionContents final : public Engine::Component, public GameBase::IContentsLoader_MissionKey {
public:
    // One entry for each LoadContents call, oldest first; the bool is the option's
    // ForceActiveSingleConfirmButton.
    std::vector<std::pair<GameBase::MissionKey, bool>> Loaded;
    void LoadContents(GameBase::MissionKey key, const std::any& argument) override {
        // The cast throws std::bad_any_cast if the opener passes anything but a
        // MissionInfoPopupOptions, so the argument's type is checked too.
        Loaded.emplace_back(key, std::any_cast<GameUtils::MissionInfoPopupOptions>(argument).ForceActiveSingleConfirmButton);
    }
};

// Adds a game event bus to the framework fixture, with counters in place of the real subscribers.
// A test gives this bus to the flow or opener it tries, steps frames so that popups open and
// close, and reads the counters to see what was requested.
class SharedPopupFlowsTest : public FrameworkTest::FrameworkFixture {
protected:
    void SetUp() override {
        FrameworkFixture::SetUp();
        Bus = std::make_shared<GameServices::GameEventBus>();
        // An empty optional tells the raiser that no level task was started; the request is only
        // counted.
        Bus->RequestNonogramAutoPlayLevel = [this]() -> GameServices::GameEventBus::OptionalTask {
            ++AutoPlays;
            return std::nullopt;
        };
        Bus->OnQuestChecked = [this] { ++QuestChecks; };
    }
    // Looks the popup up afresh at each call and gives nullptr when none is open, so tests assert
    // on it before clicking.
    Framework::YesNoPopup* Question() {
        Engine::GameObject* popup = Stack().FindOpenedByName("YesNoPopup");
        return popup ? popup->GetComponentInChildren<Framework::YesNoPopup>() : nullptr;
    }

    std::shared_ptr<GameServices::GameEventBus> Bus;
    int AutoPlays = 0;
    int QuestChecks = 0;
};

TEST_F(SharedPopupFlowsTest, NotEnoughGoldAsksAndOnlyYesGoesToPlay) {
    GameUtils::NotEnoughGoldFlow flow(System->GlobalPopupOpener, Bus);
    // No: nothing starts.
    auto no = flow.RunAsync();
    // RunAsync returns while the question is still pending; two frames later the popup can be
    // found.
    Frame(2);
    ASSERT_NE(Question(), nullptr);
    EXPECT_EQ(Question()->Content(), GameData::Texts::Get(Localization::Common::Ask_NotEnoughGold));
    EXPECT_EQ(Question()->YesText(), GameData::Texts::Get(Localization::Common::Button_Confirm));
    EXPECT_EQ(Question()->NoText(), GameData::Texts::Get(Localization::Common::Button_Cancel));
    Question()->HandleClickNo();
    // Time for the popup to close and the flow to finish, since Result is read only once the task
    // has completed.
    Frame(20);
    ASSERT_TRUE(no.IsCompletedSuccessfully());
    EXPECT_FALSE(no.Result());
    EXPECT_EQ(AutoPlays, 0);
    // The back key answers No.
    auto back = flow.RunAsync();
    Frame(2);
    PressBack();
    Frame(20);
    ASSERT_TRUE(back.IsCompletedSuccessfully());
    EXPECT_FALSE(back.Result());
    EXPECT_EQ(AutoPlays, 0);
    // Yes: the action, then the next level is requested.
    std::vector<std::string> order;
    // Replaces the counting handler from SetUp, so AutoPlays stands still from here on. The lambda
    // refers to the local list and must not be raised after this test.
    Bus->RequestNonogramAutoPlayLevel = [&]() -> GameServices::GameEventBus::OptionalTask {
        order.push_back("auto-play");
        return std::nullopt;
    };
    // The returned task is not kept; the order list shows what the flow did.
    flow.RunAsync([&] { order.push_back("action"); });
    Frame(2);
    ASSERT_NE(Question(), nullptr);
    Question()->HandleClickYes();
    Frame(20);
    // Comparing the whole list checks the order and also that each step ran exactly once.
    EXPECT_EQ(order, (std::vector<std::string>{"action", "auto-play"}));
    ExpectNothingHeld("after the questions");
}

TEST_F(SharedPopupFlowsTest, TheMissionPopupIsOneInstanceFilledWithTheMission) {
    // The opener finds its popup by this address, so the builder is registered before the first
    // OpenAsync.
    Engine::Addressables::RegisterBuilder<Engine::Prefab>(GameUtils::MissionInfoPopupOpener::Address, [] {
        return std::make_shared<Engine::Prefab>(Engine::Prefab::UI("MissionInfoPopup", [](Engine::GameObject& root) {
            GameUIBase::UiKit::Stretch(&root);
            auto* contents = Engine::GameObject::CreateUI("Contents", root.transform());
            contents->AddComponent<RecordingMissionContents>();
            auto* exit = root.AddComponent<Framework::PopupTweenExit>();
            // The exit animation is wired by hand to this small popup, and with a zero duration it
            // adds no tween time of its own.
            exit->_panel = contents->transform();
            exit->_canvasGroup = root.AddComponent<Engine::CanvasGroup>();
            exit->Duration = 0;
            exit->DestroyOnExit = false;  // kept and reopened
        }));
    });
    GameUtils::MissionInfoPopupOpener opener(System->PopupOpener, Bus);
    auto first = opener.OpenAsync(GameBase::MissionKey::First, false);
    // Checked before any frame has run, so the announcement has to be made inside the OpenAsync
    // call itself.
    EXPECT_EQ(QuestChecks, 1) << "announced as the popup opens";
    Frame(3);
    ASSERT_TRUE(first.IsCompletedSuccessfully());
    Engine::GameObject* popup = first.Result();
    ASSERT_NE(popup, nullptr);
    auto* contents = popup->GetComponentInChildren<RecordingMissionContents>(true);
    ASSERT_NE(contents, nullptr);
    ASSERT_EQ(contents->Loaded.size(), 1u);
    EXPECT_EQ(contents->Loaded[0].first, GameBase::MissionKey::First);
    EXPECT_FALSE(contents->Loaded[0].second);
    // Closes the popup, so that the second OpenAsync has to bring it back rather than find it
    // still open.
    PressBack();
    Frame(20);

    auto second = opener.OpenAsync(GameBase::MissionKey::Second, true);
    Frame(3);
    ASSERT_TRUE(second.IsCompletedSuccessfully());
    // The contents pointer from the first opening is used again below, which is valid only because
    // the popup was kept and not destroyed.
    EXPECT_EQ(second.Result(), popup) << "the same instance reopened";
    ASSERT_EQ(contents->Loaded.size(), 2u);
    EXPECT_EQ(contents->Loaded[1].first, GameBase::MissionKey::Second);
    EXPECT_TRUE(contents->Loaded[1].second);
    // One announcement for each opening, also when the instance is reused.
    EXPECT_EQ(QuestChecks, 2);
}

TEST_F(SharedPopupFlowsTest, TheNotEnoughPencilPopupOpensWithAWarningHaptic) {
    TowerScene::StandInPopups::RegisterMissing();
    auto haptics = std::make_shared<Framework::DesktopHapticDevice>();
    // The test keeps its own pointer to the device, so it can read the recorded calls afterwards.
    Framework::Taptic::SetDevice(haptics);
    const std::vector<std::string> warning = {"Notification:1"};
    auto open = GameUtils::PopupOpenerUtils::OpenNotEnoughPencilAsync(*System->PopupOpener);
    // No frame has run yet, so a haptic played on the request instead of on the opening would show
    // up here.
    EXPECT_TRUE(haptics->Calls.empty()) << "only once it has opened";
    Frame(3);
    ASSERT_TRUE(open.IsCompletedSuccessfully());
    EXPECT_NE(Stack().FindOpenedByName(GameUtils::PopupOpenerUtils::NotEnoughPencilPopupAddress), nullptr);
    // The whole list is compared, so a second haptic would fail the test as well.
    EXPECT_EQ(haptics->Calls, warning);
}

}  // namespace
