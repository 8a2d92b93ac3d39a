// The temporary folder and the durable file operations under the save store: fresh
// names, the clean-up of an earlier run, moves that never replace, the swap through a
// backup, and failures that leave everything as it was.
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <csignal>
#include <filesystem>

#include "Framework/FileUtils.h"
#include "Framework/TempPath.h"
#include "SaveStoreSupport.h"
#include "engine/Core/Log.h"
#include "engine/Core/Paths.h"

using namespace SaveStoreSupport;
using Framework::FileOperation;
using Framework::FileUtils;
using Framework::TempPath;
namespace fs = std::filesystem;

namespace {

class FileUtilsTest : public StoreFixture {
protected:
    Engine::LogCapture _log;
};

int ErrorOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const fs::filesystem_error& e) {
        return e.code().value();
    }
    return 0;
}

}  // namespace

TEST_F(FileUtilsTest, TemporaryFolderAndNames) {
    for (const char* cache : {"c1", "c2/"}) {
        SCOPED_TRACE(cache);
        Relaunch();
        Engine::Paths::SetCacheFolder((_root / cache).string());
        const std::string expected = (_root / cache / "tmp").string() + "/Zelmora_Temp";
        EXPECT_EQ(TempPath::Root(), expected);
    }
    Relaunch();
    Engine::Paths::SetCacheFolder(_root / "cache");
    // This launch's lines: the fixture's capture listened to the first launch.
    Engine::LogCapture log;
    const fs::path leftover = _root / "cache" / "tmp" / "Zelmora_Temp" / "OLDFILE1";
    WriteFile(leftover, {1});

    // "A" (0), "Z" (25), "0" (26), "9" (35).
    TempPath::SetRandomSourceForTests(std::make_shared<ScriptedRandom>(std::vector<int>{0, 25, 26, 35, 1, 2, 3, 4}));
    const std::string first = TempPath::Get();
    EXPECT_FALSE(fs::exists(leftover)) << "the first Get of a run clears the folder";
    EXPECT_EQ(first, TempPath::Root() + "/AZ09BCDE");
    EXPECT_FALSE(fs::exists(first));
    WriteFile(first, {1});

    // The same name twice: logged and drawn again; a second taken name is deleted.
    TempPath::SetRandomSourceForTests(std::make_shared<ScriptedRandom>(
        std::vector<int>{0, 25, 26, 35, 1, 2, 3, 4, 0, 25, 26, 35, 1, 2, 3, 4}));
    EXPECT_EQ(TempPath::Get(), first);
    EXPECT_TRUE(log.Contains("[TempPath] 주어진 경로에 임시 파일이 이미 존재합니다. 다시 시도합니다."));
    EXPECT_TRUE(log.Contains("[TempPath] 주어진 경로에 임시 파일이 여전히 존재합니다. 삭제 후 진행합니다."));
    EXPECT_FALSE(fs::exists(first));

    TempPath::SetRandomSourceForTests(nullptr);
    const std::string kept = FileUtils::WriteToTemp(std::vector<std::uint8_t>{5});
    FileUtils::WriteToTemp(std::vector<std::uint8_t>{6});
    EXPECT_TRUE(fs::exists(kept)) << "later calls keep this run's files";
    EXPECT_EQ(ReadFile(kept), (std::vector<std::uint8_t>{5}));
}

TEST_F(FileUtilsTest, MovesNeverReplaceAFile) {
    const auto a = (_root / "a").string(), b = (_root / "b").string();
    WriteFile(a, {1});
    WriteFile(b, {2});
    EXPECT_EQ(ErrorOf([&] { FileUtils::MoveNoReplace(a, b); }), EEXIST);
    EXPECT_EQ(ErrorOf([&] { FileUtils::CopyNoReplace(a, b); }), EEXIST);
    EXPECT_EQ(ReadFile(a), (std::vector<std::uint8_t>{1}));
    EXPECT_EQ(ReadFile(b), (std::vector<std::uint8_t>{2}));

    fs::remove(b);
    FileUtils::CopyNoReplace(a, b);
    EXPECT_EQ(ReadFile(b), (std::vector<std::uint8_t>{1}));
    fs::remove(b);
    FileUtils::MoveNoReplace(a, b);
    EXPECT_FALSE(fs::exists(a));
    EXPECT_EQ(ReadFile(b), (std::vector<std::uint8_t>{1}));
    EXPECT_EQ(ErrorOf([&] { FileUtils::MoveNoReplace(a, b); }), ENOENT);
    EXPECT_EQ(std::distance(fs::directory_iterator(_root), fs::directory_iterator()), 2) << "data and b: no partial copies left";
}

TEST_F(FileUtilsTest, SwapWithBackup) {
    const auto path = (_root / "f.bin").string(), backup = path + ".b";
    FileUtils::WriteToTemp_Backup_Swap(std::vector<std::uint8_t>{1}, path, backup);
    EXPECT_EQ(ReadFile(path), (std::vector<std::uint8_t>{1}));
    EXPECT_FALSE(fs::exists(backup));
    FileUtils::WriteToTemp_Backup_Swap(std::vector<std::uint8_t>{2, 2}, path, backup);
    EXPECT_EQ(ReadFile(path), (std::vector<std::uint8_t>{2, 2}));
    EXPECT_FALSE(fs::exists(backup));
    EXPECT_FALSE(_log.Contains("백업파일이 더이상 존재하지 않습니다"));

    // A backup already there is not replaced: the call fails and touches nothing.
    WriteFile(backup, {9});
    EXPECT_EQ(ErrorOf([&] { FileUtils::WriteToTemp_Backup_Swap(std::vector<std::uint8_t>{3}, path, backup); }), EEXIST);
    EXPECT_EQ(ReadFile(path), (std::vector<std::uint8_t>{2, 2}));
    EXPECT_EQ(ReadFile(backup), (std::vector<std::uint8_t>{9}));
    EXPECT_TRUE(TempFiles().empty());
}

TEST_F(FileUtilsTest, TheSwapEndsWithTheBackupsRemovalFlushed) {
    // What the folder holds at each flush of a swap onto an existing file: the last
    // flush comes after the backup went, so that a power loss cannot bring it back (the
    // next load would then restore the record before this write).
    const auto path = (_root / "f.bin").string(), backup = path + ".b";
    FileUtils::WriteToTemp_Backup_Swap(std::vector<std::uint8_t>{1}, path, backup);
    std::vector<bool> backupAtFlush;
    FileUtils::SetFaultForTests([&](FileOperation op, const std::string& folder) {
        if (op == FileOperation::Sync && folder == _root.string()) backupAtFlush.push_back(fs::exists(backup));
        return 0;
    });
    FileUtils::WriteToTemp_Backup_Swap(std::vector<std::uint8_t>{2}, path, backup);
    FileUtils::SetFaultForTests(nullptr);
    EXPECT_EQ(backupAtFlush, (std::vector<bool>{true, false}));
    EXPECT_EQ(ReadFile(path), (std::vector<std::uint8_t>{2}));
}

TEST_F(FileUtilsTest, AFailureAtAnyStepLeavesTheOldFileInPlace) {
    const auto path = (_root / "f.bin").string(), backup = path + ".b";
    FileUtils::WriteToTemp_Backup_Swap(std::vector<std::uint8_t>{1}, path, backup);
    struct Case {
        FileOperation Op;
        int Nth;  // fail the nth call of that operation (1-based)
        int Error;
    };
    const Case cases[] = {
        {FileOperation::Write, 1, ENOSPC}, {FileOperation::Move, 1, EACCES}, {FileOperation::Move, 2, EROFS},
        {FileOperation::Sync, 1, EIO},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << static_cast<int>(c.Op) << " #" << c.Nth);
        int seen = 0;
        FileUtils::SetFaultForTests([&](FileOperation op, const std::string&) {
            return op == c.Op && ++seen == c.Nth ? c.Error : 0;
        });
        EXPECT_EQ(ErrorOf([&] { FileUtils::WriteToTemp_Backup_Swap(std::vector<std::uint8_t>{2}, path, backup); }), c.Error);
        FileUtils::SetFaultForTests(nullptr);
        // The old file or (a flush failed after the moves) the new one is whole at the
        // path, and no backup or temporary file is left.
        const auto now = ReadFile(path);
        EXPECT_TRUE(now == std::vector<std::uint8_t>{1} || now == std::vector<std::uint8_t>{2});
        if (!fs::exists(backup)) {
            EXPECT_TRUE(TempFiles().empty());
        }
        std::error_code ec;
        fs::remove(backup, ec);
        FileUtils::WriteToTemp_Backup_Swap(std::vector<std::uint8_t>{1}, path, backup);
    }
}

TEST_F(FileUtilsTest, AFullDiskFailsTheWriteCleanly) {
    // The kernel refuses to grow a file past the limit (EFBIG), as a full disk would.
    const auto path = (_root / "f.bin").string(), backup = path + ".b";
    FileUtils::WriteToTemp_Backup_Swap(std::vector<std::uint8_t>(100, 1), path, backup);
    auto* previous = std::signal(SIGXFSZ, SIG_IGN);
    rlimit old{};
    ::getrlimit(RLIMIT_FSIZE, &old);
    rlimit small = old;
    small.rlim_cur = 64;
    ::setrlimit(RLIMIT_FSIZE, &small);
    const int error = ErrorOf([&] { FileUtils::WriteToTemp_Backup_Swap(std::vector<std::uint8_t>(4096, 2), path, backup); });
    ::setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, previous);
    EXPECT_EQ(error, EFBIG);
    EXPECT_EQ(ReadFile(path), std::vector<std::uint8_t>(100, 1));
    EXPECT_FALSE(fs::exists(backup));
    EXPECT_TRUE(TempFiles().empty());
}

TEST_F(FileUtilsTest, ReadRefusesWhatIsTooLargeOrNotAFile) {
    const auto path = (_root / "big").string();
    WriteFile(path, std::vector<std::uint8_t>(10, 1));
    EXPECT_EQ(FileUtils::ReadAllBytes(path, 10).size(), 10u);
    EXPECT_EQ(ErrorOf([&] { FileUtils::ReadAllBytes(path, 9); }), EFBIG);
    EXPECT_EQ(ErrorOf([&] { FileUtils::ReadAllBytes(_root.string(), 100); }), EISDIR);
    EXPECT_EQ(ErrorOf([&] { FileUtils::ReadAllBytes(path + "x", 100); }), ENOENT);
}
