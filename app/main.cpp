// zelmora: the game's entry point.
#include <algorithm>
#include <vector>
#include <atomic>
#include <cmath>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>
#include <functional>
#include <memory>

#include <signal.h>

#include <SDL.h>

#include "Demo/DemoScene.h"
#include "DemoCats/DemoCats.h"
#include "DemoFeatures/DemoFeatures.h"
#include "DemoLevel/DemoLevel.h"
#include "DemoPopups/DemoPopups.h"
#include "App/GameScenes.h"
#include "TowerScene/TowerScenes.h"
#include "TowerScene/TowerCollectionFeatures.h"
#include "App/StartupHooks.h"
#include "FrameworkScene/Audio/AudioServices.h"
#include "FrameworkScene/Audio/SfxPlayerInstance.h"
#include "FrameworkScene/Audio/Taptic.h"
#include "ServiceHooks.h"
#include "DemoStory/DemoStory.h"
#include "DemoGallery/DemoGallery.h"
#include "Info/ZelmoraAppInfo.h"
#include "Look/LookActions.h"
#include "Localization/FontStyle.h"
#include "Localization/GameLanguage.h"
#include "LocalizationScene/FontStyleText.h"
#include "TimelineUtils/TimelineHaptics.h"
#include "engine/Core/AppInfo.h"
#include "engine/Core/Application.h"
#include "engine/Core/FrameLoop.h"
#include "engine/Core/Log.h"
#include "engine/Core/Paths.h"
#include "engine/Core/PlayerPrefs.h"
#include "engine/Core/Runtime.h"
#include "engine/Core/Screen.h"
#include "engine/Input/Input.h"
#include "GameFeature.CheatPopup/CheatUtils.h"
#include "Framework/FileUtils.h"
#include "GameServices/SaveJournal.h"
#include "engine/Input/SdlInput.h"
#include "engine/Platform/SavedGameService.h"
#include "engine/Render/Renderer.h"
#include "engine/Scene/GameObject.h"
#include "engine/Scene/SceneManager.h"
#include "engine/UI/Selectable.h"
#include "engine/UI/Canvas.h"

namespace {

// The timeline's haptic markers give their impacts through the game's haptics.
class TimelineTaptic final : public TimelineUtils::IHaptics {
public:
    void Impact(TimelineUtils::ImpactFeedback strength) override {
        Framework::Taptic::Impact(static_cast<Framework::ImpactFeedback>(static_cast<int>(strength)));
    }
};

struct Options {
    bool Headless = false;
    long Frames = -1;  // run until closed
    std::string DataDir, CacheDir, CloudDir, Screenshot, Level, RemoteConfig, Popup;
    bool CrossKeys = false;
    bool Demo = false;
    bool ReportStartup = false;
    bool Story = false;
    int Gallery = -1;  // -1 off, 0 the lobby, else a theme key
    long TapFrame = -1;  // headless: a click at the screen's centre on this frame
    int GalleryLevel = 1;
    // Buttons to click by object name at a frame ("SettingsButton@150"), for looking.
    std::vector<std::pair<std::string, long>> Presses;
    // Popups to open by address at a frame ("NewCatPopup@300"), for looking.
    std::vector<std::pair<std::string, long>> Opens;
    long SolveFrame = -1;  // from this frame on, the open level is solved as a player would
    std::vector<std::string> Cheats;  // developer cheats for the tower's record
    std::vector<GameFeature::CheatPopup::CheatRequests::Later> LaterCheats;  // --cheat LIST@FRAME
    // Testing the saves: the journal of saves and loads, and where the program kills
    // itself with SIGKILL (a frame, or a step of the save store's file operations).
    std::string SaveLog;
    long KillAtFrame = -1, KillAtStep = -1;
};

void Usage() {
    std::puts(
        "usage: zelmora [--headless] [--frames N] [--screenshot PNG] [--data-dir DIR] [--cache-dir DIR] [--cloud-dir DIR]\n"
        "               [--remote-config URL]\n"
        "               [--demo | --level KEY [--cross-keys] | --story | --gallery | --gallery-theme N | --popup NAME] [--report-startup]\n"
        "               [--tap FRAME] [--press NAME@F] [--open ADDRESS@F] [--solve FRAME] [--cheat LIST[@F]]\n"
        "               [--save-log FILE] [--kill-at F | --kill-at-step N]\n"
        "  The game starts at its title; a click (or tap) enters the tower. Escape asks to quit,\n"
        "  F11 switches full screen.\n"
        "  --headless       run the frame loop without a window\n"
        "  --frames N       stop after N frames\n"
        "  --screenshot PNG save the last frame as a PNG picture (drawn offscreen when headless)\n"
        "  --data-dir DIR   keep saves and settings in DIR instead of $XDG_DATA_HOME/zelmora\n"
        "  --cache-dir DIR  keep the cache in DIR instead of $XDG_CACHE_HOME/zelmora\n"
        "  --cloud-dir DIR  the folder that stands in for the cloud saved game (default: Cloud in the data folder)\n"
        "  --remote-config URL  fetch the version configuration from URL (an https address\n"
        "                   ending in /; none by default, so nothing is fetched)\n"
        "  --level KEY      play one level: N12 is the 12th Normal level, H3 the 3rd Hard one\n"
        "  --cross-keys     start the level with the cross-key scheme (Tab switches)\n"
        "  --demo           show the engine's demonstration scene instead of the title\n"
        "  --report-startup print the milliseconds from process start to the first window\n"
        "                   frame and to the title accepting taps\n"
        "  --story          play a story with a choice, then the divine message\n"
        "  --gallery        open the level gallery with a sample record\n"
        "  --gallery-theme N[:L]  the same, on the page of theme N (1 to 132) at its level L\n"
        "  --popup NAME     look at a popup: settings, achievements or album\n"
        "  --tap FRAME      headless: click the screen's centre on that frame (the title's tap)\n"
        "  --press NAME@F   click the button object NAME at frame F (repeatable; F defaults to 150); without\n"
        "                   such a button, tap the active object NAME that takes taps (BubblePrefab: a cat's bubble)\n"
        "  --open ADDRESS@F open the popup of that address in the tower at frame F (repeatable; NewCatPopup)\n"
        "  --solve FRAME    from that frame on, skip the stories that play and fill the open level's picture\n"
        "                   cell by cell with the mouse (to reach the result card)\n"
        "  --cheat LIST     developer cheats applied to the record when the tower starts (comma-separated):\n"
        "                   cats (every cat moves in), interiors (every interior of the owned cats), bond:N (bonds at least N, 0 to 5)\n"
        "  --cheat LIST@F   the same at frame F of the run (repeatable), or once the tower runs after it\n"
        "  --save-log FILE  append a line to FILE for each save of the record (begun, and durable), the load at\n"
        "                   start-up, the record at quitting and each file step of the save store (for testing)\n"
        "  --kill-at F      kill the program with SIGKILL at the start of frame F (for testing the saves)\n"
        "  --kill-at-step N kill it with SIGKILL just before the save store's Nth file step (write, move,\n"
        "                   copy, remove or flush; counted from 1 as the --save-log step lines number them)");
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
        else if (a == "--cloud-dir" && next(v)) o.CloudDir = v;
        else if (a == "--remote-config" && next(v)) o.RemoteConfig = v;
        else if (a == "--screenshot" && next(v)) o.Screenshot = v;
        else if (a == "--level" && next(v)) o.Level = v;
        else if (a == "--cross-keys") o.CrossKeys = true;
        else if (a == "--demo") o.Demo = true;
        else if (a == "--report-startup") o.ReportStartup = true;
        else if (a == "--story") o.Story = true;
        else if (a == "--gallery") o.Gallery = 0;
        else if (a == "--gallery-theme" && next(v)) {
            char* end = nullptr;
            const long key = std::strtol(v.c_str(), &end, 10);
            long level = 1;
            if (end && *end == ':') level = std::strtol(end + 1, &end, 10);
            if (!end || *end || key < 1 || key > 132 || key == 20 || level < 1 || level > 12) return false;
            o.Gallery = static_cast<int>(key);
            o.GalleryLevel = static_cast<int>(level);
        }
        else if (a == "--popup" && next(v)) o.Popup = v;
        else if (a == "--tap" && next(v)) o.TapFrame = std::atol(v.c_str());
        else if (a == "--press" && next(v)) {
            const auto at = v.find('@');
            const long frame = at == std::string::npos ? 150 : std::strtol(v.c_str() + at + 1, nullptr, 10);
            if (frame <= 0) return false;
            o.Presses.emplace_back(v.substr(0, at), frame);
        } else if (a == "--open" && next(v)) {
            const auto at = v.find('@');
            const long frame = at == std::string::npos ? 150 : std::strtol(v.c_str() + at + 1, nullptr, 10);
            if (frame <= 0) return false;
            o.Opens.emplace_back(v.substr(0, at), frame);
        } else if (a == "--solve" && next(v)) {
            char* end = nullptr;
            o.SolveFrame = std::strtol(v.c_str(), &end, 10);
            if (!end || *end || o.SolveFrame < 0) return false;
        } else if (a == "--cheat" && next(v)) {
            long frame = -1;
            if (const auto at = v.find('@'); at != std::string::npos) {
                char* end = nullptr;
                frame = std::strtol(v.c_str() + at + 1, &end, 10);
                if (!end || *end || frame <= 0) return false;
                v.resize(at);
            }
            std::vector<std::string> names;
            for (std::size_t start = 0; start <= v.size();) {
                const std::size_t comma = std::min(v.find(',', start), v.size());
                if (comma > start) names.push_back(v.substr(start, comma - start));
                start = comma + 1;
            }
            try {
                GameFeature::CheatPopup::CheatUtils::Validate(names);
            } catch (const GameFeature::CheatPopup::CheatException& e) {
                std::fprintf(stderr, "zelmora: %s\n", e.what());
                return false;
            }
            if (frame < 0) o.Cheats.insert(o.Cheats.end(), names.begin(), names.end());
            else o.LaterCheats.push_back({frame, std::move(names)});
        } else if (a == "--save-log" && next(v)) o.SaveLog = v;
        else if ((a == "--kill-at" || a == "--kill-at-step") && next(v)) {
            char* end = nullptr;
            const long n = std::strtol(v.c_str(), &end, 10);
            if (!end || *end || n <= 0) return false;
            (a == "--kill-at" ? o.KillAtFrame : o.KillAtStep) = n;
        }
        else if (a == "--help" || a == "-h") { Usage(); std::exit(0); }
        else return false;
    }
    return true;
}

double MillisecondsSince(std::chrono::steady_clock::time_point t) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t).count();
}

// The window's frame loop: a frame only when something may change what is shown (input,
// a window event, or what the frame loop was asked for: something moving, a timer coming
// due), at most one a display refresh; in between the program sleeps in SDL's event wait.
std::atomic<bool> g_resized{false}, g_exposed{false};

int WatchWindow(void*, SDL_Event* e) {
    if (e->type == SDL_WINDOWEVENT) {
        if (e->window.event == SDL_WINDOWEVENT_SIZE_CHANGED) g_resized = true;
        if (e->window.event == SDL_WINDOWEVENT_EXPOSED) g_exposed = true;
    }
    return 1;
}

// `ran` frames were drawn already (before the window was made).
void RunWindowed(Engine::FrameLoop& loop, Engine::Renderer& renderer, long frames, long ran, const std::function<void()>& onShown) {
    using Clock = std::chrono::steady_clock;
    const double refresh = 1.0 / Engine::Application::TargetFrameRate();
    const Uint32 wakeEvent = SDL_RegisterEvents(1);
    if (wakeEvent != static_cast<Uint32>(-1)) {
        loop.SetWaker([wakeEvent] {
            SDL_Event e{};
            e.type = wakeEvent;
            SDL_PushEvent(&e);
        });
    }
    SDL_AddEventWatch(&WatchWindow, nullptr);
    auto last = Clock::now();
    bool shown = false;
    // The first frame is put in the window again a moment after it appeared: a display
    // server or compositor that took the window over only after the map shows it then.
    bool settle = false;
    Clock::time_point settleAt{};
    auto show = [&] {
        // The first frame is drawn before the window appears, then put in it at once.
        renderer.Show();
        shown = true;
        if (onShown) onShown();
        settle = true;
        settleAt = Clock::now() + std::chrono::milliseconds(8);
        if (!renderer.IsSoftware()) loop.RequestFrame();
    };
    if (ran > 0) {
        if (renderer.SyncWindowSize()) loop.RequestFrame();  // the window is not the size drawn: again
        else show();
    }
    for (long n = ran; (frames < 0 || n < frames) && !Engine::Application::IsQuitRequested(); ++n) {
        bool slept = false;
        // A run of a given number of frames draws them one after the other.
        if (frames >= 0) loop.RequestFrame();
        if (n > 0) {
            for (;;) {
                SDL_PumpEvents();
                // Window and system events change nothing a frame draws: a new size or an
                // uncovered window is handled here (the watch saw them), the rest dropped.
                SDL_FlushEvents(SDL_DISPLAYEVENT, SDL_SYSWMEVENT);
                SDL_FlushEvents(SDL_CLIPBOARDUPDATE, SDL_USEREVENT - 1);
                if (g_resized.exchange(false) && renderer.SyncWindowSize()) loop.RequestFrame();
                if (g_exposed.exchange(false) && !renderer.Repaint()) loop.RequestFrame();
                if (settle && Clock::now() >= settleAt) {
                    settle = false;
                    if (!renderer.Repaint()) loop.RequestFrame();
                }
                if (loop.FrameRequested() || SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT)) break;
                double realNow = loop.Clock().RealTime + std::chrono::duration<double>(Clock::now() - last).count();
                auto due = loop.NextFrameAt();
                double wait = due ? *due - realNow : 1.0;
                if (settle) wait = std::min(wait, std::chrono::duration<double>(settleAt - Clock::now()).count());
                if (wait <= 0) {
                    if (settle) continue;
                    break;
                }
                slept = !settle;
                SDL_WaitEventTimeout(nullptr, std::max(1, static_cast<int>(std::ceil(std::min(wait, 1.0) * 1000))));
            }
            // One frame a refresh: vsync paces a GPU window, otherwise we wait out the rest.
            if (!renderer.HasVsync() && n > 1) {
                double since = std::chrono::duration<double>(Clock::now() - last).count();
                if (since < refresh) SDL_Delay(static_cast<Uint32>((refresh - since) * 1000));
            }
        }
        auto now = Clock::now();
        double real = std::chrono::duration<double>(now - last).count();
        last = now;
        // The game clock never jumps more than a third of a second in one frame, unless the
        // loop slept because nothing was moving (then the time really passed for nothing).
        loop.Step(slept ? real : std::min(real, 1.0 / 3.0), real);
        if (!shown) show();
    }
    SDL_DelEventWatch(&WatchWindow, nullptr);
    loop.SetWaker(nullptr);
}

}  // namespace

int main(int argc, char** argv) {
    const auto started = std::chrono::steady_clock::now();
    Options opt;
    if (!Parse(argc, argv, opt)) {
        Usage();
        return 2;
    }
    Engine::AppInfo::Set(Zelmora::MakeAppInfo());
    // The game's one engine world: every engine and game service lives in it until main
    // returns (the renderer below goes first).
    Engine::Runtime runtime;
    if (!opt.DataDir.empty()) Engine::Paths::SetDataFolder(opt.DataDir);
    if (!opt.CacheDir.empty()) Engine::Paths::SetCacheFolder(opt.CacheDir);
    if (!opt.CloudDir.empty()) Engine::LocalSavedGameService::SetDefaultFolder(opt.CloudDir);
    Engine::PlayerPrefs::OpenDefault();

    auto& loop = Engine::FrameLoop::Main();
    if (!opt.SaveLog.empty() && !GameServices::SaveJournal::Open(opt.SaveLog)) {
        std::fprintf(stderr, "zelmora: the save log %s cannot be opened\n", opt.SaveLog.c_str());
        return 2;
    }
    if (opt.KillAtFrame > 0) {
        loop.Add(Engine::FramePhase::Input, [at = opt.KillAtFrame] {
            if (Engine::Time::frameCount() == at) ::raise(SIGKILL);
        }, -10000);
    }
    if (opt.KillAtStep > 0 || !opt.SaveLog.empty()) {
        // Every file step of the save store is numbered (and logged); the chosen one is
        // never taken.
        auto steps = std::make_shared<long>(0);
        Framework::FileUtils::SetFaultForTests([steps, at = opt.KillAtStep](Framework::FileOperation op, const std::string& path) {
            static constexpr const char* names[] = {"write", "move", "copy", "remove", "flush"};
            ++*steps;
            if (GameServices::SaveJournal::IsOpen())
                GameServices::SaveJournal::Write("step n=" + std::to_string(*steps) + " frame=" + std::to_string(Engine::Time::frameCount()) +
                                                 " op=" + names[static_cast<int>(op)] + " path=" + path);
            if (*steps == at) ::raise(SIGKILL);
            return 0;
        });
    }
    Engine::Presentation::Install(loop);

    // Sound: the device (SDL's dummy driver when headless; silent when none opens). The
    // game's services are reached by the app shell through its start-up hooks; the
    // title's service manager makes, ticks and drops the sound services through them.
    // In a window the device is opened once the window shows and the title is ready (or
    // half a second after the window showed, for a title that cannot start): SDL2_mixer's
    // loading and the device's start take ~25 ms that neither needs to wait for. What
    // started playing before goes on on the device (Engine::AudioSystem::UseSdlMixer).
    struct DeferredSound {
        bool Shown = false, TitleReady = false, Opened = false;
        std::chrono::steady_clock::time_point ShownAt{};
    } sound;
    const bool titleFirst = opt.Level.empty() && !opt.Demo && !opt.Story;
    if (opt.Headless) {
        Framework::AudioServices::OpenDevice(true);
    } else {
        loop.Add(Engine::FramePhase::Update, [&sound, titleFirst] {
            if (sound.Opened || !sound.Shown) return;
            if (titleFirst && !sound.TitleReady && std::chrono::steady_clock::now() - sound.ShownAt < std::chrono::milliseconds(500))
                return;
            sound.Opened = true;
            Framework::AudioServices::OpenDevice(false);
        }, -3000);
    }
    Zelmora::ServiceOptions services;
    services.Headless = opt.Headless;
    services.RemoteConfigEndpoint = opt.RemoteConfig;
    Zelmora::InstallServiceHooks(services);
    TimelineUtils::TimelineHaptics::Set(std::make_shared<TimelineTaptic>());

    // The window (or, headless with a screenshot asked for, an offscreen surface of the
    // reference size) and the scene shown until the game's title scene exists.
    // Drawn in software, the first frame is drawn while the display opens on another
    // thread, then the window is made for it.
    std::unique_ptr<Engine::Renderer> renderer;
    bool windowLater = false;
    if (!opt.Headless) {
        // The window is a 9:16 portrait that fits the display (at most 90% of its usable
        // height); the first frame is drawn at a likely size and again if the fit differs.
        if (Engine::Renderer::ChooseBackend() == Engine::RenderBackend::Software) {
            Engine::Renderer::BeginVideoInit();
            renderer = Engine::Renderer::CreateOffscreen(540, 960);
            windowLater = renderer != nullptr;
        } else {
            renderer = Engine::Renderer::CreateWindowed("zelmora", 0, 0);
        }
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
    }
    if (!opt.Popup.empty() && !App::DemoFeatures::IsKnown(opt.Popup)) {
        std::fprintf(stderr, "zelmora: no popup %s (settings, achievements, album)\n", opt.Popup.c_str());
        return 2;
    }
    if (!opt.Level.empty() || opt.Demo || opt.Story || !opt.Popup.empty() || opt.Gallery >= 0) {
        // The engine's demonstration scene, with one level over it or the popup demo. No
        // title runs here, so the sound services are made at once and ticked each frame.
        Framework::AudioServices::Initialize();
        Framework::CommonSfxCatalog::Prewarm();
        // No title chooses the language's fonts here: the texts read in them all the same.
        Localization::FontStyleProvider::SetLanguage(Localization::LanguageProvider::Language());
        Localization::UseLanguageFontAsDefault();
        loop.Add(Engine::FramePhase::Update, [] { Framework::AudioServices::Tick(); });
        if (renderer) {
            DemoScene::Register();
            Engine::SceneManager::LoadScene(DemoScene::Name);
            if (!opt.Popup.empty()) {
                App::DemoFeatures::Install(opt.Popup);
            } else if (opt.Gallery >= 0) {
                App::DemoGallery::Install(opt.Gallery, opt.GalleryLevel);
            } else if (opt.Story) {
                App::DemoStory::Install();
            } else if (opt.Level.empty()) {
                App::DemoCats::Install();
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
    } else {
        // The game: its title scene, then the tower on a tap.
        const bool report = opt.ReportStartup;
        App::StartupHooks::Current().TitleReady = [started, report, &sound, &loop] {
            if (report) {
                std::printf("zelmora: title-ready %.1f ms\n", MillisecondsSince(started));
                std::fflush(stdout);
            }
            sound.TitleReady = true;
            loop.RequestFrame();
        };
        TowerScene::TowerScenes::Register();
        TowerScene::TowerCollectionFeatures::LoadServiceSettings(Engine::Paths::DataFolder().string());
        GameFeature::CheatPopup::CheatRequests::Current().Names = opt.Cheats;
        GameFeature::CheatPopup::CheatRequests::Current().Scheduled = opt.LaterCheats;
        if (!opt.LaterCheats.empty()) {
            loop.Add(Engine::FramePhase::Update, [] {
                auto& requests = GameFeature::CheatPopup::CheatRequests::Current();
                const auto record = requests.Record.lock();
                const auto flag = requests.Flag.lock();
                if (!record || !flag) return;
                std::erase_if(requests.Scheduled, [&](const GameFeature::CheatPopup::CheatRequests::Later& later) {
                    if (later.Frame > Engine::Time::frameCount()) return false;
                    GameFeature::CheatPopup::CheatUtils::Apply(later.Names, *record, *flag);
                    return true;
                });
            });
        }
        App::GameScenes::LoadTitle();
        if (!opt.Presses.empty() || !opt.Opens.empty() || opt.SolveFrame >= 0) {
            auto frameCount = std::make_shared<long>(0);
            loop.Add(Engine::FramePhase::Update, [presses = opt.Presses, opens = opt.Opens, solve = opt.SolveFrame, frameCount] {
                ++*frameCount;
                for (const auto& [name, at] : presses)
                    if (at == *frameCount && !App::LookActions::Press(name))
                        std::fprintf(stderr, "zelmora: no button %s at frame %ld\n", name.c_str(), at);
                for (const auto& [address, at] : opens)
                    if (at == *frameCount && !App::LookActions::OpenPopup(address))
                        std::fprintf(stderr, "zelmora: no popup opener for %s at frame %ld\n", address.c_str(), at);
                if (solve >= 0 && *frameCount >= solve) App::LookActions::SolveStep();
            });
        }
    }
    long ran = 0;
    if (windowLater) {
        if (opt.Frames != 0) {
            // The display has opened meanwhile (on its own thread): the first frame is
            // drawn at the window's size, once.
            if (renderer->FitToDisplay()) Engine::Screen::SetResolution(renderer->Width(), renderer->Height());
            loop.Step(1.0 / 60.0);
            ran = 1;
        }
        if (!renderer->AttachWindow("zelmora", true)) {
            std::fputs("zelmora: no window could be opened (try --headless)\n", stderr);
            return 1;
        }
    }
    if (renderer && renderer->IsWindowed()) {
        Engine::Renderer* r = renderer.get();
        loop.Add(Engine::FramePhase::Input, [r] {
            int ww = 0, wh = 0;
            SDL_GetWindowSize(r->Window(), &ww, &wh);
            float scale = ww > 0 ? static_cast<float>(r->Width()) / static_cast<float>(ww) : 1.0f;
            Engine::SdlInput::Poll(r->Height(), scale);
            if (Engine::Input::GetKeyDown(Engine::KeyCode::F11)) r->ToggleFullscreen();
        }, -2000);
    }
    const double frame = 1.0 / 60.0;
    if (!renderer || !renderer->IsWindowed()) {
        // Headless: frames one after the other, each 1/60 s of game time.
        const Engine::Vector2 centre{Engine::Screen::width() / 2.0f, Engine::Screen::height() / 2.0f};
        for (long n = 0; (opt.Frames < 0 || n < opt.Frames) && !Engine::Application::IsQuitRequested(); ++n) {
            if (n == opt.TapFrame) Engine::Input::QueueMouseButton(0, true, centre);
            if (opt.TapFrame >= 0 && n == opt.TapFrame + 2) Engine::Input::QueueMouseButton(0, false, centre);
            loop.Step(frame);
        }
    } else {
        const bool report = opt.ReportStartup;
        std::function<void()> onShown = [started, report, &sound, &loop] {
            if (report) {
                std::printf("zelmora: window-shown %.1f ms\n", MillisecondsSince(started));
                std::fflush(stdout);
            }
            sound.Shown = true;
            sound.ShownAt = std::chrono::steady_clock::now();
            loop.RequestFrame();
        };
        RunWindowed(loop, *renderer, opt.Frames, ran, onShown);
    }
    int rc = 0;
    if (renderer && !opt.Screenshot.empty()) {
        if (renderer->SavePng(opt.Screenshot)) std::printf("zelmora: screenshot saved to %s\n", opt.Screenshot.c_str());
        else rc = 1;
    }
    // A run that ends by its frame count quits too, so that what quitting saves is saved.
    if (!Engine::Application::IsQuitRequested()) Engine::Application::Quit();
    App::DemoPopups::Shutdown();
    App::DemoLevel::Shutdown();
    Framework::AudioServices::Dispose();
    App::DemoStory::Shutdown();
    App::DemoGallery::Shutdown();
    App::DemoFeatures::Shutdown();
    Engine::PlayerPrefs::Save();
    return rc;
}
