// The save file, its backup and the archive folder: names, writing, the repair of an
// interrupted write, the recovery order on load, and hostile files.
#include <gtest/gtest.h>

#include <filesystem>
#include <random>

#include "Core/Chrono.h"
#include "Framework/FileUtils.h"
#include "Framework/TempPath.h"
#include "GameServices/UserDataArchive.h"
#include "GameServices/UserDataIO.h"
#include "SaveStoreSupport.h"
#include "engine/Core/Log.h"

using namespace SaveStoreSupport;
using GameModels::UserData;
using GameServices::UserDataArchive;
using GameServices::UserDataArchiveMode;
using GameServices::UserDataIO;
namespace fs = std::filesystem;

namespace {

// The log capture is a member, so it listens from before the test body starts, and gtest builds a
// new fixture for each test, so each test starts with its own capture. Many tests here save a
// record, disturb the files by hand, load, and then compare bytes, file names and log lines.
class UserDataStoreTest : public StoreFixture {
protected:
    // Saves the record and gives the bytes a load must give back.
    std::vector<std::uint8_t> SaveGold(int gold) {
        auto record = RecordWithGold(gold);
        // Save returns the bytes it wrote to disk. Normalised brings them into the form that
        // Flat() gives after a load, so compare this result with Load()->Flat() and not with the
        // file.
        return Normalised(UserDataIO::Save(DataPath(), ArchiveDir(), *record));
    }
    std::shared_ptr<UserData> Load() {
        std::shared_ptr<UserData> loaded;
        // ASSERT_TRUE needs a void function, so a failed load is recorded here and the call goes
        // on; the returned pointer can then be null.
        EXPECT_TRUE(UserDataIO::TryLoad(DataPath(), ArchiveDir(), loaded));
        return loaded;
    }
    std::string ArchiveNamed(const std::string& name, const std::vector<std::uint8_t>& bytes) {
        // ArchiveDir() ends in a slash, so the name is appended as it is.
        const std::string path = ArchiveDir() + name;
        WriteFile(path, bytes);
        return path;
    }
    Engine::LogCapture _log;
};

}  // namespace

TEST_F(UserDataStoreTest, PathsAndArchiveNames) {
    EXPECT_EQ(DataPath(), (_root / "data" / "UserData.bin").string());
    EXPECT_EQ(ArchiveDir(), (_root / "data" / "UserDataArchive").string() + "/");

    // The scripted value becomes the first counter of the session. The second archive below asks
    // for no further random value: it takes the next number, 4821378.
    UserDataArchive::SetRandomSourceForTests(std::make_shared<ScriptedRandom>(std::vector<int>{4821377}));
    const auto source = _root / "source.bin";
    EXPECT_FALSE(UserDataArchive::Archive(source.string(), ArchiveDir(), UserDataArchiveMode::Copy, false));
    EXPECT_EQ(UserDataArchive::SessionUniqueArchiveFileIndex(), -1) << "a missing source does not start the counter";
    EXPECT_TRUE(_log.Contains("[UserDataArchive] 주어진 파일이 존재하지 않습니다. 아카이브 요청을 무시합니다."));

    WriteFile(source, {1, 2, 3});
    const auto first = UserDataArchive::Archive(source.string(), ArchiveDir(), UserDataArchiveMode::Copy, false);
    // Copies and moves, good and faulted files, all share one counter. The faulted flag adds only
    // the suffix after the number.
    const auto second = UserDataArchive::Archive(source.string(), ArchiveDir(), UserDataArchiveMode::Move, true);
    ASSERT_TRUE(first && second);
    // ArchiveDir() ends in a slash and Archive adds its own, so the exact string holds two. The
    // date and time in the name come from the fixture's clock.
    EXPECT_EQ(*first, ArchiveDir() + "/UserData_240517_093005_4821377.bin");
    EXPECT_EQ(*second, ArchiveDir() + "/UserData_240517_093005_4821378_Faulted.bin");
    EXPECT_FALSE(fs::exists(source)) << "moved";
    EXPECT_EQ(ReadFile(*first), (std::vector<std::uint8_t>{1, 2, 3}));
    EXPECT_EQ(ReadFile(*second), (std::vector<std::uint8_t>{1, 2, 3}));
    EXPECT_TRUE(UserDataArchive::IsNotFaulted(*first));
    EXPECT_TRUE(UserDataArchive::IsFaulted(*second));
    EXPECT_EQ(UserDataArchive::GetArchiveFileList(ArchiveDir()).size(), 2u);
    // A folder that does not exist counts as an empty one, so callers need not create it before
    // listing.
    EXPECT_TRUE(UserDataArchive::GetArchiveFileList((_root / "none").string()).empty());
}

TEST_F(UserDataStoreTest, ArchiveCounterStartsBelowTenMillionAndNeverReplacesAnArchive) {
    const auto source = _root / "source.bin";
    WriteFile(source, {7});
    UserDataArchive::Archive(source.string(), ArchiveDir(), UserDataArchiveMode::Copy, false);
    // After an archive the index already points at the next number, so the number just used is one
    // less.
    const int start = UserDataArchive::SessionUniqueArchiveFileIndex() - 1;
    EXPECT_GE(start, 0);
    EXPECT_LT(start, 10'000'000);

    // A file of another run already holds the next name: it stays, the next number is used.
    Relaunch();
    // The clock has not moved and the counter starts at the same number again, so the first name
    // tried is the one on disk. The archive has to step on to start + 1 instead of writing over
    // it.
    UserDataArchive::SetRandomSourceForTests(std::make_shared<ScriptedRandom>(std::vector<int>{start}));
    const auto path = UserDataArchive::Archive(source.string(), ArchiveDir(), UserDataArchiveMode::Copy, false);
    ASSERT_TRUE(path);
    EXPECT_EQ(fs::path(*path).filename().string(), "UserData_240517_093005_" + std::to_string(start + 1) + ".bin");
    EXPECT_EQ(ArchiveNames().size(), 2u);
}

TEST_F(UserDataStoreTest, NewestArchiveIsChosenByDateTimeAndCounter) {
    struct Case {
        std::vector<std::string> Names;
        bool IncludeFaulted;
        const char* Expected;  // null: none
    };
    // Date comes first, then time, then the counter compared as a number: 17 beats 9 although text
    // order would put 9 last, and 093006_1 beats 093005_99. Names with a malformed part, another
    // prefix or another extension do not compete, however new they look.
    const Case cases[] = {
        {{"UserData_240517_093005_9.bin", "UserData_240517_093005_17.bin"}, false, "UserData_240517_093005_17.bin"},
        {{"UserData_240517_093006_1.bin", "UserData_240517_093005_99.bin"}, false, "UserData_240517_093006_1.bin"},
        {{"UserData_240518_000000_1.bin", "UserData_240517_235959_5.bin"}, false, "UserData_240518_000000_1.bin"},
        {{"UserData_240517_093005_1.bin", "UserData_240517_093005_2_Faulted.bin"}, false, "UserData_240517_093005_1.bin"},
        {{"UserData_240517_093005_1.bin", "UserData_240517_093005_2_Faulted.bin"}, true, "UserData_240517_093005_2_Faulted.bin"},
        {{"UserData_240517_093005_1_Faulted.bin"}, false, nullptr},
        {{"UserData_x_093005_5.bin", "UserData_2405170_9_9x.bin", "Other_240517_093005_5.bin", "UserData_240101_000000_1.bin"},
         false, "UserData_240101_000000_1.bin"},
        {{"UserData_250101_000000_1.txt", "UserData_240101_000000_1.bin"}, false, "UserData_240101_000000_1.bin"},
    };
    for (const auto& c : cases) {
        // The folder goes away between cases, so a file of the case before cannot win the next
        // one.
        fs::remove_all(ArchiveDir());
        for (const auto& name : c.Names) ArchiveNamed(name, {1});
        std::string latest;
        const bool found = UserDataArchive::TryGetLatestArchivedFilePath(ArchiveDir(), c.IncludeFaulted, latest);
        EXPECT_EQ(found, c.Expected != nullptr) << c.Names.front();
        if (c.Expected) {
            EXPECT_EQ(fs::path(latest).filename().string(), c.Expected);
        }
    }
    std::string latest;
    fs::remove_all(ArchiveDir());
    EXPECT_FALSE(UserDataArchive::TryGetLatestArchivedFilePath(ArchiveDir(), true, latest));
}

TEST_F(UserDataStoreTest, ArchivedDateTimeIsReadFromTheName) {
    Core::DateTime t;
    // The doubled slash is the form that Archive returns, so the parser has to cope with it.
    ASSERT_TRUE(UserDataArchive::TryParseArchivedDateTime("/a//UserData_240517_093005_12.bin", t));
    EXPECT_EQ(t, Core::DateTime(2024, 5, 17, 9, 30, 5, 0, Core::DateTimeKind::Utc));
    EXPECT_FALSE(UserDataArchive::TryParseArchivedDateTime("/a/UserData_241317_093005_12.bin", t)) << "month 13";
    // A failed parse resets the output: t still held the date of the successful parse above.
    EXPECT_EQ(t, Core::DateTime());
    EXPECT_FALSE(UserDataArchive::TryParseArchivedDateTime("/a/UserData.bin", t));
}

TEST_F(UserDataStoreTest, FirstLaunchLoadsNothingAndWritesNothing) {
    std::shared_ptr<UserData> loaded;
    EXPECT_FALSE(UserDataIO::TryLoad(DataPath(), ArchiveDir(), loaded));
    EXPECT_EQ(loaded, nullptr);
    // fs::is_empty throws on a missing path, so the data folder itself has to be there. A failed
    // load must leave neither an archive folder nor an empty save file in it.
    EXPECT_TRUE(fs::is_empty(_root / "data"));
}

TEST_F(UserDataStoreTest, SaveStampsReplacesAndLeavesNoBackupOrTemporaryFile) {
    auto record = RecordWithGold(100);
    const auto bytes = UserDataIO::Save(DataPath(), ArchiveDir(), *record);
    // The stamp is written into the caller's record, not into a copy. The fixture's clock stands
    // still between calls to Advance, so the exact comparison holds.
    EXPECT_EQ(record->SaveTimestamp, Core::Chrono::Now());
    EXPECT_EQ(ReadFile(DataPath()), bytes);
    EXPECT_FALSE(fs::exists(BackupPath())) << "the first write moves the file into place without a backup";

    _clock->Advance(5);
    // A save file exists now, so this write replaces it by way of the backup, and the backup has
    // to be gone when Save returns.
    const auto second = SaveGold(200);
    EXPECT_FALSE(fs::exists(BackupPath()));
    EXPECT_TRUE(TempFiles().empty());
    EXPECT_TRUE(ArchiveNames().empty());
    EXPECT_EQ(Load()->Flat(), second);
    EXPECT_FALSE(_log.Contains("백업파일이 더이상 존재하지 않습니다"));
}

TEST_F(UserDataStoreTest, InterruptedWriteIsRepairedOnLoad) {
    // The save file moved to the backup and then a torn new file at the save path; or
    // the backup alone (the crash came between the two moves).
    const auto old = SaveGold(100);
    for (bool tornFilePresent : {true, false}) {
        SCOPED_TRACE(tornFilePresent);
        // The second round renames the save file that the first round's repair put back, so it
        // depends on the first round having worked.
        fs::rename(DataPath(), BackupPath());
        if (tornFilePresent) WriteFile(DataPath(), {1, 2, 3});
        // Archives pile up over the rounds, so the count is taken anew each time. The torn file
        // adds one archive; a backup alone is moved back and adds none.
        const auto before = ArchiveNames().size();
        EXPECT_EQ(Load()->Flat(), old);
        EXPECT_FALSE(fs::exists(BackupPath()));
        EXPECT_EQ(ArchiveNames().size(), before + (tornFilePresent ? 1 : 0));
        EXPECT_TRUE(_log.Contains("[UserDataIO] 백업파일이 존재합니다."));
    }
}

TEST_F(UserDataStoreTest, LeftoverBackupDuringARunIsRepairedOnce) {
    const auto old = SaveGold(100);
    // Save file and backup now both exist before a write starts, a state that a finished write
    // does not leave behind.
    fs::copy_file(DataPath(), BackupPath());
    const auto newer = SaveGold(200);
    EXPECT_TRUE(_log.Contains("이미 .bak 파일이 존재합니다."));
    EXPECT_FALSE(fs::exists(BackupPath()));
    EXPECT_EQ(ArchiveNames().size(), 2u) << "both the save file and the backup are kept";
    // Without this the message of the first repair would still be found, and the check that it is
    // absent would fail.
    _log.Clear();
    SaveGold(300);
    EXPECT_FALSE(_log.Contains("이미 .bak 파일이 존재합니다.")) << "repaired once, then normal writes";
    EXPECT_EQ(ArchiveNames().size(), 2u);
    (void)old;
    (void)newer;
}

TEST_F(UserDataStoreTest, UnreadableSaveFileIsArchivedFaultedAndTheNewestGoodArchiveLoads) {
    const auto older = SaveGold(100);
    UserDataArchive::Archive(DataPath(), ArchiveDir(), UserDataArchiveMode::Copy, false);
    // The steps of the clock give the two good archives and the later faulted one different times,
    // so their order does not rest on the counter.
    _clock->Advance(60);
    const auto newer = SaveGold(200);
    UserDataArchive::Archive(DataPath(), ArchiveDir(), UserDataArchiveMode::Copy, false);
    _clock->Advance(60);
    const std::vector<std::uint8_t> junk = {9, 9, 9, 9, 9};
    WriteFile(DataPath(), junk);

    EXPECT_EQ(Load()->Flat(), newer);
    EXPECT_TRUE(_log.Contains("[UserDataIO] 데이터를 읽는데 실패했습니다. 주어진 데이터를 아카이브합니다: "));
    std::string faulted;
    // With faulted files included, the junk is the newest archive, because the load above put it
    // there after the last step of the clock. Its bytes are kept unchanged.
    ASSERT_TRUE(UserDataArchive::TryGetLatestArchivedFilePath(ArchiveDir(), true, faulted));
    EXPECT_TRUE(UserDataArchive::IsFaulted(faulted));
    EXPECT_EQ(ReadFile(faulted), junk);
    EXPECT_EQ(ArchiveNames().size(), 3u) << "the good archives remain";
    (void)older;
}

TEST_F(UserDataStoreTest, BadArchivesAreMarkedFaultedAndOlderOnesTried) {
    const auto good = SaveGold(100);
    // Move takes the save file away, so the load has to turn to the archives.
    UserDataArchive::Archive(DataPath(), ArchiveDir(), UserDataArchiveMode::Move, false);
    _clock->Advance(60);
    // This name is two minutes later than that of the good archive, so it is tried first and has
    // to fail before the good one gets its turn.
    const auto badPath = ArchiveDir() + "UserData_240517_093205_5.bin";
    WriteFile(badPath, {1, 2, 3, 10});

    EXPECT_EQ(Load()->Flat(), good);
    EXPECT_FALSE(fs::exists(badPath));
    int faulted = 0;
    // ArchiveNames gives bare names without the folder, which IsFaulted accepts too. Each match
    // adds one.
    for (const auto& n : ArchiveNames()) faulted += UserDataArchive::IsFaulted(n);
    EXPECT_EQ(faulted, 1);

    // Only faulted copies left and no save file: a new record is due.
    fs::remove(DataPath());
    for (const auto& n : ArchiveNames())
        if (UserDataArchive::IsNotFaulted(n)) fs::remove(ArchiveDir() + n);
    std::shared_ptr<UserData> loaded;
    EXPECT_FALSE(UserDataIO::TryLoad(DataPath(), ArchiveDir(), loaded));
    EXPECT_FALSE(fs::exists(DataPath()));
}

TEST_F(UserDataStoreTest, MissingSaveFileTakesTheArchiveOfTheGreaterCounterInOneSecond) {
    // The archives are written by hand from Flat() and not through Save, so the expected bytes
    // need the same normalising as in SaveGold.
    const auto with17 = Normalised(RecordWithGold(17)->Flat());
    ArchiveNamed("UserData_240517_093005_9.bin", RecordWithGold(9)->Flat());
    ArchiveNamed("UserData_240517_093005_17.bin", RecordWithGold(17)->Flat());
    EXPECT_EQ(Load()->Flat(), with17);
    EXPECT_TRUE(fs::exists(DataPath()));
    EXPECT_EQ(ArchiveNames().size(), 2u) << "restoring copies; the archive remains";
}

TEST_F(UserDataStoreTest, HostileFilesNeverCrashAndNeverReplaceGoodProgress) {
    const auto goodBytes = RecordWithGold(4242)->Flat();
    // The fixed seed gives the same random bytes on each run, so a failure can be repeated.
    std::mt19937 gen(7);
    std::vector<std::uint8_t> random(3000);
    for (auto& b : random) b = static_cast<std::uint8_t>(gen());
    auto anotherVersion = goodBytes;
    // The last byte holds the version, and 11 makes this copy another version. The huge and
    // truncated copies end in 10, so they have to be refused for their size or content.
    anotherVersion.back() = 11;
    // One byte above the limit is the smallest size that has to be refused.
    std::vector<std::uint8_t> huge(UserDataIO::MaxRecordFileSize + 1, 0);
    huge.back() = 10;
    auto truncated = std::vector<std::uint8_t>(goodBytes.begin(), goodBytes.begin() + goodBytes.size() / 2);
    truncated.push_back(10);
    auto flipped = goodBytes;
    // Bytes 8, 45, 82 and so on are inverted; the first eight stay as they were.
    for (std::size_t i = 8; i < flipped.size(); i += 37) flipped[i] ^= 0xFF;

    const std::pair<const char*, std::vector<std::uint8_t>> hostile[] = {
        {"empty", {}}, {"random", random}, {"another version", anotherVersion}, {"huge", huge},
        {"truncated", truncated}, {"flipped bytes", flipped},
    };
    for (const auto& [what, bytes] : hostile) {
        SCOPED_TRACE(what);
        fs::remove_all(_root / "data");
        ArchiveNamed("UserData_240101_000000_1.bin", goodBytes);
        // The hostile copy is the save file and, newer, an archive as well.
        WriteFile(DataPath(), bytes);
        // The load has to refuse the save file, then this archive of May, before it reaches the
        // good one of January.
        ArchiveNamed("UserData_240517_000000_1.bin", bytes);
        auto loaded = Load();
        ASSERT_NE(loaded, nullptr);
        EXPECT_EQ(GoldOf(*loaded), 4242);
        // The restored save file equals the archive byte for byte: it is copied, not written anew
        // with a fresh stamp.
        EXPECT_EQ(ReadFile(DataPath()), goodBytes);
    }
}

TEST_F(UserDataStoreTest, AsIsWritesAndLoads) {
    auto record = RecordWithGold(5);
    const auto path = UserDataIO::SaveAsIsToTemp(*record);
    EXPECT_EQ(fs::path(path).parent_path().string(), Framework::TempPath::Root());
    std::shared_ptr<UserData> loaded;
    ASSERT_TRUE(UserDataIO::TryLoadAsIs(path, loaded));
    EXPECT_EQ(GoldOf(*loaded), 5);
    // A missing file gives false, while an unreadable one throws, as the check below shows.
    // TryLoadAsIs has no archives to fall back on, so callers have to handle both.
    EXPECT_FALSE(UserDataIO::TryLoadAsIs(path + "x", loaded));
    WriteFile(path, {1});
    EXPECT_THROW(UserDataIO::TryLoadAsIs(path, loaded), std::exception);

    UserDataIO::ArchiveAsIs(*record, ArchiveDir());
    ASSERT_EQ(ArchiveNames().size(), 1u);
    // Save file and archive folder both exist before the clearing, so the checks below show that
    // it removed them.
    UserDataIO::Save(DataPath(), ArchiveDir(), *record);
    UserDataIO::Debug_Clear(DataPath(), ArchiveDir());
    EXPECT_FALSE(fs::exists(DataPath()));
    EXPECT_FALSE(fs::exists(ArchiveDir()));
}
