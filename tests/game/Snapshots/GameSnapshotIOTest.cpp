// Snapshot file names and the file operations: atomic replacement, a failed write that
// keeps the old file, unreadable files deleted on load.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "GameModels/GameSnapshotIO.h"
#include "engine/Core/Files.h"
#include "engine/Core/Log.h"
#include "engine/Core/Paths.h"
#include "engine/Core/Runtime.h"
#include "support/TestRuntime.h"

using namespace GameBase::Nonogram;
using GameModels::GameSnapshot;
using GameModels::GameSnapshotIO;
using GameModels::GameSnapshotPath;
namespace fs = std::filesystem;

namespace {

// Lets the tests write plain numbers for level indices.
NonogramLevelKey Key(NonogramDifficulty d, int index) { return {d, static_cast<NonogramLevelIndex>(index)}; }

// Reads the raw bytes, without going through the snapshot code under test. A file that cannot be
// opened gives an empty vector, the same as an empty file.
std::vector<std::uint8_t> Read(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// Puts chosen bytes in place without the checks of Save, creating the folder if needed. An
// existing file is overwritten.
void Write(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream file(path, std::ios::binary);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Points the cache at a folder named after the running test, so files left by one test cannot be
// seen by another.
class GameSnapshotIOTest : public ::testing::Test {
protected:
    void SetUp() override {
        _cache = fs::path(ZEL_BINARY_DIR) / "test-cache" / ::testing::UnitTest::GetInstance()->current_test_info()->name();
        // A run that was cut short may have left files here, and several tests count or list what
        // is in the folder.
        fs::remove_all(_cache);
        Engine::Paths::SetCacheFolder(_cache);
    }
    void TearDown() override {
        // The hook is static. A test that stops at a failed assertion leaves it set, and the saves
        // of the next test would then go through it.
        Engine::Files::SetBeforeRenameHookForTests(nullptr);
        fs::remove_all(_cache);
    }
    fs::path _cache;
};

}  // namespace

TEST_F(GameSnapshotIOTest, FileNames) {
    // Ends in a separator, because the file names are appended to it directly.
    const std::string root = (_cache / "tmp").string() + "/";
    EXPECT_EQ(GameSnapshotPath::GetRoot(), root);
    struct Case {
        NonogramLevelKey Key;
        const char* Name;
    };
    // N or H gives the difficulty and the index is padded to four digits, so Hard 37 becomes
    // H0037. The same index in both difficulties thus gives two files.
    const Case cases[] = {
        {Key(NonogramDifficulty::Normal, 0), "N0000.snap"},
        {Key(NonogramDifficulty::Hard, 37), "H0037.snap"},
        {Key(NonogramDifficulty::Normal, 779), "N0779.snap"},
        {Key(NonogramDifficulty::Hard, 527), "H0527.snap"},
        {Key(NonogramDifficulty::Normal, 9999), "N9999.snap"},
    };
    for (const auto& c : cases) EXPECT_EQ(GameSnapshotPath::Get(c.Key), root + c.Name);
    // The buffer is rewritten at each call: an earlier result is not disturbed.
    const std::string first = GameSnapshotPath::Get(Key(NonogramDifficulty::Hard, 1));
    // The result is dropped on purpose: only the rewriting of the buffer matters for the check
    // that follows.
    GameSnapshotPath::Get(Key(NonogramDifficulty::Normal, 2));
    EXPECT_EQ(first, root + "H0001.snap");
    // An index of five digits keeps a name of its own.
    EXPECT_EQ(GameSnapshotPath::Get(Key(NonogramDifficulty::Normal, 12345)), root + "N12345.snap");

    // A folder that already ends in "/" gets no second one (the folder is read once per
    // runtime).
    ZelTest::RestartTestRuntime();
    Engine::Paths::SetCacheFolder(_cache.string() + "/");
    // root was built from the folder without the trailing separator, so a doubled one would make
    // the two names differ.
    EXPECT_EQ(GameSnapshotPath::Get(Key(NonogramDifficulty::Normal, 0)), root + "N0000.snap");
}

TEST_F(GameSnapshotIOTest, SaveLoadAndDelete) {
    const auto key = Key(NonogramDifficulty::Hard, 37);
    EXPECT_FALSE(GameSnapshotIO::Exists(key));
    // 100 cells make a 10 x 10 board: one byte for the wrong guesses and 25 for the cells.
    const GameSnapshot written(std::vector<FillState>(100, FillState::Negative), 4);
    ASSERT_TRUE(GameSnapshotIO::Save(key, written));
    EXPECT_TRUE(GameSnapshotIO::Exists(key));
    // The file is exactly the snapshot's bytes, with no header or ending of its own.
    EXPECT_EQ(Read(GameSnapshotPath::Get(key)), written.Bytes);

    GameSnapshot loaded;
    ASSERT_TRUE(GameSnapshotIO::TryLoad(key, loaded));
    EXPECT_EQ(loaded, written);

    // A second save replaces the file, leaving no temporary file behind.
    const GameSnapshot second(std::vector<FillState>(100, FillState::Blank), 5);
    ASSERT_TRUE(GameSnapshotIO::Save(key, second));
    EXPECT_EQ(Read(GameSnapshotPath::Get(key)), second.Bytes);
    // Counts every entry whatever its name, so a leftover temporary would make it 2.
    int files = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(GameSnapshotPath::GetRoot())) ++files;
    EXPECT_EQ(files, 1);

    GameSnapshotIO::Delete(key);
    EXPECT_FALSE(GameSnapshotIO::Exists(key));
    EXPECT_NO_THROW(GameSnapshotIO::Delete(key));  // nothing to delete
}

TEST_F(GameSnapshotIOTest, AFailedWriteIsReportedAndKeepsTheOldSnapshot) {
    const auto key = Key(NonogramDifficulty::Normal, 3);
    const GameSnapshot old(std::vector<FillState>(25, FillState::Positive), 1);
    // Without a first file in place there would be nothing for the failed save to keep.
    ASSERT_TRUE(GameSnapshotIO::Save(key, old));

    // Returning false stops the write just before the new file would take the old one's name,
    // which is the last moment at which the old file is still whole.
    Engine::Files::SetBeforeRenameHookForTests([](const fs::path&) { return false; });
    Engine::LogCapture log;
    const GameSnapshot newer(std::vector<FillState>(25, FillState::Blank), 9);
    // The failure is returned as well as logged, so a caller can act on it.
    EXPECT_FALSE(GameSnapshotIO::Save(key, newer));
    EXPECT_TRUE(log.Contains("[GameSnapshotIO] 스냅샷 파일을 저장하지 못했습니다: " + GameSnapshotPath::Get(key)));
    Engine::Files::SetBeforeRenameHookForTests(nullptr);

    GameSnapshot loaded;
    ASSERT_TRUE(GameSnapshotIO::TryLoad(key, loaded));
    // Equal in full: the old file was neither truncated nor partly replaced.
    EXPECT_EQ(loaded, old);
}

TEST_F(GameSnapshotIOTest, LoadingMissingAndBadFiles) {
    Engine::LogCapture log;
    // Starts with content, so the check for an empty result shows that TryLoad cleared it.
    GameSnapshot snapshot(std::vector<FillState>(25, FillState::Positive), 1);
    // Missing: false, an empty snapshot, nothing logged.
    EXPECT_FALSE(GameSnapshotIO::TryLoad(Key(NonogramDifficulty::Normal, 8), snapshot));
    EXPECT_TRUE(snapshot.Bytes.empty());
    EXPECT_TRUE(log.Lines().empty());

    // A file of 9 bytes: reported, deleted, false.
    const std::string path = GameSnapshotPath::Get(Key(NonogramDifficulty::Normal, 9));
    // No board has 9 bytes: a 5 x 5 board takes 8 and a 6 x 6 board 10.
    Write(path, std::vector<std::uint8_t>(9, 0));
    // Filled again, because the load before this one emptied it.
    snapshot = GameSnapshot(std::vector<FillState>(25, FillState::Positive), 1);
    EXPECT_FALSE(GameSnapshotIO::TryLoad(path, snapshot));
    EXPECT_TRUE(snapshot.Bytes.empty());
    // Deleting the file keeps it from being reported again at the next load.
    EXPECT_FALSE(fs::exists(path));
    ASSERT_FALSE(log.Lines().empty());
    EXPECT_EQ(log.Lines().back().Level, Engine::LogLevel::Exception);
    EXPECT_TRUE(log.Contains("length"));

    // A folder where the file should be cannot be read as one.
    const std::string odd = GameSnapshotPath::Get(Key(NonogramDifficulty::Hard, 9));
    // The path exists but is a directory, so this is neither the missing file nor the bad content
    // of the cases above. The answer must still be false, not an exception.
    fs::create_directories(odd);
    EXPECT_FALSE(GameSnapshotIO::TryLoad(odd, snapshot));
}

TEST_F(GameSnapshotIOTest, DeleteAllTakesOnlySnapFiles) {
    // The cells are value-initialised, which gives Blank, stored as 0.
    ASSERT_TRUE(GameSnapshotIO::Save(Key(NonogramDifficulty::Normal, 1), GameSnapshot(std::vector<FillState>(25), 0)));
    ASSERT_TRUE(GameSnapshotIO::Save(Key(NonogramDifficulty::Hard, 2), GameSnapshot(std::vector<FillState>(25), 0)));
    const std::string other = GameSnapshotPath::GetRoot() + "notes.txt";
    // A file in the same folder but without the .snap ending; it has to survive.
    Write(other, {1, 2, 3});
    GameSnapshotIO::DeleteAll();
    EXPECT_FALSE(GameSnapshotIO::Exists(Key(NonogramDifficulty::Normal, 1)));
    EXPECT_FALSE(GameSnapshotIO::Exists(Key(NonogramDifficulty::Hard, 2)));
    EXPECT_TRUE(fs::exists(other));
}

// Writers killed before their rename leave temporary files; the next save and the
// next listing of the folder remove them, and keep everything else.
TEST_F(GameSnapshotIOTest, TemporariesOfKilledWritersAreRemoved) {
    // Each writer is a child process that saves and is ended by the hook just before its rename,
    // so the temporary file stays. _exit runs no destructors and no exit handlers, which could
    // clean up or run the rest of the test program in the child.
    const auto leaveTemporaries = [](int writers) {
        for (int i = 0; i < writers; ++i) {
            const pid_t child = ::fork();
            if (child == 0) {
                Engine::Files::SetBeforeRenameHookForTests([](const fs::path&) -> bool { ::_exit(0); });
                // The hook ends the child inside this call. The exit after it is reached only if
                // the save returns, and keeps the child from going on with the parent's test.
                GameSnapshotIO::Save(Key(NonogramDifficulty::Normal, i), GameSnapshot(std::vector<FillState>(25), 0));
                ::_exit(1);
            }
            ::waitpid(child, nullptr, 0);
        }
    };
    // Recognises temporaries with the engine's own name test, so this helper does not depend on
    // how they are named.
    const auto temporaries = [] {
        int n = 0;
        for (const auto& entry : fs::directory_iterator(GameSnapshotPath::GetRoot()))
            n += Engine::Files::IsTemporaryName(entry.path().filename().string());
        return n;
    };
    // A finished snapshot that has to come through all the cleaning below.
    ASSERT_TRUE(GameSnapshotIO::Save(Key(NonogramDifficulty::Hard, 7), GameSnapshot(std::vector<FillState>(25), 3)));
    const std::string other = GameSnapshotPath::GetRoot() + "notes.txt";
    Write(other, {1, 2, 3});

    // Each writer cleans up after those killed before it: only the last one's is left.
    leaveTemporaries(5);
    // The five writers use the indices 0 to 4, so without cleaning there would be five files. An
    // assertion, since with none left the next checks would prove nothing.
    ASSERT_EQ(temporaries(), 1);
    // A save that completes removes the last leftover and renames its own temporary, so none
    // remain.
    ASSERT_TRUE(GameSnapshotIO::Save(Key(NonogramDifficulty::Normal, 0), GameSnapshot(std::vector<FillState>(25), 1)));
    EXPECT_EQ(temporaries(), 0);
    EXPECT_TRUE(GameSnapshotIO::Exists(Key(NonogramDifficulty::Hard, 7)));

    // One more leftover, this time to be removed by DeleteAll instead of by a save.
    leaveTemporaries(1);
    ASSERT_EQ(temporaries(), 1);
    GameSnapshotIO::DeleteAll();
    EXPECT_EQ(temporaries(), 0);
    EXPECT_TRUE(fs::exists(other));
}
