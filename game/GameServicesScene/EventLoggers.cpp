/*
 * Turns moments in the app into analytics events. A method starts an event with FA::Begin, passes
 * it through helpers that add values from the player record or from its arguments, and sends it
 * with Log; an event without parameters goes out in a single FA::Log call. The event is handed
 * from helper to helper, so the order of the calls is the order of the parameters. Values are read
 * at the moment of the call, so a caller that wants a balance from before a change must log before
 * making it.
 */
#include "GameServicesScene/EventLoggers.h"

#include "Core/Chrono.h"
#include "Core/StandardTime.h"
#include "FrameworkScene/FA.h"
#include "GameBase/CatType.h"
#include "GameBase/Nonogram/NonogramLevelConverter.h"
#include "GameModels/CatRepo.h"
#include "GameModels/NonogramResultRepo.h"
#include "GameModels/NotiBadgeRegistry.h"
#include "GameModels/UserData.h"
#include "GameServicesScene/AnalyticsParamFactory.h"

namespace GameServicesScene {

using Framework::FA;
using F = AnalyticsParamFactory;

namespace {
// G, P, CC, N2_NL, N2_HL, MC, GPT: the record's summary of the app events.
FA AppSummary(FA fa, const GameModels::UserData& u) {
    // The list holds pointers to the factory's functions, one for each parameter. Its order must
    // stay in step with the comment above, as both application events share it.
    return F::Add(fa, u, {&F::Gold, &F::Pencil, &F::CatCount, &F::NonogramNormalLevel, &F::NonogramHardLevel,
                          &F::MissionCompleteCount, &F::GamePlayTime});
}
// GPT, G, P, N2_NL, N2_HL, MC.
FA PlaySummary(FA fa, const GameModels::UserData& u) {
    // Unlike AppSummary, this puts the play time first and leaves out the cat count.
    return F::Add(fa, u, {&F::GamePlayTime, &F::Gold, &F::Pencil, &F::NonogramNormalLevel, &F::NonogramHardLevel,
                          &F::MissionCompleteCount});
}
// GPT, G, N2_NL, N2_HL, MC.
FA PencilPopupSummary(FA fa, const GameModels::UserData& u) {
    // This is PlaySummary's list without the pencils.
    return F::Add(fa, u, {&F::GamePlayTime, &F::Gold, &F::NonogramNormalLevel, &F::NonogramHardLevel, &F::MissionCompleteCount});
}
}  // namespace

void AppEventLogger::LogApplicationForeground(bool isAppLaunchedFromNotification) const {
    // The launch flag is added after the summary, so the first seven parameters match those of the
    // background event.
    AppSummary(FA::Begin("App_ApplicationForeground"), *_userData)
        .Add("IsAppLaunchedFromNotification", isAppLaunchedFromNotification)
        .Log();
}

void AppEventLogger::LogApplicationBackground() const { AppSummary(FA::Begin("App_ApplicationBackground"), *_userData).Log(); }

void TitleSceneEventLogger::LogLoadEnded(double loadTimeSeconds, const GameModels::UserData& u,
                                         Localization::GameLanguage language, bool isCloudSaveEnabled,
                                         bool isAppLaunchedFromNotification) const {
    // The interval stays 0 when there is no earlier save to measure from.
    std::int32_t comeBack = 0;
    // A timestamp of 0 counts as never saved. Without this test the difference would be the whole
    // current time value. With a save at 1000 and the clock at 1600, the interval sent is 600.
    if (u.SaveTimestamp.Value() != 0) comeBack = (Core::Chrono::Now() - u.SaveTimestamp).Value();
    // The load time comes in seconds and goes out in milliseconds, still as a double: 1.25 becomes
    // 1250.0.
    FA fa = FA::Begin("TowerScene_LoadEnded").Add("ComeBackInterval", comeBack).Add("LoadTimeMilliSec", loadTimeSeconds * 1000.0);
    fa = F::Add(fa, u, {&F::CatCount, &F::NonogramNormalLevel, &F::NonogramHardLevel, &F::MissionCompleteCount, &F::Gold, &F::Pencil});
    // The system language is read from the device here, while the game language is the caller's
    // argument, so the event can show where the two differ.
    fa = F::SystemLanguage(fa, Engine::SystemLocale::Language());
    fa = F::GameLanguage(fa, language);
    fa.Add("IsCloudSaveEnabled", isCloudSaveEnabled).Add("IsAppLaunchedFromNotification", isAppLaunchedFromNotification).Log();
}

void NotEnoughPencilEventLogger::LogPopupOpen(bool isAdsLoading) const {
    // The popup's own parameter follows the shared summary. The closing event keeps the same
    // order, which lets the two be compared field by field.
    PencilPopupSummary(FA::Begin("NotEnoughPencil_PopupOpen"), *_userData).Add("AdsLoading", isAdsLoading).Log();
}

void NotEnoughPencilEventLogger::LogPopupClosed(bool actionTaken) const {
    PencilPopupSummary(FA::Begin("NotEnoughPencil_PopupClosed"), *_userData).Add("ActionTaken", actionTaken).Log();
}

void PencilStoreEventLogger::LogPopupOpen(const GameModels::UserData& u) {
    // This logger stores no player record, so the caller passes the one to read. The nonogram
    // levels are not part of this event.
    F::Add(FA::Begin("PencilStore_PopupOpen"), u, {&F::GamePlayTime, &F::Gold, &F::Pencil, &F::MissionCompleteCount}).Log();
}
void PencilStoreEventLogger::LogPopupClose() { FA::Log("PencilStore_PopupClose"); }
void PencilStoreEventLogger::LogClickPlayDailyAd() { FA::Log("PencilStore_ClickPlayDailyAd"); }
void PencilStoreEventLogger::LogPlayDailyAdResult(bool success) {
    // Failures are logged too, with Success false, so the event counts finished attempts and not
    // rewards.
    FA::Begin("PencilStore_PlayDailyAdResult").Add("Success", success).Log();
}

void SettingsEventLogger::LogPopupOpen() const {
    F::Add(FA::Begin("Settings_PopupOpen"), *_userData, {&F::GamePlayTime, &F::NonogramNormalLevel, &F::NonogramHardLevel}).Log();
}
void SettingsEventLogger::LogClickHelp(Localization::GameLanguage current) const {
    // PlaySummary runs first as the inner call, so the language comes after its six parameters.
    F::GameLanguage(PlaySummary(FA::Begin("Settings_ClickHelp"), *_userData), current).Log();
}
void SettingsEventLogger::LogLanguagePopupOpen(Engine::SystemLanguage system, Localization::GameLanguage game) const {
    FA fa = F::GamePlayTime(FA::Begin("Settings_LanguagePopupOpen"), *_userData);
    fa = F::SystemLanguage(fa, system);
    F::GameLanguage(fa, game).Log();
}
void SettingsEventLogger::LogLanguageChanged(Engine::SystemLanguage system, Localization::GameLanguage newLanguage,
                                             Localization::GameLanguage oldLanguage) const {
    FA fa = F::GamePlayTime(FA::Begin("Settings_LanguageChanged"), *_userData);
    fa = F::SystemLanguage(fa, system);
    // Two languages go into one event, so each gets its own key here in place of the single one
    // from F::GameLanguage. They are sent as text, the new one first.
    fa.Add("NewLanguage", Localization::GameLanguageUtils::ToStringFast(newLanguage))
        .Add("OldLanguage", Localization::GameLanguageUtils::ToStringFast(oldLanguage))
        .Log();
}
void SettingsEventLogger::LogGPGSConnectTried() const { PlaySummary(FA::Begin("Settings_GPGSConnectTried"), *_userData).Log(); }
void SettingsEventLogger::LogGPGSConnectFinished(bool success) const {
    // Success is added to the event before it enters PlaySummary, so here it comes ahead of the
    // summary, not after it.
    PlaySummary(FA::Begin("Settings_GPGSConnectFinished").Add("Success", success), *_userData).Log();
}
void SettingsEventLogger::LogCommunityVisitClicked(bool rewardClaimed) const {
    F::MissionCompleteCount(FA::Begin("Settings_CommunityVisitClicked"), *_userData).Add("RewardClaimed", rewardClaimed).Log();
}

void ScenarioEventLogger::LogScenarioStart(const std::string& name) const {
    // The scenario name is added first and the play time and level values follow it.
    F::Add(FA::Begin("Scenario_Start").Add("ScenarioName", name), *_userData,
           {&F::GamePlayTime, &F::NonogramNormalLevel, &F::NonogramHardLevel})
        .Log();
}
void ScenarioEventLogger::LogScenarioEnd(const std::string& name, Core::Second playTime) const {
    // The end event reads nothing from the player record. The duration is measured by the caller
    // and sent as the plain number inside the Second value.
    FA::Begin("Scenario_End").Add("ScenarioName", name).Add("ScenarioPlayTime", playTime.Value()).Log();
}

void NonogramMenuEventLogger::LogPopupOpen() { FA::Log("NonogramMenu_PopupOpen"); }
void NonogramMenuEventLogger::LogPopupClosed() { FA::Log("NonogramMenu_PopupClosed"); }
// The four toggle events share the key ToggleOn, and the event name tells which setting it belongs
// to.
void NonogramMenuEventLogger::LogToggleBgm(bool on) { FA::Begin("NonogramMenu_ToggleBgm").Add("ToggleOn", on).Log(); }
void NonogramMenuEventLogger::LogToggleSfx(bool on) { FA::Begin("NonogramMenu_ToggleSfx").Add("ToggleOn", on).Log(); }
void NonogramMenuEventLogger::LogToggleVibration(bool on) {
    FA::Begin("NonogramMenu_ToggleVibration").Add("ToggleOn", on).Log();
}
void NonogramMenuEventLogger::LogToggleCrossKey(bool on) {
    FA::Begin("NonogramMenu_ToggleCrossKey").Add("ToggleOn", on).Log();
}
void NonogramMenuEventLogger::LogClickReset() { FA::Log("NonogramMenu_ClickReset"); }
void NonogramMenuEventLogger::LogClickExit() { FA::Log("NonogramMenu_ClickExit"); }

void NonogramTipsEventLogger::LogPopupOpen() { FA::Log("NonogramTips_PopupOpen"); }
void NonogramTipsEventLogger::LogPageChanged(int newPageIndex, int oldPageIndex) {
    // Both indices are sent as given, with no shift to page numbers starting at one.
    FA::Begin("NonogramTips_PageChanged")
        .Add("NewPageIndex", static_cast<std::int32_t>(newPageIndex))
        .Add("OldPageIndex", static_cast<std::int32_t>(oldPageIndex))
        .Log();
}

void NewCatEventLogger::LogPopupOpen(GameBase::CatType cat) { F::CatType(FA::Begin("NewCat_PopupOpen"), cat).Log(); }
void NewCatEventLogger::LogPopupClosed() { FA::Log("NewCat_PopupClosed"); }
void NewCatEventLogger::LogPurchaseAttempted(bool purchasable) {
    // An attempt is logged whether or not the cat could be bought, and Purchasable tells the two
    // cases apart.
    FA::Begin("NewCat_PurchaseAttempted").Add("Purchasable", purchasable).Log();
}
void NewCatEventLogger::LogNewCatFlowStarted(GameBase::CatType cat) {
    F::CatType(FA::Begin("NewCat_NewCatFlowStarted"), cat).Log();
}
void NewCatEventLogger::LogNewCatFlowEnded() { FA::Log("NewCat_NewCatFlowEnded"); }

void InteriorShopEventLogger::LogEntered(std::optional<GameBase::CatType> initialCat) {
    if (!initialCat) {
        FA::Log("InteriorShop_Entered");
        return;
    }
    // The cat is sent as its text name here, whereas LastCatType in the album event is the enum's
    // number.
    FA::Begin("InteriorShop_Entered").Add("InitialCatType", GameBase::CatTypeUtils::ToStringFast(*initialCat)).Log();
}
void InteriorShopEventLogger::LogExited() { FA::Log("InteriorShop_Exited"); }
void InteriorShopEventLogger::LogInteriorPurchased(GameBase::InteriorKey interior) {
    // The key is split into its cat and its index, each added by its own helper. The purchase
    // popup's events pass the whole key to F::InteriorKey instead.
    FA fa = F::CatType(FA::Begin("InteriorShop_InteriorPurchased"), interior.CatType());
    F::InteriorIndex(fa, static_cast<int>(interior.Index())).Log();
}
void InteriorShopEventLogger::LogPresentBox(GameBase::CatType cat) { F::CatType(FA::Begin("InteriorShop_PresentBox"), cat).Log(); }

void InteriorPurchasePopupEventLogger::LogPopupOpen(GameBase::InteriorKey interior) {
    F::InteriorKey(FA::Begin("InteriorPurchase_PopupOpen"), interior).Log();
}
void InteriorPurchasePopupEventLogger::LogPopupClosed() { FA::Log("InteriorPurchase_PopupClosed"); }
void InteriorPurchasePopupEventLogger::LogPurchaseAttempted(GameBase::InteriorKey interior, bool canPurchase) {
    F::InteriorKey(FA::Begin("InteriorPurchase_PurchaseAttempted"), interior).Add("CanPurchase", canPurchase).Log();
}

void AlbumEventLogger::LogPopupOpen() const {
    // Last is called only when the repository holds a cat. An empty one sends LastCatType 0, and
    // the CatCount of 0 beside it shows that no cat stands behind that number.
    const int last = _catRepo->Count() > 0 ? static_cast<int>(_catRepo->Last().Type) : 0;
    FA::Begin("Album_PopupOpen").Add("LastCatType", last).Add("CatCount", static_cast<std::int32_t>(_catRepo->Count())).Log();
}
void AlbumEventLogger::LogPopupClosed() const { FA::Log("Album_PopupClosed"); }
void AlbumEventLogger::LogTapCatCell(GameBase::CatType cat) const {
    // Whether the cat is unlocked is looked up at the tap, so a locked cell is logged too, with
    // IsUnlocked false.
    F::CatType(FA::Begin("Album_TapCatCell"), cat).Add("IsUnlocked", _catRepo->Has(cat)).Log();
}
void AlbumEventLogger::LogTapComingSoon() const { FA::Log("Album_TapComingSoon"); }
void AlbumEventLogger::LogOpenCatPage(GameBase::CatType cat) const {
    const GameModels::CatModel* model = nullptr;
    // Both the lookup's result and the pointer must hold before the model is used. Every later
    // read of model is guarded by has, so a cat not in the repository sends IsUnlocked false,
    // Relationship 0 and HasUndiscoveredThing false.
    const bool has = _catRepo->TryGet(cat, model) && model;
    F::CatType(FA::Begin("Album_OpenCatPage"), cat)
        .Add("IsUnlocked", has)
        .Add("Relationship", has ? static_cast<std::int32_t>(model->Relationship) : 0)
        .Add("HasUndiscoveredThing", has && model->HasUndiscoveredThing())
        .Log();
}
void AlbumEventLogger::LogBackToCatList() const { FA::Log("Album_BackToCatList"); }

void MissionEventLogger::LogInfoPopupOpen(GameBase::MissionKey mission, bool isInProgress, bool isFulfilled) const {
    // Progress is tested first, so a mission not in progress gets the accept name even if
    // isFulfilled is true. Both flags are still sent as they came, so such an event carries
    // IsAccepted false and IsFulfilled true.
    const char* name = !isInProgress ? "Mission_InfoPopupOpenForAccept"
                       : isFulfilled ? "Mission_InfoPopupOpenForComplete"
                                     : "Mission_InfoPopupOpenForInfo";
    // MKR and MKS are the two parts of the mission key, and both are needed to tell missions
    // apart. The closing event sends the same pair, so it can be matched with the opening one.
    FA fa = FA::Begin(name)
                .Add("MKR", static_cast<std::int32_t>(mission.Requester))
                .Add("MKS", static_cast<std::int32_t>(mission.SubIndex))
                .Add("IsAccepted", isInProgress)
                .Add("IsFulfilled", isFulfilled);
    fa = F::Gold(fa, *_userData);
    fa = F::Pencil(fa, *_userData);
    fa = F::NonogramNormalLevel(fa, *_userData);
    F::NonogramHardLevel(fa, *_userData).Log();
}
void MissionEventLogger::LogInfoPopupClosed(GameBase::MissionKey mission) const {
    FA::Begin("Mission_InfoPopupClosed")
        .Add("MKR", static_cast<std::int32_t>(mission.Requester))
        .Add("MKS", static_cast<std::int32_t>(mission.SubIndex))
        .Log();
}
void MissionEventLogger::LogLevelUp(int level) const {
    // The level comes from the caller and not from the record, while the other values are read
    // from the record as it stands at this call.
    FA fa = F::TowerLevel(FA::Begin("Mission_LevelUp"), level);
    fa = F::GamePlayTime(fa, *_userData);
    fa = F::Gold(fa, *_userData);
    fa = F::Pencil(fa, *_userData);
    fa = F::NonogramNormalLevel(fa, *_userData);
    F::NonogramHardLevel(fa, *_userData).Log();
}

namespace {
// The theme goes out as the enum's number, so changing those values would change the meaning of
// events already collected.
FA ThemeKey(FA fa, GameBase::Nonogram::NonogramThemeKey theme) { return fa.Add("TK", static_cast<std::int32_t>(theme)); }
FA LevelKey(FA fa, GameBase::Nonogram::NonogramThemeLevelKey level) {
    // The gallery names a level by its theme. The converter turns that into a difficulty and a
    // level index, and these are what the event carries.
    const auto key = GameBase::Nonogram::NonogramLevelConverter::ToLevelKey(level);
    return fa.Add("LD", static_cast<std::int32_t>(key.Difficulty)).Add("LI", static_cast<std::int32_t>(key.LevelIndex));
}
}  // namespace

void NonogramGalleryEventLogger::LogPopupOpen() const {
    using GameModels::NotiBadgeCategory;
    // The registry is dereferenced unchecked, so it must be set on the record before this is
    // called.
    const auto& badges = *_userData->NotiBadgeRegistry;
    // Badges of both difficulties are summed: two for normal themes and one for hard themes give
    // 3.
    const int claimable = badges.Count(NotiBadgeCategory::NonogramNormalThemeDone) + badges.Count(NotiBadgeCategory::NonogramHardThemeDone);
    FA fa = F::NonogramNormalLevel(FA::Begin("NonogramGallery_PopupOpen"), *_userData);
    fa = F::NonogramHardLevel(fa, *_userData);
    F::ThemeCompleteCount(fa, *_userData).Add("ClaimableThemeCount", static_cast<std::int32_t>(claimable)).Log();
}
void NonogramGalleryEventLogger::LogPopupClosed() const { FA::Log("NonogramGallery_PopupClosed"); }
void NonogramGalleryEventLogger::LogClaimNonogramThemeDoneReward(GameBase::Nonogram::NonogramThemeKey theme) const {
    ThemeKey(FA::Begin("NonogramGallery_ClaimReward"), theme).Log();
}
void NonogramGalleryEventLogger::LogEnterInner(GameBase::Nonogram::NonogramThemeKey theme,
                                               GameBase::Nonogram::NonogramThemeIndex themeIndex) const {
    // The difficulty taken from theme picks the result repository, and themeIndex picks the entry
    // in it. Nothing checks that they agree, so the caller must pass the key and index of the same
    // theme, or the stars would belong to another one.
    const auto difficulty = GameBase::Nonogram::NonogramThemeKeyUtils::Difficulty(theme);
    const GameModels::NonogramThemeResult result = _userData->GetNonogramResultRepo(difficulty)[themeIndex];
    int stars = 0;
    if (result.IsPerfect()) {
        // A perfect theme counts three stars for each level without asking for them one by one: 5
        // levels give 15.
        stars = 3 * result.LevelCount();
    } else {
        // Levels are numbered from 1, so the loop includes LevelCount itself. Star counts of 3, 2
        // and 0 add up to 5.
        for (int level = 1; level <= result.LevelCount(); ++level) stars += result.GetStarCount(level);
    }
    ThemeKey(FA::Begin("NonogramGallery_EnterInner"), theme)
        .Add("IsUnlocked", result.HasPlayed())
        .Add("IsPerfect", result.IsPerfect())
        .Add(F::StarCount(stars))
        .Log();
}
void NonogramGalleryEventLogger::LogExitInner(GameBase::Nonogram::NonogramThemeKey theme) const {
    ThemeKey(FA::Begin("NonogramGallery_ExitInner"), theme).Log();
}
void NonogramGalleryEventLogger::LogPlayLevelTried(GameBase::Nonogram::NonogramThemeLevelKey level) const {
    // The tried and started events carry the same LD and LI, so an attempt can be matched with the
    // start that follows it.
    LevelKey(FA::Begin("NonogramGallery_PlayLevelTried"), level).Log();
}
void NonogramGalleryEventLogger::LogPlayLevelStarted(GameBase::Nonogram::NonogramThemeLevelKey level) const {
    LevelKey(FA::Begin("NonogramGallery_PlayLevelStarted"), level).Log();
}
void NonogramGalleryEventLogger::LogReplayLevelTried(GameBase::Nonogram::NonogramThemeLevelKey level) const {
    LevelKey(FA::Begin("NonogramGallery_ReplayLevelTried"), level).Log();
}
void NonogramGalleryEventLogger::LogReplayLevelStarted(GameBase::Nonogram::NonogramThemeLevelKey level) const {
    LevelKey(FA::Begin("NonogramGallery_ReplayLevelStarted"), level).Log();
}

// An event goes out each time the component is enabled, so a popup that is reused logs every
// showing. The name is sent as it stands, even when empty.
void PopupEnableDisableEventLogBehaviour::OnEnable() { FA::Begin("PopupEnabled").Add("Name", _name).Log(); }
void PopupEnableDisableEventLogBehaviour::OnDisable() { FA::Begin("PopupDisabled").Add("Name", _name).Log(); }

}  // namespace GameServicesScene
