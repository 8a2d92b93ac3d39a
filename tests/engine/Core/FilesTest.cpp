// The atomic write: temporary files that interrupted writers left behind are cleaned
// up, and the folder is flushed after the rename.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/Core/Files.h"

using Engine::Files;
namespace fs = std::filesystem;

namespace {

class FilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        _folder = fs::path(ZEL_BINARY_DIR) / "test-files" / ::testing::UnitTest::GetInstance()->current_test_info()->name();
        fs::remove_all(_folder);
        fs::create_directories(_folder);
    }
    void TearDown() override {
        Files::SetBeforeRenameHookForTests(nullptr);
        Files::SetFolderSyncHookForTests(nullptr);
        fs::remove_all(_folder);
    }
    void Touch(const std::string& name) { std::ofstream(_folder / name) << "stale"; }
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(_folder)) names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    // The id of a process that has ended.
    static long DeadPid() {
        const pid_t child = ::fork();
        if (child == 0) ::_exit(0);
        ::waitpid(child, nullptr, 0);
        return static_cast<long>(child);
    }
    fs::path _folder;
};

}  // namespace

TEST_F(FilesTest, TemporaryNames) {
    const struct {
        const char* Name;
        bool Temporary;
    } cases[] = {
        {"prefs.json.tmp123_0", true}, {"N0003.snap.tmp4_17", true}, {"x.tmp1_2", true},
        {"prefs.json", false},         {"a.tmp", false},             {"a.tmp12", false},
        {"a.tmp_3", false},            {"a.tmp12_", false},          {"x.tmpab_1", false},
        {".tmp1_2", false},            {"pack.tmp", false},          {"a.tmp1_2x", false},
        {"a.tmp1234567890_1", false},
    };
    for (const auto& c : cases) EXPECT_EQ(Files::IsTemporaryName(c.Name), c.Temporary) << c.Name;
}

TEST_F(FilesTest, AKilledWritersTemporaryIsRemovedByTheNextWrite) {
    // A writer process dies after writing its temporary file, before the rename.
    const pid_t child = ::fork();
    if (child == 0) {
        Files::SetBeforeRenameHookForTests([](const fs::path&) -> bool { ::_exit(0); });
        Files::WriteAtomic(_folder / "prefs.json", std::string_view("half"));
        ::_exit(1);
    }
    ::waitpid(child, nullptr, 0);
    const auto left = Names();
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0].rfind("prefs.json.tmp" + std::to_string(child) + "_", 0), 0u) << left[0];

    ASSERT_TRUE(Files::WriteAtomic(_folder / "other.bin", std::string_view("x")));
    EXPECT_EQ(Names(), std::vector<std::string>{"other.bin"});
}

TEST_F(FilesTest, OnlyStaleTemporariesAreRemoved) {
    const std::string dead = std::to_string(DeadPid());
    const std::string running = std::to_string(static_cast<long>(::getppid()));
    Touch("a.bin.tmp" + dead + "_3");     // stale: its writer has ended
    Touch("b.bin.tmp" + running + "_0");  // another process is still writing it
    Touch("notes.tmp");                   // not ours
    Touch("a.bin");
    fs::create_directories(_folder / ("dir.tmp" + dead + "_1"));  // a folder is never ours
    EXPECT_EQ(Files::RemoveStaleTemporaries(_folder), 1);
    EXPECT_EQ(Names(), (std::vector<std::string>{"a.bin", "b.bin.tmp" + running + "_0", "dir.tmp" + dead + "_1", "notes.tmp"}));

    // This process's own temporary is stale once no write uses it (a write that failed
    // before its rename), and left alone while a write does.
    Files::SetBeforeRenameHookForTests([&](const fs::path& temp) {
        EXPECT_EQ(Files::RemoveStaleTemporaries(_folder), 0) << "the write in progress keeps " << temp;
        EXPECT_TRUE(fs::exists(temp));
        return false;
    });
    EXPECT_FALSE(Files::WriteAtomic(_folder / "c.bin", std::string_view("c")));
    Files::SetBeforeRenameHookForTests(nullptr);
    EXPECT_EQ(Files::RemoveStaleTemporaries(_folder), 1);
    EXPECT_EQ(Files::RemoveStaleTemporaries(_folder / "missing"), 0);
}

TEST_F(FilesTest, TheFolderIsFlushedAfterTheRename) {
    std::vector<fs::path> synced;
    std::string contentWhenSynced;
    Files::SetFolderSyncHookForTests([&](const fs::path& folder, bool ok) {
        synced.push_back(folder);
        EXPECT_TRUE(ok);
        contentWhenSynced = Files::ReadAllText(_folder / "sub" / "a.txt").value_or("<missing>");
    });
    ASSERT_TRUE(Files::WriteAtomic(_folder / "sub" / "a.txt", std::string_view("new")));
    EXPECT_EQ(synced, std::vector<fs::path>{_folder / "sub"});
    EXPECT_EQ(contentWhenSynced, "new") << "flushed after the rename";

    // A write that fails before the rename flushes nothing.
    synced.clear();
    Files::SetBeforeRenameHookForTests([](const fs::path&) { return false; });
    EXPECT_FALSE(Files::WriteAtomic(_folder / "sub" / "a.txt", std::string_view("newer")));
    EXPECT_TRUE(synced.empty());
    EXPECT_EQ(Files::ReadAllText(_folder / "sub" / "a.txt").value_or("<missing>"), "new");
}
