/*
 * Declares one small logger class for each screen or flow, plus a component that logs its object
 * being enabled and disabled. Loggers whose events need player or cat data keep a pointer to the
 * model, given once at construction; others are stateless, with static methods or with the data
 * passed in the call. The pointers are either shared or borrowed, and that decides how long the
 * model has to live. No logger checks the order of its calls, so pairing an opening with its
 * closing is left to the caller.
 */
#pragma once
// The event loggers of the application shell and of the shell-level screens. Each
// operation logs exactly one event through FA, with its parameters in the order
// listed beside it; values come from the player record at the moment of the event.
#include <memory>
#include <optional>
#include <string>

#include "Core/Second.h"
#include "GameBase/CatType.h"
#include "GameBase/InteriorKey.h"
#include "GameBase/MissionKey.h"
#include "GameBase/Nonogram/NonogramThemeKey.h"
#include "GameBase/Nonogram/NonogramThemeLevelKey.h"
#include "Localization/GameLanguage.h"
#include "engine/Platform/SystemLanguage.h"
#include "engine/Scene/Component.h"

namespace GameModels {
// Forward declarations are enough here because the header handles these types by reference or
// pointer. The source file includes the full definitions.
class CatRepo;
class UserData;
}

namespace GameServicesScene {

// "App_ApplicationForeground" / "App_ApplicationBackground": G, P, CC, N2_NL, N2_HL,
// MC, GPT (+ IsAppLaunchedFromNotification for the foreground).
class AppEventLogger {
public:
    // Stores the address of the record and does not own it, so the record must outlive the logger.
    explicit AppEventLogger(const GameModels::UserData& userData) : _userData(&userData) {}
    void LogApplicationForeground(bool isAppLaunchedFromNotification) const;
    void LogApplicationBackground() const;

private:
    const GameModels::UserData* _userData;
};

// "TowerScene_LoadEnded".
class TitleSceneEventLogger {
public:
    // The load time is in seconds. The record is an argument because this logger holds none, so
    // one can be made before any record exists.
    void LogLoadEnded(double loadTimeSeconds, const GameModels::UserData& userData, Localization::GameLanguage language,
                      bool isCloudSaveEnabled, bool isAppLaunchedFromNotification) const;
};

// Logs the popup's opening and closing with the same player values, so the two events show what
// changed in between.
class NotEnoughPencilEventLogger {
public:
    // Shares ownership, so the record stays alive as long as the logger does. The pointer is
    // dereferenced unchecked when an event is logged and must not be null.
    explicit NotEnoughPencilEventLogger(std::shared_ptr<GameModels::UserData> userData) : _userData(std::move(userData)) {}
    void LogPopupOpen(bool isAdsLoading) const;
    void LogPopupClosed(bool actionTaken) const;

private:
    std::shared_ptr<GameModels::UserData> _userData;
};

class PencilStoreEventLogger {
public:
    // The one method here that needs player values takes the record as an argument, which lets the
    // whole class stay static.
    static void LogPopupOpen(const GameModels::UserData& userData);
    static void LogPopupClose();
    static void LogClickPlayDailyAd();
    static void LogPlayDailyAdResult(bool success);
};

class SettingsEventLogger {
public:
    // The record is shared and must not be null, as each event of this class reads it.
    explicit SettingsEventLogger(std::shared_ptr<GameModels::UserData> userData) : _userData(std::move(userData)) {}
    void LogPopupOpen() const;
    void LogClickHelp(Localization::GameLanguage current) const;
    void LogLanguagePopupOpen(Engine::SystemLanguage system, Localization::GameLanguage game) const;
    // Mind the order of the last two arguments: they have the same type, so swapping the new and
    // old language would still compile.
    void LogLanguageChanged(Engine::SystemLanguage system, Localization::GameLanguage newLanguage,
                            Localization::GameLanguage oldLanguage) const;
    void LogGPGSConnectTried() const;
    // Meant to follow LogGPGSConnectTried, with success telling how that attempt ended.
    void LogGPGSConnectFinished(bool success) const;
    void LogCommunityVisitClicked(bool rewardClaimed) const;

private:
    std::shared_ptr<GameModels::UserData> _userData;
};

class ScenarioEventLogger {
public:
    explicit ScenarioEventLogger(std::shared_ptr<GameModels::UserData> userData) : _userData(std::move(userData)) {}
    void LogScenarioStart(const std::string& name) const;
    // Reads no player values, unlike the start event. The name should equal the one given at the
    // start, or the two events cannot be matched.
    void LogScenarioEnd(const std::string& name, Core::Second playTime) const;

private:
    std::shared_ptr<GameModels::UserData> _userData;
};

class NonogramMenuEventLogger {
public:
    static void LogPopupOpen();
    static void LogPopupClosed();
    static void LogToggleBgm(bool toggleOn);
    static void LogToggleSfx(bool toggleOn);
    static void LogToggleVibration(bool toggleOn);
    static void LogToggleCrossKey(bool toggleOn);
    static void LogClickReset();
    static void LogClickExit();
};

class NonogramTipsEventLogger {
public:
    static void LogPopupOpen();
    // The new index comes first. Both are plain ints, so the compiler will not notice a swap.
    static void LogPageChanged(int newPageIndex, int oldPageIndex);
};

class NewCatEventLogger {
public:
    static void LogPopupOpen(GameBase::CatType cat);
    static void LogPopupClosed();
    static void LogPurchaseAttempted(bool purchasable);
    static void LogNewCatFlowStarted(GameBase::CatType cat);
    static void LogNewCatFlowEnded();
};

class InteriorShopEventLogger {
public:
    // Pass nullopt when the shop is entered without a particular cat; the event then leaves that
    // parameter out.
    static void LogEntered(std::optional<GameBase::CatType> initialCat);
    static void LogExited();
    static void LogInteriorPurchased(GameBase::InteriorKey interior);
    static void LogPresentBox(GameBase::CatType cat);
};

class InteriorPurchasePopupEventLogger {
public:
    static void LogPopupOpen(GameBase::InteriorKey interior);
    static void LogPopupClosed();
    // To be called for refused attempts as well, with canPurchase false.
    static void LogPurchaseAttempted(GameBase::InteriorKey interior, bool canPurchase);
};

class AlbumEventLogger {
public:
    // Borrows the repository, which must outlive the logger. Lookups happen at each call, so a cat
    // added later is seen without making a new logger.
    explicit AlbumEventLogger(const GameModels::CatRepo& catRepo) : _catRepo(&catRepo) {}
    void LogPopupOpen() const;
    void LogPopupClosed() const;
    void LogTapCatCell(GameBase::CatType cat) const;
    void LogTapComingSoon() const;
    void LogOpenCatPage(GameBase::CatType cat) const;
    void LogBackToCatList() const;

private:
    const GameModels::CatRepo* _catRepo;
};

class MissionEventLogger {
public:
    // Shares the record, which must not be null: the level-up and info popup events read it.
    explicit MissionEventLogger(std::shared_ptr<GameModels::UserData> userData) : _userData(std::move(userData)) {}
    // "Mission_InfoPopupOpenForAccept" when not in progress, "...ForComplete" when in
    // progress and fulfilled, "...ForInfo" when in progress and not fulfilled.
    void LogInfoPopupOpen(GameBase::MissionKey mission, bool isInProgress, bool isFulfilled) const;
    // Sends the mission key alone and does not touch the player record.
    void LogInfoPopupClosed(GameBase::MissionKey mission) const;
    void LogLevelUp(int level) const;

private:
    std::shared_ptr<GameModels::UserData> _userData;
};

class NonogramGalleryEventLogger {
public:
    // Keeps a plain pointer to the record, so the logger must not be used after the record is
    // gone.
    explicit NonogramGalleryEventLogger(const GameModels::UserData& userData) : _userData(&userData) {}
    void LogPopupOpen() const;
    void LogPopupClosed() const;
    void LogClaimNonogramThemeDoneReward(GameBase::Nonogram::NonogramThemeKey theme) const;
    // Both arguments must describe the same theme: the key gives the difficulty and the logged
    // number, and the index finds the results.
    void LogEnterInner(GameBase::Nonogram::NonogramThemeKey theme, GameBase::Nonogram::NonogramThemeIndex themeIndex) const;
    void LogExitInner(GameBase::Nonogram::NonogramThemeKey theme) const;
    void LogPlayLevelTried(GameBase::Nonogram::NonogramThemeLevelKey level) const;
    void LogPlayLevelStarted(GameBase::Nonogram::NonogramThemeLevelKey level) const;
    void LogReplayLevelTried(GameBase::Nonogram::NonogramThemeLevelKey level) const;
    void LogReplayLevelStarted(GameBase::Nonogram::NonogramThemeLevelKey level) const;

private:
    const GameModels::UserData* _userData;
};

// "PopupEnabled" / "PopupDisabled" with "Name" when its object is enabled / disabled.
class PopupEnableDisableEventLogBehaviour final : public Engine::Component {
public:
    static constexpr const char* TypeName = "PopupEnableDisableEventLogBehaviour";
    // Identifies the popup in both events. Set it before the object is first enabled, or that
    // event carries an empty name.
    std::string _name;

protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace GameServicesScene
