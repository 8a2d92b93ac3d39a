// The golden table of analytics events: for each flow, the exact events it writes to
// the JSON-lines file, names and parameters in order, truth values as 1 or 0.
#include <gtest/gtest.h>

#include <functional>

#include "Ads/AdEventLogger.h"
#include "Core/Chrono.h"
#include "Core/StandardTime.h"
#include "GameModels/CatRepo.h"
#include "GameModels/PencilState.h"
#include "GameModels/UserData.h"
#include "GameModels/Wallet.h"
#include "GameServicesScene/EventLoggers.h"
#include "PlatformFixture.h"
#include "engine/Platform/AnalyticsServices.h"
#include "engine/Scene/GameObject.h"

using namespace GameServicesScene;
using nlohmann::json;

namespace PlatformTest {
namespace {

// Drives the loggers directly against one known player record, so that each expected number can be
// traced to the values set in SetUp.
class GoldenAnalyticsTest : public PlatformFixture {
protected:
    // Creates the analytics instance itself instead of running the whole start-up, so the events
    // file holds no id records. Gold 120 and pencil state 5 come back as G and P in the expected
    // events; changing them here means changing the table.
    void SetUp() override {
        PlatformFixture::SetUp();
        Engine::AnalyticsServices::Analytics()->CreateDefaultInstance();
        User = GameModels::UserData::CreateNewbie(Core::StandardTime(100u));
        User->Wallet->SetGold(GameBase::Gold(120));
        *User->PencilState = GameModels::PencilState(5, Core::StandardTime(100u));
    }
    std::shared_ptr<GameModels::UserData> User;
};

// Builds the record as it is expected in the file. Without parameters it still has an empty params
// object, so an event that left the field out or wrote null would not match.
json E(const char* name, json params = json::object()) { return json{{"event", name}, {"params", std::move(params)}}; }

// Compares parsed JSON, where the order of keys does not count; the order of events and the exact
// set of parameters do. The order of parameters is left to the test below.
TEST_F(GoldenAnalyticsTest, EachFlowWritesExactlyItsEvents) {
    // The new player's single cat is what CC 1 and the album's CatCount 1 rest on, so the test
    // stops here if that changes.
    ASSERT_EQ(User->CatRepo->Count(), 1);
    // The record's summary: G 120, P 5, CC 1, N2_NL 1, N2_HL 1, MC 0, GPT 0.
    struct Flow {
        const char* Name;
        std::function<void()> Run;
        std::vector<json> Expected;
    };
    const json summary = json::parse(R"({"G":120,"P":5,"CC":1,"N2_NL":1,"N2_HL":1,"MC":0,"GPT":0})");
    // A copy, because the background event expects the summary without the extra field.
    json foreground = summary;
    foreground["IsAppLaunchedFromNotification"] = 1;
    // Building the table logs nothing; each lambda runs later, in the loop. The values are what a
    // logger should make of its arguments: a load time of 1.25 seconds is expected as 1250
    // milliseconds, and a record that has not been saved has a ComeBackInterval of 0.
    const std::vector<Flow> flows = {
        {"app foreground", [&] { AppEventLogger(*User).LogApplicationForeground(true); },
         {E("App_ApplicationForeground", foreground)}},
        {"app background", [&] { AppEventLogger(*User).LogApplicationBackground(); }, {E("App_ApplicationBackground", summary)}},
        {"tower loaded",
         [&] { TitleSceneEventLogger().LogLoadEnded(1.25, *User, Localization::GameLanguage::English, false, true); },
         {E("TowerScene_LoadEnded", json::parse(R"({"ComeBackInterval":0,"LoadTimeMilliSec":1250.0,"CC":1,"N2_NL":1,
             "N2_HL":1,"MC":0,"G":120,"P":5,"SL":"English","GL":"English","IsCloudSaveEnabled":0,
             "IsAppLaunchedFromNotification":1})"))}},
        {"not enough pencil",
         [&] {
             // The argument of each call ends up as the last field: true as AdsLoading 1, false as
             // ActionTaken 0. The other fields come from the player record.
             NotEnoughPencilEventLogger logger(User);
             logger.LogPopupOpen(true);
             logger.LogPopupClosed(false);
         },
         {E("NotEnoughPencil_PopupOpen", json::parse(R"({"GPT":0,"G":120,"N2_NL":1,"N2_HL":1,"MC":0,"AdsLoading":1})")),
          E("NotEnoughPencil_PopupClosed", json::parse(R"({"GPT":0,"G":120,"N2_NL":1,"N2_HL":1,"MC":0,"ActionTaken":0})"))}},
        {"pencil store",
         [&] {
             // Only the opening is given the player, so only that event carries record values.
             PencilStoreEventLogger::LogPopupOpen(*User);
             PencilStoreEventLogger::LogClickPlayDailyAd();
             PencilStoreEventLogger::LogPlayDailyAdResult(true);
             PencilStoreEventLogger::LogPopupClose();
         },
         {E("PencilStore_PopupOpen", json::parse(R"({"GPT":0,"G":120,"P":5,"MC":0})")), E("PencilStore_ClickPlayDailyAd"),
          E("PencilStore_PlayDailyAdResult", {{"Success", 1}}), E("PencilStore_PopupClose")}},
        {"settings",
         [&] {
             SettingsEventLogger logger(User);
             logger.LogPopupOpen();
             logger.LogGPGSConnectFinished(false);
             // The order is system language, new language, old language. German, French and
             // English differ so that a swapped pair would show up.
             logger.LogLanguageChanged(Engine::SystemLanguage::German, Localization::GameLanguage::French,
                                       Localization::GameLanguage::English);
             logger.LogCommunityVisitClicked(true);
         },
         {E("Settings_PopupOpen", json::parse(R"({"GPT":0,"N2_NL":1,"N2_HL":1})")),
          E("Settings_GPGSConnectFinished", json::parse(R"({"Success":0,"GPT":0,"G":120,"P":5,"N2_NL":1,"N2_HL":1,"MC":0})")),
          E("Settings_LanguageChanged",
            json::parse(R"({"GPT":0,"SL":"German","NewLanguage":"French","OldLanguage":"English"})")),
          E("Settings_CommunityVisitClicked", json::parse(R"({"MC":0,"RewardClaimed":1})"))}},
        {"story",
         [&] {
             ScenarioEventLogger logger(User);
             logger.LogScenarioStart("Intro");
             // The play time is handed in by the caller and written as a whole number of seconds,
             // so no clock is involved.
             logger.LogScenarioEnd("Intro", Core::Second(42));
         },
         {E("Scenario_Start", json::parse(R"({"ScenarioName":"Intro","GPT":0,"N2_NL":1,"N2_HL":1})")),
          E("Scenario_End", json::parse(R"({"ScenarioName":"Intro","ScenarioPlayTime":42})"))}},
        {"level menu",
         [] {
             NonogramMenuEventLogger::LogPopupOpen();
             // Toggles are logged with their new state as ToggleOn, while opening and leaving the
             // menu have no parameters.
             NonogramMenuEventLogger::LogToggleCrossKey(true);
             NonogramMenuEventLogger::LogToggleBgm(false);
             NonogramMenuEventLogger::LogClickExit();
         },
         {E("NonogramMenu_PopupOpen"), E("NonogramMenu_ToggleCrossKey", {{"ToggleOn", 1}}),
          E("NonogramMenu_ToggleBgm", {{"ToggleOn", 0}}), E("NonogramMenu_ClickExit")}},
        {"tips", [] { NonogramTipsEventLogger::LogPageChanged(2, 1); },
         {E("NonogramTips_PageChanged", {{"NewPageIndex", 2}, {"OldPageIndex", 1}})}},
        {"new cat",
         [] {
             NewCatEventLogger::LogPopupOpen(GameBase::CatType(3));
             NewCatEventLogger::LogPurchaseAttempted(false);
         },
         {E("NewCat_PopupOpen", {{"CT", 3}}), E("NewCat_PurchaseAttempted", {{"Purchasable", 0}})}},
        {"interior shop",
         [] {
             // Without a value the event has no parameters at all, rather than a null one.
             InteriorShopEventLogger::LogEntered(std::nullopt);
             // The purchase event splits the key: 203 gives CT 2 and II 3. The popup event below
             // writes the same key whole, as IK 203.
             InteriorShopEventLogger::LogInteriorPurchased(GameBase::InteriorKey(203));
             InteriorPurchasePopupEventLogger::LogPurchaseAttempted(GameBase::InteriorKey(203), true);
         },
         {E("InteriorShop_Entered"), E("InteriorShop_InteriorPurchased", {{"CT", 2}, {"II", 3}}),
          E("InteriorPurchase_PurchaseAttempted", {{"IK", 203}, {"CanPurchase", 1}})}},
        {"advert source",
         [] {
             // The advert type becomes part of the event name, here the V in Ad_V_LoadBegan, and
             // the second argument is written as M with every event of this logger.
             Ads::AdEventLogger logger(Ads::AdType::RewardedVideo, 1);
             logger.LogLoadBegan();
             logger.LogLoadEnded(false);
             // R does not mean the same in each event: for a load it is a truth value, so false is
             // 0, while for a play it is the number of the result, and Cancelled is 2.
             logger.LogPlayEnded(Ads::PlayAdResult::Cancelled);
         },
         {E("Ad_V_LoadBegan", {{"M", 1}}), E("Ad_V_LoadEnded", {{"M", 1}, {"R", 0}}),
          E("Ad_V_PlayEnded", {{"M", 1}, {"R", 2}})}},
        {"album",
         [&] {
             AlbumEventLogger logger(*User->CatRepo);
             logger.LogPopupOpen();
             // Opens one page for the cat the player has and one for type 5, which he does not
             // have. The second expects IsUnlocked 0, and also HasUndiscoveredThing 0, so a locked
             // cat is not reported as having something left to find.
             logger.LogOpenCatPage(GameBase::CatType::Normal);
             logger.LogOpenCatPage(GameBase::CatType(5));
             logger.LogTapCatCell(GameBase::CatType(5));
         },
         {E("Album_PopupOpen", {{"LastCatType", 0}, {"CatCount", 1}}),
          E("Album_OpenCatPage", {{"CT", 0}, {"IsUnlocked", 1}, {"Relationship", 0}, {"HasUndiscoveredThing", 1}}),
          E("Album_OpenCatPage", {{"CT", 5}, {"IsUnlocked", 0}, {"Relationship", 0}, {"HasUndiscoveredThing", 0}}),
          E("Album_TapCatCell", {{"CT", 5}, {"IsUnlocked", 0}})}},
        {"mission popups",
         [&] {
             MissionEventLogger logger(User);
             // Sub-indexes count from zero, so Second is written as MKS 1.
             const GameBase::MissionKey key(GameBase::CatType(2), GameBase::MissionSubIndex::Second);
             // The two flags are accepted and fulfilled, and together they choose the event name:
             // false and true give ForAccept, true and true give ForComplete, true and false give
             // ForInfo. Both flags are written as parameters too.
             logger.LogInfoPopupOpen(key, false, true);
             logger.LogInfoPopupOpen(key, true, true);
             logger.LogInfoPopupOpen(key, true, false);
             logger.LogInfoPopupClosed(key);
             logger.LogLevelUp(4);
         },
         {E("Mission_InfoPopupOpenForAccept",
            json::parse(R"({"MKR":2,"MKS":1,"IsAccepted":0,"IsFulfilled":1,"G":120,"P":5,"N2_NL":1,"N2_HL":1})")),
          E("Mission_InfoPopupOpenForComplete",
            json::parse(R"({"MKR":2,"MKS":1,"IsAccepted":1,"IsFulfilled":1,"G":120,"P":5,"N2_NL":1,"N2_HL":1})")),
          E("Mission_InfoPopupOpenForInfo",
            json::parse(R"({"MKR":2,"MKS":1,"IsAccepted":1,"IsFulfilled":0,"G":120,"P":5,"N2_NL":1,"N2_HL":1})")),
          E("Mission_InfoPopupClosed", {{"MKR", 2}, {"MKS", 1}}),
          E("Mission_LevelUp", json::parse(R"({"L":4,"GPT":0,"G":120,"P":5,"N2_NL":1,"N2_HL":1})"))}},
        {"gallery",
         [&] {
             NonogramGalleryEventLogger logger(*User);
             const auto theme = static_cast<GameBase::Nonogram::NonogramThemeKey>(1);
             logger.LogPopupOpen();
             logger.LogEnterInner(theme, GameBase::Nonogram::NonogramThemeIndex::First);
             // This event carries LD and LI but no TK, unlike the one for entering the theme.
             logger.LogPlayLevelTried({theme, GameBase::Nonogram::NonogramThemeLevel::First});
         },
         {E("NonogramGallery_PopupOpen", {{"N2_NL", 1}, {"N2_HL", 1}, {"TC", 0}, {"ClaimableThemeCount", 0}}),
          E("NonogramGallery_EnterInner", {{"TK", 1}, {"IsUnlocked", 0}, {"IsPerfect", 0}, {"StarCount", 0}}),
          E("NonogramGallery_PlayLevelTried", {{"LD", 0}, {"LI", 0}})}},
        {"popup behaviour",
         [] {
             auto* go = Engine::GameObject::Create("Popup");
             // The object is inactive while the component is added and named, so that the first
             // enabling already has the name. On an active object the component could be enabled
             // before _name is set, and the flow expects exactly one PopupEnabled.
             go->SetActive(false);
             go->AddComponent<PopupEnableDisableEventLogBehaviour>()->_name = "Album";
             go->SetActive(true);
             go->SetActive(false);
         },
         {E("PopupEnabled", {{"Name", "Album"}}), E("PopupDisabled", {{"Name", "Album"}})}},
    };
    for (const auto& flow : flows) {
        SCOPED_TRACE(flow.Name);
        // Starts each flow with no earlier events, so the count below belongs to it alone.
        // Removing a missing file is not an error, which covers the first round. The service has
        // to create the file again on its next write.
        fs::remove(AnalyticsFolder() / "events.jsonl");
        flow.Run();
        const auto events = Events();
        // Guards the indexing below. A wrong count ends the whole test, so later flows are not
        // run, while a wrong event is reported and the loop goes on.
        ASSERT_EQ(events.size(), flow.Expected.size());
        for (std::size_t i = 0; i < events.size(); ++i) {
            EXPECT_EQ(events[i], flow.Expected[i]) << events[i].dump();
        }
    }
}

TEST_F(GoldenAnalyticsTest, ParametersAreWrittenInTheOrderTheyWereAppended) {
    TitleSceneEventLogger().LogLoadEnded(0.5, *User, Localization::GameLanguage::English, true, false);
    // Takes the raw line because plain nlohmann::json sorts its keys; only ordered_json keeps them
    // as they stand in the file.
    const auto lines = Engine::JsonLinesFile::ReadLines(AnalyticsFolder() / "events.jsonl");
    ASSERT_EQ(lines.size(), 1u);
    const auto o = nlohmann::ordered_json::parse(lines[0]);
    std::vector<std::string> keys;
    for (auto it = o["params"].begin(); it != o["params"].end(); ++it) keys.push_back(it.key());
    EXPECT_EQ(keys, (std::vector<std::string>{"ComeBackInterval", "LoadTimeMilliSec", "CC", "N2_NL", "N2_HL", "MC", "G", "P",
                                              "SL", "GL", "IsCloudSaveEnabled", "IsAppLaunchedFromNotification"}));
    // A record saved before logs the time since its save.
    User->SaveTimestamp = Core::StandardTime(Core::Chrono::Now().Value() - 3600);
    TitleSceneEventLogger().LogLoadEnded(0.5, *User, Localization::GameLanguage::English, true, false);
    // The event from the first call is still in the file, so the last one is read. The comparison
    // is exact: the clock must not move on to another second between setting the timestamp and
    // logging.
    EXPECT_EQ(Events().back()["params"]["ComeBackInterval"], 3600);
}

}  // namespace
}  // namespace PlatformTest
