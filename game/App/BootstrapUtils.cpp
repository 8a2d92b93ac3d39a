/*
 * Turns what is on the device and in the cloud into one record to play, and notes failures met on
 * the way as flags. LoadUserData gets the local record first, lets the cloud copy contest it,
 * files away what lost or could not be read, and last brings the winner up to date. The language
 * and table checks each force a read inside a try block and report through their return value and
 * the shared StartupIssues, whose Notices gives the title its messages.
 */
#include "App/BootstrapUtils.h"

#include <exception>
#include <filesystem>
#include <optional>

#include "App/StartupHooks.h"
#include "Framework/FileUtils.h"
#include "Core/Chrono.h"
#include "GameData/TableDataException.h"
#include "GameData/Tables.h"
#include "GameServices/ConflictResolver.h"
#include "GameServices/ICloudSaveManager.h"
#include "GameServices/SaveJournal.h"
#include "GameServices/UserDataArchive.h"
#include "GameServices/UserDataIO.h"
#include "Localization/LangPackCache.h"
#include "Localization/LangPackLocator.h"
#include "engine/Core/FrameLoop.h"
#include "engine/Core/PlayerPrefs.h"
#include "engine/DI/DiContainer.h"
#include "engine/Render/Camera.h"
#include "engine/Render/Renderer2D.h"
#include "engine/Scene/GameObject.h"
#include "engine/Scene/Transform.h"
#include "engine/Tasks/FrameWaits.h"

namespace App {

using GameModels::UserData;
using GameServices::UserDataArchive;
using GameServices::UserDataIO;

// The order of these tests is the order of the notices. Flags add up: a restored save and a failed
// language pack together give two entries, and no flag gives an empty vector.
std::vector<Localization::TitleScene> StartupIssues::Notices() const {
    std::vector<Localization::TitleScene> out;
    if (TablesBroken) out.push_back(Localization::TitleScene::Notice_TablesBroken);
    if (SaveUnreadable) out.push_back(Localization::TitleScene::Notice_SaveUnreadable);
    if (SaveRestored) out.push_back(Localization::TitleScene::Notice_SaveRestored);
    if (TextsUnreadable) out.push_back(Localization::TitleScene::Notice_TextsUnreadable);
    return out;
}

// LoadLocalUserData takes this count before and after the load and uses only the difference, since
// faulted copies from earlier runs are counted too.
int BootstrapUtils::CountFaultedArchives(const std::string& archiveDir) {
    int n = 0;
    for (const std::string& path : UserDataArchive::GetArchiveFileList(archiveDir))
        if (UserDataArchive::IsFaulted(path)) ++n;
    return n;
}

namespace {
// The developer's save journal: the bytes the record was loaded from (the save file as
// the load's repairs left it) and how the load went.
void JournalLoad(const std::string& dataPath, bool isNew, bool restored, bool unreadable) {
    if (!GameServices::SaveJournal::IsOpen()) return;
    std::string digest = "none";
    // A new record came from no file, so its digest stays "none" even when unreadable files were
    // found.
    if (!isNew) {
        try {
            digest = GameServices::SaveJournal::Digest(Framework::FileUtils::ReadAllBytes(dataPath, UserDataIO::MaxRecordFileSize));
        } catch (const std::exception& e) {
            // A failed digest read ends up in the journal line and does not undo a load that has
            // succeeded.
            digest = std::string("unreadable:") + e.what();
        }
    }
    GameServices::SaveJournal::Write("loaded frame=" + std::to_string(Engine::Time::frameCount()) + " digest=" + digest +
                                     " new=" + (isNew ? "1" : "0") + " restored=" + (restored ? "1" : "0") +
                                     " unreadable=" + (unreadable ? "1" : "0"));
}
}  // namespace

std::shared_ptr<UserData> BootstrapUtils::LoadLocalUserData(const std::string& dataPath, const std::string& archiveDir,
                                                            bool& isNewAccount, StartupIssues* issues) {
    std::error_code ec;
    // Must be taken before TryLoad, which can set an unreadable save file aside. A lone backup
    // counts as a save too. The error_code overload makes a failed lookup read as false instead of
    // throwing.
    const bool hadSaveFile = std::filesystem::exists(dataPath, ec) ||
                             std::filesystem::exists(dataPath + std::string(UserDataIO::_backUpExtension), ec);
    const int faultedBefore = CountFaultedArchives(archiveDir);
    std::shared_ptr<UserData> userData;
    if (UserDataIO::TryLoad(dataPath, archiveDir, userData)) {
        isNewAccount = false;
        // The load succeeded yet added a faulted archive, so the record came from an older copy.
        // With 2 faulted before and 3 after this is true; with 2 and 2 nothing is reported.
        const bool restored = CountFaultedArchives(archiveDir) > faultedBefore;
        if (restored) {
            Logger.Error("저장 파일을 읽지 못해 가장 최근의 정상 보관본으로 복구했습니다: " + dataPath);
            if (issues) issues->SaveRestored = true;
        }
        JournalLoad(dataPath, false, restored, false);
        return userData;
    }
    isNewAccount = true;
    // Tells a lost save from a first start: no save, no backup and no new faulted archive means
    // there was nothing to lose. The count covers the case where only archives existed and they
    // proved unreadable.
    const bool unreadable = hadSaveFile || CountFaultedArchives(archiveDir) > faultedBefore;
    if (unreadable) {
        Logger.Error("저장 파일과 보관본을 모두 읽지 못해 새 기록을 시작합니다 (읽지 못한 파일은 보관함에 남아 있습니다): " + dataPath);
        if (issues) issues->SaveUnreadable = true;
    }
    JournalLoad(dataPath, true, false, unreadable);
    return UserData::CreateNewbie(Core::Chrono::Now());
}

UserDataLoadResult BootstrapUtils::LoadUserData(const std::string& userDataPath,
                                                const std::shared_ptr<GameServices::ICloudSaveManager>& cloudSaveManager,
                                                StartupIssues* issues) {
    const std::string& archiveDir = UserDataIO::GetDefaultArchiveDir();
    bool isNewAccount = false;
    auto local = LoadLocalUserData(userDataPath, archiveDir, isNewAccount, issues);
    UserDataLoadResult result;
    std::optional<std::vector<std::uint8_t>> faulted;
    std::shared_ptr<UserData> superseded;
    // Without a cloud manager the local record is taken as it is and Conflicted stays null.
    // Otherwise Resolve picks the record, and the two archive steps below run only for the outputs
    // it filled.
    result.UserData = cloudSaveManager ? GameServices::ConflictResolver::Resolve(local, *cloudSaveManager, result.Conflicted,
                                                                                faulted, &superseded)
                                       : local;
    if (faulted) UserDataArchive::Archive(*faulted, archiveDir, true);
    if (superseded) UserDataIO::ArchiveAsIs(*superseded, archiveDir);
    // Done after resolving, so the record that won is the one caught up, whichever side it came
    // from.
    result.UserData->PencilState->Update(Core::Chrono::Now());
    return result;
}

bool BootstrapUtils::CheckLanguagePack(StartupIssues& issues) {
    auto read = [] { (void)Localization::LangPackCache::TextSetDB().Get(Localization::TextSetType::TitleScene); };
    try {
        read();
        return true;
    } catch (const std::exception& e) {
        // Read before the key and the cache are dropped, while the provider is still the one that
        // failed. A failing built-in pack has nothing to fall back on, so that case returns false
        // without setting a flag.
        const bool downloaded = !Localization::LangPackCache::Provider().InResources();
        Logger.Error(std::string("언어 팩을 읽지 못했습니다 (") + Localization::LangPackCache::Provider().Root() + "): " + e.what());
        if (!downloaded) return false;
    }
    // The downloaded pack is no longer used (its folder is left as it is); the built-in
    // pack of the same language serves.
    Engine::PlayerPrefs::DeleteKey(Localization::LangPackLocator::PrefKey());
    // Cleared after the key is deleted, so that the second read looks the pack up afresh and no
    // longer finds the downloaded choice.
    Localization::LangPackCache::ClearCache();
    issues.TextsUnreadable = true;
    try {
        read();
        return true;
    } catch (const std::exception& e) {
        Logger.Error(std::string("내장 언어 팩도 읽지 못했습니다: ") + e.what());
        return false;
    }
}

bool BootstrapUtils::CheckTables(StartupIssues& issues) {
    try {
        (void)GameData::Tables::Instance();
        return true;
    } catch (const std::exception& e) {
        issues.TablesBroken = true;
        issues.TablesError = e.what();
        Logger.Error(std::string("테이블 검증에 실패하여 게임을 시작할 수 없습니다: ") + e.what());
        return false;
    }
}

// A missing camera, layer or renderer leaves the container without this binding, with no error.
// The bound pointer aliases an empty shared_ptr, so it counts no owners and deletes nothing; it
// must not be used once the renderer is destroyed.
void BootstrapUtils::BindTowerElementsAndServices(Engine::DiContainer& container, Engine::Camera* worldCamera) {
    if (!worldCamera) return;
    Engine::Transform* layer = worldCamera->transform()->Find("@TowerDimmedLayer");
    auto* renderer = layer ? layer->gameObject()->GetComponent<Engine::SpriteRenderer>() : nullptr;
    if (!renderer) return;
    // Held as a scene reference: the renderer belongs to the title scene's camera.
    container.BindInstance(std::shared_ptr<Engine::SpriteRenderer>(std::shared_ptr<void>(), renderer)).WithId("TowerDimmedLayer");
}

namespace {
Engine::Task<void> StartAdvertsLater() {
    co_await Engine::Delay(BootstrapUtils::AdvertStartDelaySeconds);
    StartupHooks::Call(StartupHooks::Current().Platform.InitializeAdverts);
}
}  // namespace

// Returns without waiting for the adverts: their task runs on by itself.
void BootstrapUtils::RunDeferredInitializationFlow() {
    StartupHooks::Call(StartupHooks::Current().Platform.RunVersionConfigFlow);
    StartAdvertsLater().Forget();
}

}  // namespace App
