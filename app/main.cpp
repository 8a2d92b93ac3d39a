// zelmora: the game's entry point.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

#include "engine/Core/FrameLoop.h"
#include "engine/Core/Log.h"
#include "engine/Core/Paths.h"
#include "engine/Core/PlayerPrefs.h"

namespace {

struct Options {
    bool Headless = false;
    long Frames = -1;  // run until closed
    std::string DataDir, CacheDir;
};

void Usage() {
    std::puts(
        "usage: zelmora [--headless] [--frames N] [--data-dir DIR] [--cache-dir DIR]\n"
        "  --headless       run the frame loop without a window\n"
        "  --frames N       stop after N frames\n"
        "  --data-dir DIR   keep saves and settings in DIR instead of $XDG_DATA_HOME/zelmora\n"
        "  --cache-dir DIR  keep the cache in DIR instead of $XDG_CACHE_HOME/zelmora");
}

bool Parse(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        auto next = [&](std::string& out) {
            if (i + 1 >= argc) return false;
            out = argv[++i];
            return true;
        };
        std::string v;
        if (a == "--headless") o.Headless = true;
        else if (a == "--frames" && next(v)) {
            char* end = nullptr;
            o.Frames = std::strtol(v.c_str(), &end, 10);
            if (!end || *end || o.Frames < 0) return false;
        } else if (a == "--data-dir" && next(v)) o.DataDir = v;
        else if (a == "--cache-dir" && next(v)) o.CacheDir = v;
        else if (a == "--help" || a == "-h") { Usage(); std::exit(0); }
        else return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    Options opt;
    if (!Parse(argc, argv, opt)) {
        Usage();
        return 2;
    }
    if (!opt.DataDir.empty()) Engine::Paths::SetDataFolder(opt.DataDir);
    if (!opt.CacheDir.empty()) Engine::Paths::SetCacheFolder(opt.CacheDir);
    Engine::PlayerPrefs::OpenDefault();

    auto& loop = Engine::FrameLoop::Main();
    const double frame = 1.0 / 60.0;
    auto last = std::chrono::steady_clock::now();
    for (long n = 0; opt.Frames < 0 || n < opt.Frames; ++n) {
        auto now = std::chrono::steady_clock::now();
        double real = std::chrono::duration<double>(now - last).count();
        last = now;
        // The game clock never jumps more than a third of a second in one frame.
        loop.Step(opt.Headless ? frame : std::min(real, 1.0 / 3.0), real);
        if (!opt.Headless) std::this_thread::sleep_for(std::chrono::milliseconds(16));
    }
    Engine::PlayerPrefs::Save();
    return 0;
}
