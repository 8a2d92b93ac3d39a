#include "FrameworkScene/Audio/AudioServices.h"

#include <cstdlib>

#include "Core/DebugLogger.h"
#include "FrameworkScene/Audio/AudioMaster.h"
#include "FrameworkScene/Audio/BgmPlayer.h"
#include "FrameworkScene/SfxPlayer.h"
#include "engine/Audio/AudioSystem.h"

namespace Framework {

namespace {
const Core::DebugLogger g_logger("AudioServices");
}

bool AudioServices::OpenDevice(bool headless) {
    // Without a display there is usually no sound server either: SDL's dummy driver
    // plays into nothing at the cost of real mixing, so the timing stays true.
    if (headless) setenv("SDL_AUDIODRIVER", "dummy", 0);
    if (Engine::AudioSystem::UseSdlMixer()) return true;
    g_logger.Warning("오디오 장치를 열 수 없어 소리 없이 실행합니다.");
    return false;
}

void AudioServices::Initialize() {
    AudioMaster::EnsureSetUp();
    BgmPlayer::Initialize();
    SfxPlayer::Initialize();
    MuteManager::Initialize();
}

void AudioServices::Tick() {
    if (auto* p = BgmPlayer::Inst()) p->Update();
}

void AudioServices::Dispose() {
    BgmPlayer::Dispose();
    SfxPlayer::Dispose();
    MuteManager::Dispose();
}

}  // namespace Framework
