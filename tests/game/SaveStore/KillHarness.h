#pragma once
// The kill loop shared by the kill test and its benchmark: a child process saves
// records in a loop (KillChild/SaveWriterChild.cpp) and is killed with SIGKILL at a
// random moment; then this process loads the store as the game would at its next
// start. The load must give a whole record, the last one the child reported saved or
// the one it was writing, never nothing and never an older or a new empty one.
// The caller sets the data and cache folders, installs the tables and writes the
// first record (its gold is the counter) before the first run.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "GameModels/UserData.h"
#include "GameServices/UserDataIO.h"
#include "engine/Core/Paths.h"

extern char** environ;

namespace KillHarness {

struct Result {
    int Kills = 0;
    int KillsMidRun = 0;  // kills after the child had saved at least once in that run
    std::string Failure;  // empty when every load was right
};

inline int GoldOf(const GameModels::UserData& record) { return static_cast<int>(record.Wallet->Gold().Raw()); }

// Runs `kills` child runs. Stops at the first wrong load.
inline Result Run(const std::string& childPath, int kills, unsigned seed) {
    using GameServices::UserDataIO;
    Result result;
    std::mt19937 gen(seed);
    const std::string data = Engine::Paths::DataFolder().string();
    const std::string cache = Engine::Paths::CacheFolder().string();

    std::shared_ptr<GameModels::UserData> loaded;
    if (!UserDataIO::TryLoad(UserDataIO::GetDefaultDataPath(), UserDataIO::GetDefaultArchiveDir(), loaded)) {
        result.Failure = "no first record";
        return result;
    }
    int confirmed = GoldOf(*loaded);

    for (int run = 0; run < kills; ++run) {
        int fds[2];
        if (::pipe2(fds, O_CLOEXEC) != 0) {
            result.Failure = "pipe";
            return result;
        }
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        std::vector<std::string> args = {childPath, data, cache};
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        pid_t pid = 0;
        const int spawned = ::posix_spawn(&pid, childPath.c_str(), &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        ::close(fds[1]);
        if (spawned != 0) {
            ::close(fds[0]);
            result.Failure = "spawn: " + std::to_string(spawned);
            return result;
        }

        // Most runs are killed while saving (after the first report, a few hundred
        // microseconds to some milliseconds later); one in eight at any moment of its
        // start.
        std::vector<std::uint8_t> reported;
        auto drain = [&](int timeoutMs) {
            pollfd p{fds[0], POLLIN, 0};
            while (::poll(&p, 1, timeoutMs) > 0) {
                std::uint8_t buffer[4096];
                const ssize_t n = ::read(fds[0], buffer, sizeof buffer);
                if (n <= 0) break;
                reported.insert(reported.end(), buffer, buffer + n);
                timeoutMs = 0;
            }
        };
        if (gen() % 8 == 0) {
            std::this_thread::sleep_for(std::chrono::microseconds(gen() % 30000));
        } else {
            for (int waited = 0; reported.size() < 4 && waited < 10000; waited += 5) drain(5);
            std::this_thread::sleep_for(std::chrono::microseconds(gen() % 4000));
        }
        ::kill(pid, SIGKILL);
        int status = 0;
        ::waitpid(pid, &status, 0);
        drain(0);
        ::close(fds[0]);
        ++result.Kills;
        if (WIFEXITED(status)) {
            result.Failure = "the writer stopped by itself with code " + std::to_string(WEXITSTATUS(status));
            return result;
        }
        if (reported.size() >= 4) {
            ++result.KillsMidRun;
            std::uint32_t last = 0;
            std::memcpy(&last, reported.data() + (reported.size() / 4 - 1) * 4, 4);
            confirmed = static_cast<int>(last);
        }

        if (!UserDataIO::TryLoad(UserDataIO::GetDefaultDataPath(), UserDataIO::GetDefaultArchiveDir(), loaded)) {
            result.Failure = "run " + std::to_string(run) + ": nothing loaded";
            return result;
        }
        const int gold = GoldOf(*loaded);
        if (gold != confirmed && gold != confirmed + 1) {
            result.Failure = "run " + std::to_string(run) + ": loaded gold " + std::to_string(gold) + ", expected " +
                             std::to_string(confirmed) + " or " + std::to_string(confirmed + 1);
            return result;
        }
        confirmed = gold;
    }
    return result;
}

}  // namespace KillHarness
