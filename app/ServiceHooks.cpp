#include "ServiceHooks.h"

#include <string>
#include <string_view>

#include "App/StartupHooks.h"
#include "FrameworkScene/Audio/AudioMaster.h"
#include "FrameworkScene/Audio/BgmPlayer.h"
#include "FrameworkScene/Audio/SfxPlayerInstance.h"
#include "FrameworkScene/PopupSfxPlayBehaviour.h"
#include "FrameworkScene/SfxPlayer.h"

namespace Zelmora {

void InstallServiceHooks() {
    App::AudioHooks& audio = App::StartupHooks::Current().Audio;
    audio.InitializeMusic = [] {
        Framework::AudioMaster::EnsureSetUp();
        Framework::BgmPlayer::Initialize();
    };
    audio.InitializeSfx = [] { Framework::SfxPlayer::Initialize(); };
    audio.InitializeMute = [] { Framework::MuteManager::Initialize(); };
    audio.DisposeMusic = [] { Framework::BgmPlayer::Dispose(); };
    audio.DisposeSfx = [] { Framework::SfxPlayer::Dispose(); };
    audio.DisposeMute = [] { Framework::MuteManager::Dispose(); };
    audio.TickMusic = [] {
        if (auto* p = Framework::BgmPlayer::Inst()) p->Update();
    };
    audio.PlayMusic = [](std::string_view address) {
        if (auto* p = Framework::BgmPlayer::Inst()) p->Play(std::string(address));
    };
    audio.FadeOutAndStopAllMusic = [] {
        if (auto* p = Framework::BgmPlayer::Inst()) p->FadeOutAndStopAll();
    };
    audio.MusicAddressToPlay = []() -> std::string {
        auto* p = Framework::BgmPlayer::Inst();
        return p ? p->AddressToPlay : std::string();
    };
    audio.PrewarmSfxCatalog = [] { Framework::CommonSfxCatalog::Prewarm(); };
    audio.SuppressPopupCloseSound = [](float seconds) { Framework::PopupSfxPlayBehaviour::SuppressPlayCloseForTime(seconds); };
}

}  // namespace Zelmora
