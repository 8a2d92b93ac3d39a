/*
 * Saves the player record to one file and loads it back, falling back on the backup and then on
 * the archive. Save stamps and flattens the record, and Write puts the bytes in place; a backup
 * file still present at the next Write or TryLoad is taken as the mark of a write that did not
 * finish. Both deal with it first, Write by archiving it and TryLoad by putting it back as the
 * main file. The AsIs functions skip the stamp, the journal and the backup.
 */
#include "GameServices/UserDataIO.h"

#include <filesystem>
#include <system_error>

#include "Core/Chrono.h"
#include "Core/StandardTime.h"
#include "Framework/FileUtils.h"
#include "GameServices/SaveJournal.h"
#include "GameServices/UserDataArchive.h"
#include "engine/Core/Paths.h"
#include "engine/Core/Runtime.h"

namespace GameServices {

namespace fs = std::filesystem;
using Framework::FileUtils;
using GameModels::UserData;

namespace {
// The default paths of the current runtime, computed on first use.
struct DefaultPaths {
    std::string Data;
    std::string Archive;
};
std::string& DefaultDataPath() { return Engine::Runtime::Current().Get<DefaultPaths>().Data; }
std::string& DefaultArchivePath() { return Engine::Runtime::Current().Get<DefaultPaths>().Archive; }
std::string BackupPathOf(const std::string& path) { return path + std::string(UserDataIO::_backUpExtension); }
}  // namespace

const std::string& UserDataIO::GetDefaultDataPath() {
    auto& path = DefaultDataPath();
    if (path.empty()) path = (Engine::Paths::DataFolder() / "UserData.bin").string();
    return path;
}

const std::string& UserDataIO::GetDefaultArchiveDir() {
    auto& path = DefaultArchivePath();
    if (path.empty()) path = (Engine::Paths::DataFolder() / "UserDataArchive").string() + "/";
    return path;
}

// Failures come out as exceptions: TryLoadInPlace catches them and turns to the next candidate,
// TryLoadAsIs passes them on.
std::shared_ptr<UserData> UserDataIO::ReadRecordFile(const std::string& path) {
    // Create verifies the buffer and checks every stored value before it reads one.
    return UserData::Create(FileUtils::ReadAllBytes(path, MaxRecordFileSize));
}

std::vector<std::uint8_t> UserDataIO::Save(const std::string& path, const std::string& archiveDir, UserData& userData) {
    const Core::StandardTime previousStamp = userData.SaveTimestamp;
    // Set before Flat, so that the bytes written carry the new stamp.
    userData.SaveTimestamp = Core::Chrono::Now();
    std::vector<std::uint8_t> bytes = userData.Flat();
    SaveJournal::Saving(bytes);
    try {
        Write(path, archiveDir, bytes);
    } catch (...) {
        // A record whose write failed has not been saved (the conflict rule reads the
        // stamp).
        userData.SaveTimestamp = previousStamp;
        throw;
    }
    // Reached only when Write returned, so a failed write leaves the journal with Saving and no
    // Saved.
    SaveJournal::Saved(bytes);
    return bytes;
}

void UserDataIO::Write(const std::string& path, const std::string& archiveDir, std::span<const std::uint8_t> bytes) {

    const std::string backupPath = BackupPathOf(path);
    if (FileUtils::FileExists(backupPath)) {
        Logger.Error("이미 .bak 파일이 존재합니다. 정상적으로 로드되었다면 .bak 파일이 존재해서는 안 됩니다.");
        // Both copies of the interrupted write are kept in the archive, and the store is
        // back to its normal state: this write and the next ones need no repair.
        if (FileUtils::FileExists(path)) UserDataArchive::Archive(path, archiveDir, UserDataArchiveMode::Move, false);
        // Archived second, the backup gets the higher counter, so within the same second it ranks
        // as newer than the main file when archives are tried for restoring.
        UserDataArchive::Archive(backupPath, archiveDir, UserDataArchiveMode::Move, false);
    }
    if (const fs::path folder = fs::path(path).parent_path(); !folder.empty()) fs::create_directories(folder);
    FileUtils::WriteToTemp_Backup_Swap(bytes, path, backupPath);
}

bool UserDataIO::TryLoad(const std::string& path, const std::string& archiveDir, std::shared_ptr<UserData>& userData) {
    userData.reset();
    const std::string backupPath = BackupPathOf(path);
    if (FileUtils::FileExists(backupPath)) {
        Logger.Error("백업파일이 존재합니다. 원본파일을 아카이브 경로로 이동한 후 백업파일을 복원합니다.");
        // The main file goes first because the move below does not replace an existing file. It is
        // filed as not faulted, without having been read, and so remains a candidate for
        // restoring.
        if (FileUtils::FileExists(path)) UserDataArchive::Archive(path, archiveDir, UserDataArchiveMode::Move, false);
        FileUtils::MoveNoReplace(backupPath, path);
    }
    return TryLoadInPlace(path, archiveDir, userData);
}

bool UserDataIO::TryLoadInPlace(const std::string& path, const std::string& archiveDir, std::shared_ptr<UserData>& userData) {
    auto tryRead = [&](const std::string& file) {
        try {
            userData = ReadRecordFile(file);
            return true;
        } catch (const std::exception& e) {
            Logger.Exception(e);
            Logger.Error("데이터를 읽는데 실패했습니다. 주어진 데이터를 아카이브합니다: " + file);
            return false;
        }
    };

    if (FileUtils::FileExists(path)) {
        if (tryRead(path)) return true;
        // Moving the unreadable file away also frees the path for the copies below.
        UserDataArchive::Archive(path, archiveDir, UserDataArchiveMode::Move, true);
    }
    // No usable save file: the newest archive that loads takes its place. One that
    // fails is renamed faulted, so that it is not tried again, and the next is tried.
    for (const std::string& archived : UserDataArchive::GetRestorableFilesNewestFirst(archiveDir)) {
        // Copied, so the archive keeps its file when this one loads. The list was built before the
        // loop, so files renamed below do not enter it.
        FileUtils::CopyNoReplace(archived, path);
        if (tryRead(path)) return true;
        // The failed copy must go first, or the next CopyNoReplace would meet an existing file.
        FileUtils::DeleteFile(path);
        UserDataArchive::Archive(archived, archiveDir, UserDataArchiveMode::Move, true);
    }
    userData.reset();
    return false;
}

void UserDataIO::SaveAsIs(const std::string& path, const UserData& userData) {
    FileUtils::WriteAllBytes(path, userData.Flat());
}

std::string UserDataIO::SaveAsIsToTemp(const UserData& userData) { return FileUtils::WriteToTemp(userData.Flat()); }

void UserDataIO::ArchiveAsIs(const UserData& userData, const std::string& archiveDir) {
    const std::string temp = SaveAsIsToTemp(userData);
    try {
        UserDataArchive::Archive(temp, archiveDir, UserDataArchiveMode::Move, false);
    } catch (...) {
        std::error_code ec;
        fs::remove(temp, ec);
        throw;
    }
}

// False means only that the file is missing; one that cannot be read throws instead of being
// archived or replaced.
bool UserDataIO::TryLoadAsIs(const std::string& path, std::shared_ptr<UserData>& userData) {
    userData.reset();
    if (!FileUtils::FileExists(path)) return false;
    userData = ReadRecordFile(path);
    return true;
}

void UserDataIO::Debug_Clear(const std::string& dataPath, const std::string& archiveDir) {
    FileUtils::DeleteFile(dataPath);
    // A backup left behind would be restored by the next TryLoad.
    FileUtils::DeleteFile(BackupPathOf(dataPath));
    UserDataArchive::Debug_Clear(archiveDir);
}

}  // namespace GameServices
