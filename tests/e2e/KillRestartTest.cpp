// The real game program, killed with SIGKILL and started again on the same data folder:
// nothing it had saved is lost. Each round starts the built program headless on a fresh
// folder with a scripted run (the title's tap, then cheats at fixed frames that change
// the record, each written by the save system on the next frame, uploaded to the local
// cloud stand-in in some rounds) and lets it kill itself at a seeded random point:
// either at the start of a frame, or just before one of the save store's file steps
// (in the middle of a save: before the temporary file is written, between the moves
// of the backup swap, before either folder flush). Some rounds then kill the first
// restart too, during the load's repair of the interrupted write. The last restart
// must start cleanly (no new record, no notice of a restored or unreadable save, no
// faulted archive, no backup left) with the record the killed run last reported as
// saved (its journal's "saved" line comes only after the save is durable), or the one
// it was writing when it died; the cloud copy, when there is one, must be a whole
// record of that run too.
//
// A failure prints the seed and the round's kill point. ZEL_KILL_SEED=<seed> replays a
// seed; the command lines are printed with each round.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "GameModels/UserData.h"
#include "GameServices/CloudSaveManager.h"
#include "GameServices/SaveJournal.h"
#include "GameServices/UserDataIO.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

// The scripted run: the title's tap, then record changes at fixed frames (one save each).
const std::vector<std::string> Script = {
    "--tap", "60",  "--cheat", "bond:1@200",    "--cheat", "bond:2@250", "--cheat", "cats@300",
    "--cheat", "bond:3@350", "--cheat", "interiors@400", "--cheat", "bond:4@450", "--cheat", "bond:5@500",
};
constexpr long RunFrames = 700;      // the killed run would end here
constexpr long RestartFrames = 320;  // the restart enters the tower and quits
constexpr int Rounds = 12;
constexpr int Parallel = 4;  // rounds run at once

struct Exit {
    bool Killed = false;  // ended by SIGKILL
    int Code = -1;        // the exit code otherwise
    std::string Describe() const { return Killed ? "killed by SIGKILL" : "exit code " + std::to_string(Code); }
};

// One journal line: the event and its key=value fields.
struct Entry {
    std::string Event;
    std::map<std::string, std::string> Fields;
};

std::vector<Entry> ReadJournal(const fs::path& path) {
    std::vector<Entry> entries;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        Entry e;
        words >> e.Event;
        std::string field;
        while (words >> field) {
            const auto eq = field.find('=');
            if (eq != std::string::npos) e.Fields[field.substr(0, eq)] = field.substr(eq + 1);
        }
        entries.push_back(std::move(e));
    }
    return entries;
}

std::string Join(const std::vector<std::string>& args) {
    std::string text;
    for (const auto& a : args) text += (text.empty() ? "" : " ") + a;
    return text;
}

// Starts the program with its output in a file; 0 when it could not be started.
pid_t StartGame(const std::vector<std::string>& args, const fs::path& output) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    std::vector<std::string> all = args;
    std::vector<char*> argv;
    for (auto& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    const int spawned = ::posix_spawn(&pid, all[0].c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    return spawned == 0 ? pid : 0;
}

Exit WaitGame(pid_t pid) {
    Exit exit;
    if (pid <= 0) return exit;
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (WIFSIGNALED(status)) exit.Killed = WTERMSIG(status) == SIGKILL;
    else if (WIFEXITED(status)) exit.Code = WEXITSTATUS(status);
    return exit;
}

Exit RunGame(const std::vector<std::string>& args, const fs::path& output) { return WaitGame(StartGame(args, output)); }

std::string Tail(const fs::path& path) {
    std::ifstream in(path);
    std::vector<std::string> lines;
    std::string line;
    while (std::getline(in, line)) lines.push_back(line);
    std::string text;
    for (std::size_t i = lines.size() > 15 ? lines.size() - 15 : 0; i < lines.size(); ++i) text += lines[i] + "\n";
    return text;
}

std::vector<std::uint8_t> ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// One round's plan, drawn before any round runs so that a seed replays all of them.
struct Round {
    int Index = 0;
    bool InSave = false;  // killed before a file step of a save, else at a frame
    long KillAt = 0;
    bool Cloud = false;   // the local cloud signed in: every save is uploaded too
    long RepairKillStep = 0;  // > 0: a backup left behind also kills the first restart there
    std::string Describe(unsigned seed) const {
        return "seed " + std::to_string(seed) + ", round " + std::to_string(Index) + ": " +
               (InSave ? "--kill-at-step " : "--kill-at ") + std::to_string(KillAt) + (Cloud ? ", cloud signed in" : "");
    }
};

class KillRestart : public testing::Test {
protected:
    void SetUp() override {
        _root = fs::path(ZEL_BINARY_DIR) / "kill_restart";
        std::error_code ec;
        fs::remove_all(_root, ec);
        fs::create_directories(_root);
    }
    void TearDown() override {
        // The folders stay after a failure, for a look at what the kill left.
        if (!HasFailure()) {
            std::error_code ec;
            fs::remove_all(_root, ec);
        }
    }

    std::vector<std::string> GameArgs(const fs::path& folder, const fs::path& journal, long frames) const {
        return {ZEL_GAME_PROGRAM, "--headless", "--frames", std::to_string(frames), "--data-dir", (folder / "data").string(),
                "--cache-dir", (folder / "cache").string(), "--save-log", journal.string()};
    }

    void RunRound(const Round& round, unsigned seed, std::atomic<int>& repairsKilled) const;

    fs::path _root;
};

void KillRestart::RunRound(const Round& round, unsigned seed, std::atomic<int>& repairsKilled) const {
    SCOPED_TRACE(round.Describe(seed));
    const fs::path folder = _root / ("round" + std::to_string(round.Index));
    fs::create_directories(folder / "data" / "Cloud");
    if (round.Cloud) std::ofstream(folder / "data" / "Cloud" / "account.json") << R"({"signedIn": true, "playerId": "local-kill"})";

    const fs::path journal = folder / "killed.txt";
    auto args = GameArgs(folder, journal, RunFrames);
    args.insert(args.end(), Script.begin(), Script.end());
    args.push_back(round.InSave ? "--kill-at-step" : "--kill-at");
    args.push_back(std::to_string(round.KillAt));
    std::printf("round %d: %s\n", round.Index, Join(args).c_str());
    const Exit exit = RunGame(args, folder / "killed-output.txt");
    ASSERT_TRUE(exit.Killed) << exit.Describe() << "\n" << Tail(folder / "killed-output.txt");

    // What the killed run had saved (durably), and the write it was in, if any.
    std::optional<std::string> saved, writing;
    std::set<std::string> everWritten;
    for (const Entry& e : ReadJournal(journal)) {
        if (e.Event == "saving") {
            writing = e.Fields.at("digest");
            everWritten.insert(*writing);
        }
        if (e.Event == "saved") {
            saved = e.Fields.at("digest");
            writing.reset();
        }
    }

    // A kill inside the backup swap leaves the backup behind; then the first restart may
    // be killed too, in the middle of the load's repair. The next restart must still be
    // whole.
    if (round.RepairKillStep > 0 && fs::exists(folder / "data" / "UserData.bin.b")) {
        auto repair = GameArgs(folder, folder / "repair.txt", RestartFrames);
        repair.push_back("--kill-at-step");
        repair.push_back(std::to_string(round.RepairKillStep));
        if (RunGame(repair, folder / "repair-output.txt").Killed) ++repairsKilled;
    }

    const fs::path restartJournal = folder / "restart.txt";
    auto restart = GameArgs(folder, restartJournal, RestartFrames);
    restart.push_back("--tap");
    restart.push_back("60");
    const Exit restartExit = RunGame(restart, folder / "restart-output.txt");
    ASSERT_FALSE(restartExit.Killed);
    ASSERT_EQ(restartExit.Code, 0) << Tail(folder / "restart-output.txt");

    const auto entries = ReadJournal(restartJournal);
    const Entry* loaded = nullptr;
    const Entry* quit = nullptr;
    for (const Entry& e : entries) {
        if (e.Event == "loaded" && !loaded) loaded = &e;
        if (e.Event == "quit") quit = &e;
        if (e.Event == "saving") everWritten.insert(e.Fields.at("digest"));
    }
    ASSERT_NE(loaded, nullptr) << "the restart loads a record";
    EXPECT_EQ(loaded->Fields.at("restored"), "0") << "no notice of a save restored from the archive";
    EXPECT_EQ(loaded->Fields.at("unreadable"), "0") << "no notice of an unreadable save";
    if (saved) {
        EXPECT_EQ(loaded->Fields.at("new"), "0") << "the saved record is not replaced by a new one";
        const std::string& digest = loaded->Fields.at("digest");
        EXPECT_TRUE(digest == *saved || (writing && digest == *writing))
            << "loaded " << digest << ", the last save was " << *saved << (writing ? ", the one being written " + *writing : "");
    } else if (loaded->Fields.at("new") == "0") {
        // Nothing reported saved, yet a record was there: the one the kill interrupted.
        EXPECT_TRUE(writing && loaded->Fields.at("digest") == *writing);
    }
    ASSERT_NE(quit, nullptr) << "the restart reaches the tower and quits";
    EXPECT_EQ(quit->Fields.at("dirty"), "0") << "quitting writes what was left to save";

    // The store as the restart left it: one whole record, no backup, nothing faulted.
    const fs::path data = folder / "data";
    EXPECT_FALSE(fs::exists(data / "UserData.bin.b"));
    if (saved) {
        ASSERT_TRUE(fs::exists(data / "UserData.bin"));
        EXPECT_NO_THROW((void)GameServices::UserDataIO::ReadRecordFile((data / "UserData.bin").string()));
    }
    std::error_code ec;
    if (fs::is_directory(data / "UserDataArchive", ec)) {
        for (const auto& archived : fs::directory_iterator(data / "UserDataArchive")) {
            EXPECT_EQ(archived.path().string().find("_Faulted"), std::string::npos) << archived.path();
            EXPECT_NO_THROW((void)GameServices::UserDataIO::ReadRecordFile(archived.path().string())) << archived.path();
        }
    }

    // The cloud copy, when one was written, is a whole record that one of the runs wrote.
    const fs::path cloudFile = data / "Cloud" / "Data.bin";
    if (fs::exists(cloudFile)) {
        const auto text = ReadBytes(cloudFile);
        const auto record = GameServices::CloudSaveManager::DecodeContents(std::string(text.begin(), text.end()));
        ASSERT_TRUE(static_cast<bool>(record.Bytes)) << "the cloud copy decodes";
        const auto bytes = record.Bytes();
        EXPECT_NO_THROW((void)GameModels::UserData::Create(bytes));
        EXPECT_TRUE(everWritten.count(GameServices::SaveJournal::Digest(bytes))) << "the cloud copy is a record that was saved";
    }
}

TEST_F(KillRestart, AKilledRunLosesNothingItSaved) {
    unsigned seed = 20261228u;
    if (const char* replay = std::getenv("ZEL_KILL_SEED")) seed = static_cast<unsigned>(std::strtoul(replay, nullptr, 10));
    std::printf("kill-restart seed %u (ZEL_KILL_SEED=%u replays it)\n", seed, seed);
    std::mt19937 gen(seed);

    // The file steps of each save of the scripted run, from a run without a kill: the
    // kills in a save are drawn among them.
    std::vector<std::vector<long>> saveSteps;
    {
        const fs::path folder = _root / "reference";
        const fs::path journal = folder / "journal.txt";
        fs::create_directories(folder);
        auto args = GameArgs(folder, journal, RunFrames);
        args.insert(args.end(), Script.begin(), Script.end());
        const Exit exit = RunGame(args, folder / "output.txt");
        ASSERT_FALSE(exit.Killed);
        ASSERT_EQ(exit.Code, 0) << Join(args) << "\n" << Tail(folder / "output.txt");
        for (const Entry& e : ReadJournal(journal)) {
            if (e.Event == "saving") saveSteps.emplace_back();
            if (e.Event == "step" && !saveSteps.empty()) saveSteps.back().push_back(std::stol(e.Fields.at("n")));
        }
        ASSERT_GE(saveSteps.size(), 7u) << "each change of the script is saved";
        for (const auto& steps : saveSteps) ASSERT_GE(steps.size(), 3u) << "a save is a write, its moves and flushes";
    }

    // Half the rounds die in a save: a random save, at each of its steps in turn. The
    // others die at a random frame of the run. Every third round has the cloud.
    std::vector<Round> rounds(Rounds);
    int inSave = 0;
    for (int i = 0; i < Rounds; ++i) {
        Round& r = rounds[i];
        r.Index = i;
        r.InSave = i % 2 == 0;
        if (r.InSave) {
            const auto& steps = saveSteps[std::uniform_int_distribution<std::size_t>(0, saveSteps.size() - 1)(gen)];
            r.KillAt = steps[static_cast<std::size_t>(inSave++) % steps.size()];
        } else {
            r.KillAt = std::uniform_int_distribution<long>(150, RunFrames - 100)(gen);
        }
        r.Cloud = i % 3 == 1;
        r.RepairKillStep = std::uniform_int_distribution<long>(1, 4)(gen);
    }

    // A few rounds at a time, each in its own folder.
    std::atomic<int> repairsKilled{0};
    for (int first = 0; first < Rounds; first += Parallel) {
        std::vector<std::thread> workers;
        for (int i = first; i < std::min(Rounds, first + Parallel); ++i)
            workers.emplace_back([&, i] { RunRound(rounds[i], seed, repairsKilled); });
        for (auto& w : workers) w.join();
    }
    std::printf("kill-restart: %d rounds, %d first restarts killed in the repair\n", Rounds, repairsKilled.load());
}

}  // namespace
