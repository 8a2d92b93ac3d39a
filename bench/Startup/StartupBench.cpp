// The game's start-up from outside the process, on the display in $DISPLAY:
//   BM_ProcessStart          fork + exec + exit of /bin/true (the floor of any launch)
//   BM_GameStartup           the game, with the counters
//     map_ms                 launch to the first top-level window mapped (MapNotify)
//     ready_ms               launch to the title accepting taps (record, texts, tables loaded)
//     rss_mib                resident memory at the title, 0.3 s after it is ready
//     map_ratio, ready_ratio the times over /bin/true's start measured in the same run
// Each run of the game gets fresh data and cache folders (a first launch).
#include <benchmark/benchmark.h>

#include <X11/Xlib.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
double Ms(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double, std::milli>(b - a).count(); }

pid_t Spawn(const std::vector<std::string>& argv, int stdoutFd) {
    pid_t pid = fork();
    if (pid == 0) {
        if (stdoutFd >= 0) dup2(stdoutFd, 1);
        int devnull = open("/dev/null", O_WRONLY);
        if (devnull >= 0) dup2(devnull, 2);
        std::vector<char*> args;
        for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        execv(args[0], args.data());
        _exit(127);
    }
    return pid;
}

double TrueStartMs() {
    const auto t0 = Clock::now();
    pid_t pid = Spawn({"/bin/true"}, -1);
    int status = 0;
    waitpid(pid, &status, 0);
    return Ms(t0, Clock::now());
}

long RssKb(pid_t pid) {
    char path[64], line[256];
    std::snprintf(path, sizeof path, "/proc/%d/status", static_cast<int>(pid));
    FILE* f = std::fopen(path, "r");
    if (!f) return -1;
    long v = -1;
    while (std::fgets(line, sizeof line, f))
        if (!std::strncmp(line, "VmRSS:", 6)) v = std::atol(line + 6);
    std::fclose(f);
    return v;
}

void BM_ProcessStart(benchmark::State& state) {
    for (auto _ : state) state.SetIterationTime(TrueStartMs() / 1000.0);
}
BENCHMARK(BM_ProcessStart)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_GameStartup(benchmark::State& state) {
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        state.SkipWithError("no display: run bench/Startup/run.sh (it starts Xvfb)");
        return;
    }
    XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
    const std::string root = (std::filesystem::temp_directory_path() / ("zel-startup-" + std::to_string(getpid()))).string();
    double mapSum = 0, readySum = 0, trueSum = 0, rssSum = 0;
    int runs = 0;
    for (auto _ : state) {
        std::filesystem::remove_all(root);
        trueSum += TrueStartMs();
        int pipeFds[2];
        if (pipe(pipeFds) != 0) {
            state.SkipWithError("no pipe");
            break;
        }
        XSync(display, True);  // drop the events of earlier runs
        const auto t0 = Clock::now();
        std::vector<std::string> argv = {ZEL_GAME_PATH, "--report-startup", "--data-dir", root + "/data", "--cache-dir", root + "/cache"};
        // ZEL_STARTUP_ARGS adds flags (one word each), to compare other start screens.
        if (const char* extra = std::getenv("ZEL_STARTUP_ARGS")) {
            std::string word;
            for (const char* c = extra;; ++c) {
                if (*c == ' ' || *c == 0) {
                    if (!word.empty()) argv.push_back(word);
                    word.clear();
                    if (*c == 0) break;
                } else {
                    word += *c;
                }
            }
        }
        pid_t pid = Spawn(argv, pipeFds[1]);
        close(pipeFds[1]);
        double mapMs = -1, readyMs = -1;
        std::string out;
        const auto deadline = t0 + std::chrono::seconds(10);
        while ((mapMs < 0 || readyMs < 0) && Clock::now() < deadline) {
            while (mapMs < 0 && XPending(display)) {
                XEvent e;
                XNextEvent(display, &e);
                if (e.type == MapNotify && !e.xmap.override_redirect) mapMs = Ms(t0, Clock::now());
            }
            pollfd fds[2] = {{ConnectionNumber(display), POLLIN, 0}, {pipeFds[0], POLLIN, 0}};
            if (poll(fds, 2, 5) > 0 && (fds[1].revents & POLLIN)) {
                char buf[512];
                ssize_t n = read(pipeFds[0], buf, sizeof buf);
                if (n > 0) {
                    out.append(buf, static_cast<size_t>(n));
                    if (readyMs < 0 && out.find("title-ready") != std::string::npos) readyMs = Ms(t0, Clock::now());
                    // A start screen other than the title is ready when its window shows.
                    if (readyMs < 0 && std::getenv("ZEL_STARTUP_ARGS") && out.find("window-shown") != std::string::npos)
                        readyMs = Ms(t0, Clock::now());
                }
            }
        }
        usleep(300'000);
        const long rss = RssKb(pid);
        kill(pid, SIGTERM);
        int status = 0;
        waitpid(pid, &status, 0);
        close(pipeFds[0]);
        if (mapMs < 0 || readyMs < 0) {
            state.SkipWithError("the game did not map a window or become ready within 10 s");
            break;
        }
        state.SetIterationTime(readyMs / 1000.0);
        mapSum += mapMs;
        readySum += readyMs;
        rssSum += static_cast<double>(rss) / 1024.0;
        ++runs;
    }
    std::filesystem::remove_all(root);
    XCloseDisplay(display);
    if (runs == 0) return;
    state.counters["map_ms"] = mapSum / runs;
    state.counters["ready_ms"] = readySum / runs;
    state.counters["rss_mib"] = rssSum / runs;
    state.counters["true_ms"] = trueSum / runs;
    state.counters["map_ratio"] = mapSum / trueSum;
    state.counters["ready_ratio"] = readySum / trueSum;
}
BENCHMARK(BM_GameStartup)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace
