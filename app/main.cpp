// zelmora: the game's entry point.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <memory>
#include <thread>

#include <SDL.h>

#include "Demo/DemoScene.h"
#include "DemoLevel/DemoLevel.h"
#include "DemoPopups/DemoPopups.h"
#include "Info/ZelmoraAppInfo.h"
#include "engine/Core/AppInfo.h"
#include "engine/Core/Application.h"
#include "engine/Core/FrameLoop.h"
#include "engine/Core/Log.h"
#include "engine/Core/Paths.h"
#include "engine/Core/PlayerPrefs.h"
#include "engine/Input/Input.h"
#include "engine/Input/SdlInput.h"
#include "engine/Render/Renderer.h"
#include "engine/Core/Screen.h"
#include "engine/Scene/SceneManager.h"
#include "engine/UI/Canvas.h"

namespace {

struct Options {
    bool Headless = false;
    long Frames = -1;  // run until closed
    std::string DataDir, CacheDir, Screenshot, Level;
    bool CrossKeys = false;
};

void Usage() {
    std::puts(
        "usage: zelmora [--headless] [--frames N] [--screenshot PNG] [--data-dir DIR] [--cache-dir DIR]\n"
        "               [--level KEY [--cross-keys]]\n"
        "  --headless       run the frame loop without a window\n"
        "  --frames N       stop after N frames\n"
        "  --screenshot PNG save the last frame as a PNG picture (drawn offscreen when headless)\n"
        "  --data-dir DIR   keep saves and settings in DIR instead of $XDG_DATA_HOME/zelmora\n"
        "  --cache-dir DIR  keep the cache in DIR instead of $XDG_CACHE_HOME/zelmora\n"
        "  --level KEY      play one level: N12 is the 12th Normal level, H3 the 3rd Hard one\n"
        "  --cross-keys     start the level with the cross-key scheme (Tab switches)");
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
        else if (a == "--screenshot" && next(v)) o.Screenshot = v;
        else if (a == "--level" && next(v)) o.Level = v;
        else if (a == "--cross-keys") o.CrossKeys = true;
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
    Engine::AppInfo::Set(Zelmora::MakeAppInfo());
    if (!opt.DataDir.empty()) Engine::Paths::SetDataFolder(opt.DataDir);
    if (!opt.CacheDir.empty()) Engine::Paths::SetCacheFolder(opt.CacheDir);
    Engine::PlayerPrefs::OpenDefault();

    auto& loop = Engine::FrameLoop::Main();
    Engine::Presentation::Install(loop);

    // The window (or, headless with a screenshot asked for, an offscreen surface of the
    // reference size) and the scene shown until the game's title scene exists.
    std::unique_ptr<Engine::Renderer> renderer;
    if (!opt.Headless) {
        renderer = Engine::Renderer::CreateWindowed("zelmora", 540, 960);
        if (!renderer) {
            std::fputs("zelmora: no window could be opened (try --headless)\n", stderr);
            return 1;
        }
    } else if (!opt.Screenshot.empty()) {
        renderer = Engine::Renderer::CreateOffscreen(1080, 1920);
    }
    if (renderer) {
        Engine::Renderer::SetMain(renderer.get());
        Engine::Screen::SetResolution(renderer->Width(), renderer->Height());
        DemoScene::Register();
        Engine::SceneManager::LoadScene(DemoScene::Name);
        if (opt.Level.empty()) {
            App::DemoPopups::Install();
        } else {
            const auto key = App::DemoLevel::ParseLevelKey(opt.Level);
            if (!key) {
                std::fprintf(stderr, "zelmora: no level %s (N1 to N780, H1 to H528)\n", opt.Level.c_str());
                return 2;
            }
            if (!App::DemoLevel::Start(*key, opt.CrossKeys)) return 1;
        }
    }
    if (renderer && renderer->IsWindowed()) {
        Engine::Renderer* r = renderer.get();
        loop.Add(Engine::FramePhase::Input, [r] {
            int ww = 0, wh = 0;
            SDL_GetWindowSize(r->Window(), &ww, &wh);
            float scale = ww > 0 ? static_cast<float>(r->Width()) / static_cast<float>(ww) : 1.0f;
            Engine::SdlInput::Poll(r->Height(), scale);
        }, -2000);
    }
    const double frame = 1.0 / 60.0;
    auto last = std::chrono::steady_clock::now();
    for (long n = 0; (opt.Frames < 0 || n < opt.Frames) && !Engine::Application::IsQuitRequested(); ++n) {
        auto now = std::chrono::steady_clock::now();
        double real = std::chrono::duration<double>(now - last).count();
        last = now;
        // The game clock never jumps more than a third of a second in one frame.
        loop.Step(opt.Headless ? frame : std::min(real, 1.0 / 3.0), real);
        if (!opt.Headless) std::this_thread::sleep_for(std::chrono::milliseconds(16));
    }
    int rc = 0;
    if (renderer && !opt.Screenshot.empty()) {
        if (renderer->SavePng(opt.Screenshot)) std::printf("zelmora: screenshot saved to %s\n", opt.Screenshot.c_str());
        else rc = 1;
    }
    // A run that ends by its frame count quits too, so that what quitting saves is saved.
    if (!Engine::Application::IsQuitRequested()) Engine::Application::Quit();
    App::DemoPopups::Shutdown();
    Engine::PlayerPrefs::Save();
    return rc;
}
