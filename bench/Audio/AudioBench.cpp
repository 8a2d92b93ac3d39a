// Sound costs on the game's real pipeline (generated clips, SDL2_mixer):
//   BM_StartEffect   starting one effect on the main thread (pool reuse, the clip
//                    prepared), under 50 us wanted
//   BM_MusicPlayback the process's CPU share while the tower's music plays and the
//                    frame loop runs at 60 frames a second, with SDL's disk driver (which
//                    really mixes and writes the sound); under 3% of one core wanted
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "FrameworkScene/Audio/AudioMaster.h"
#include "FrameworkScene/Audio/AudioServices.h"
#include "FrameworkScene/Audio/BgmPlayer.h"
#include "FrameworkScene/Audio/SfxPlayerInstance.h"
#include "FrameworkScene/Audio/SoundAssets.h"
#include "engine/Assets/Addressables.h"
#include "engine/Audio/AudioSystem.h"
#include "engine/Core/FrameLoop.h"
#include "engine/Core/Runtime.h"

namespace {

double CpuSeconds() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_utime.tv_sec + u.ru_stime.tv_sec + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

bool StartSound(const char* driver) {
    setenv("SDL_AUDIODRIVER", driver, 1);
    setenv("SDL_DISKAUDIOFILE", "/dev/null", 1);
    if (!Framework::AudioServices::OpenDevice(false)) return false;
    Framework::AudioServices::Initialize();
    Engine::FrameLoop::Main().Add(Engine::FramePhase::Update, [] { Framework::AudioServices::Tick(); });
    Engine::FrameLoop::Main().StepFrames(2, 1.0 / 60);
    return Framework::AudioMaster::IsInitialized();
}

void BM_StartEffect(benchmark::State& state) {
    Engine::Runtime runtime;
    if (!StartSound("dummy")) {
        state.SkipWithError("no audio device");
        return;
    }
    auto op = Engine::Addressables::LoadAssetAsync<Framework::SfxDef>("Sfx_NonogramTick");
    auto def = op.WaitForCompletion();
    auto& player = Framework::SfxPlayer::Inst();
    player.Play(def);  // the first play prepares the clip for the device
    Engine::AudioSystem::Step(1.0);
    for (auto _ : state) {
        player.Play(def);
        state.PauseTiming();
        Engine::AudioSystem::Step(1.0);  // the effect ends: its source is free again
        state.ResumeTiming();
    }
    Framework::AudioServices::Dispose();
}
BENCHMARK(BM_StartEffect)->Unit(benchmark::kMicrosecond);

void BM_MusicPlayback(benchmark::State& state) {
    Engine::Runtime runtime;
    if (!StartSound("disk")) {
        state.SkipWithError("no disk audio driver");
        return;
    }
    const bool music = state.range(0) != 0;
    if (music) Framework::BgmPlayer::Inst()->Play("Bgm_TowerScene");
    auto& loop = Engine::FrameLoop::Main();
    loop.StepFrames(10, 1.0 / 60);  // the load and the first fade
    for (auto _ : state) {
        const double cpu0 = CpuSeconds();
        const auto t0 = std::chrono::steady_clock::now();
        for (int f = 0; f < 300; ++f) {  // five seconds at 60 frames a second
            loop.Step(1.0 / 60);
            std::this_thread::sleep_until(t0 + std::chrono::microseconds(16667 * (f + 1)));
        }
        const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        state.counters["cpu_percent"] = 100.0 * (CpuSeconds() - cpu0) / wall;
        state.counters["playing_sources"] = Engine::AudioSystem::PlayingSourceCount();
    }
    Framework::AudioServices::Dispose();
}
// 0: the frame loop and the audio device alone; 1: with the music playing.
BENCHMARK(BM_MusicPlayback)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
