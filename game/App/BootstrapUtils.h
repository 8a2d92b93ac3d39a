#pragma once
// The title's start-up steps that do not draw: loading the player record (or making a
// new one), checking the language pack and the tables, the project-wide bindings the
// title adds, and the deferred start of the remote configuration and the adverts.
//
// Bad input never costs the player progress: the save file store archives an
// unreadable save file as faulted and restores the newest good archive; only when no
// good copy is left does a new record start (the faulted copies stay in the archive).
// What went wrong is noted in StartupIssues, which the title shows.
#include <memory>
#include <string>
#include <vector>

#include "Core/DebugLogger.h"
#include "GameModels/UserData.h"
#include "Localization/TextKeys.h"

namespace Engine {
class Camera;
class DiContainer;
}
namespace GameServices {
class ICloudSaveManager;
}

namespace App {

struct StartupIssues {
    bool SaveRestored = false;     // the save file was unreadable; a backup was loaded
    bool SaveUnreadable = false;   // no readable copy: a new record was started
    bool TextsUnreadable = false;  // the downloaded language pack failed: built-in texts
    bool TablesBroken = false;     // the tables failed their checks: the game cannot go on
    std::string TablesError;

    bool Any() const { return SaveRestored || SaveUnreadable || TextsUnreadable || TablesBroken; }
    // The notices to show, most serious first.
    std::vector<Localization::TitleScene> Notices() const;
};

struct UserDataLoadResult {
    std::shared_ptr<GameModels::UserData> UserData;
    std::shared_ptr<GameModels::UserData> Conflicted;  // the cloud record, when the player must choose
};

class BootstrapUtils {
public:
    static inline const Core::DebugLogger Logger{"BootstrapUtils"};
    static constexpr double AdvertStartDelaySeconds = 1.0;

    // The device record resolved against the cloud copy, its pencils caught up with the
    // time away. Faulted cloud bytes are archived as faulted, and a cloud record of
    // another line of play that the device record wins over is archived as it is.
    static UserDataLoadResult LoadUserData(const std::string& userDataPath,
                                           const std::shared_ptr<GameServices::ICloudSaveManager>& cloudSaveManager,
                                           StartupIssues* issues = nullptr);
    // The record of the save file store, or a new record when no good copy exists.
    static std::shared_ptr<GameModels::UserData> LoadLocalUserData(const std::string& dataPath, const std::string& archiveDir,
                                                                   bool& isNewAccount, StartupIssues* issues = nullptr);
    // Reads the title's texts of the stored language. A downloaded pack that fails is
    // dropped from use (its folder stays) and the built-in pack is read instead. False
    // when no texts could be read at all.
    static bool CheckLanguagePack(StartupIssues& issues);
    // Waits for the tables; false (noted and logged) when they fail their checks.
    static bool CheckTables(StartupIssues& issues);
    // The world camera's "@TowerDimmedLayer" sprite renderer under "TowerDimmedLayer".
    static void BindTowerElementsAndServices(Engine::DiContainer& container, Engine::Camera* worldCamera);
    // The remote version configuration at once; adverts one second later.
    static void RunDeferredInitializationFlow();

    // The faulted copies in the archive folder.
    static int CountFaultedArchives(const std::string& archiveDir);
};

}  // namespace App
