/*
 * Keeps the mixer groups, the stored mute choices and the advert mute flag in the state of the
 * current runtime. The public members of AudioMaster reach that state through S(), which sets it
 * up once and starts the mixer load; OnMixerLoaded finishes the job later. The mute choices act on
 * the mixer's volumes, whereas MuteFlag acts on the listener's volume, so neither overwrites the
 * other.
 */
#include "FrameworkScene/Audio/AudioMaster.h"

#include "Core/DebugLogger.h"
#include "Core/PrefProperty_Bool.h"
#include "FrameworkScene/Audio/SoundAssets.h"
#include "engine/Assets/Addressables.h"
#include "engine/Audio/AudioListener.h"
#include "engine/Audio/AudioMixer.h"
#include "engine/Core/Application.h"
#include "engine/Core/Runtime.h"
#include "engine/Tasks/FrameWaits.h"

namespace Framework {

namespace {
const Core::DebugLogger g_logger("AudioMaster");
const Core::DebugLogger g_muteLogger("MuteManager");

struct MasterState {
    bool SetUp = false;
    Core::PrefProperty_Bool _bgmMuted;
    Core::PrefProperty_Bool _sfxMuted;
    Engine::AsyncOperationHandle<Engine::AudioMixer> Load;
    std::shared_ptr<Engine::AudioMixer> Mixer;  // keeps the groups alive
    // Doubles as the mark that the mixer has loaded: IsInitialized, the setters and the focus
    // listener test it.
    Engine::AudioMixerGroup* Bgm = nullptr;
    Engine::AudioMixerGroup* Sfx = nullptr;
    Engine::AudioMixer* _bgmMixer = nullptr;
    Engine::AudioMixer* _sfxMixer = nullptr;
    Engine::Application::ListenerId FocusListener = 0;
};

struct MuteState {
    std::unique_ptr<MuteFlag> Inst;
};

MasterState& Raw() { return Engine::Runtime::Current().Get<MasterState>(); }

void ApplyBgm(MasterState& s) {
    if (s._bgmMixer) s._bgmMixer->SetFloat("BgmVolume", s._bgmMuted.Value() ? AudioMaster::MutedVolume : AudioMaster::_baseBgmVolume);
}
void ApplySfx(MasterState& s) {
    if (s._sfxMixer) s._sfxMixer->SetFloat("SfxVolume", s._sfxMuted.Value() ? AudioMaster::MutedVolume : AudioMaster::_baseSfxVolume);
}

// The state is looked up without being created, since the load may complete when the current
// runtime has none. The checks come before the first assignment, so a failed load leaves Bgm and
// Sfx null together.
void OnMixerLoaded(const Engine::AsyncOperationHandle<Engine::AudioMixer>& op) {
    auto* st = Engine::Runtime::FindCurrent<MasterState>();
    if (!st) return;
    MasterState& s = *st;
    auto mixer = op.Result();
    if (!mixer) {
        g_logger.Error("오디오 믹서를 불러올 수 없습니다: " + op.Error());
        return;
    }
    auto groups = mixer->FindMatchingGroups("Master/");
    if (groups.size() < 2) {
        g_logger.Error("오디오 믹서에 그룹이 부족합니다.");
        return;
    }
    s.Mixer = mixer;
    s.Bgm = groups[0];
    s.Sfx = groups[1];
    s._bgmMixer = s.Bgm->audioMixer();
    s._sfxMixer = s.Sfx->audioMixer();
    ApplyBgm(s);
    ApplySfx(s);
    // The output resumes after both volumes are applied, so a muted channel is already silent when
    // sound returns.
    Engine::AudioListener::SetPause(false);
}

MasterState& S() {
    MasterState& s = Raw();
    if (s.SetUp) return s;
    // Raised first, so that a call back into S() during the set-up gets the state instead of
    // starting a second load.
    s.SetUp = true;
    // The stored choices must be in place before the load starts, because OnMixerLoaded applies
    // them.
    s._bgmMuted = Core::PrefProperty_Bool("Sound_Bgm_Mute", false);
    s._sfxMuted = Core::PrefProperty_Bool("Sound_Sfx_Mute", false);
    SoundAssets::Register();
    // Pausing comes before the load: if the completion ran at once, a later pause would undo its
    // resume and leave the game silent.
    Engine::AudioListener::SetPause(true);
    s.Load = Engine::Addressables::LoadAssetAsync<Engine::AudioMixer>(SoundAssets::MixerAddress);
    s.Load.Completed(&OnMixerLoaded);
    s.FocusListener = Engine::Application::AddFocusListener([](bool) {
        auto* st = Engine::Runtime::FindCurrent<MasterState>();
        if (!st || !st->Bgm) return;
        ApplyBgm(*st);
        ApplySfx(*st);
    });
    return s;
}
}  // namespace

void AudioMaster::EnsureSetUp() { S(); }
bool AudioMaster::IsInitialized() { return S().Bgm != nullptr; }
Engine::AudioMixerGroup* AudioMaster::Bgm() { return S().Bgm; }
Engine::AudioMixerGroup* AudioMaster::Sfx() { return S().Sfx; }
bool AudioMaster::BgmMuted() { return S()._bgmMuted.Value(); }
bool AudioMaster::SfxMuted() { return S()._sfxMuted.Value(); }

// The choice is stored even while the mixer is still loading; OnMixerLoaded then applies it.
void AudioMaster::SetBgmMuted(bool muted) {
    MasterState& s = S();
    s._bgmMuted.SetValue(muted);
    if (s.Bgm) ApplyBgm(s);
}

void AudioMaster::SetSfxMuted(bool muted) {
    MasterState& s = S();
    s._sfxMuted.SetValue(muted);
    // Bgm stands for both groups here, as they are assigned together.
    if (s.Bgm) ApplySfx(s);
}

Engine::Task<void> AudioMaster::WaitForInitializationAsync() {
    S();
    return Engine::WaitUntil([] { return IsInitialized(); });
}

// Sources are bits, not counts. Set(Ads) takes _source from 0 to 2 and silences the listener; a
// second Set(Ads) changes nothing, so a single Unset(Ads) brings it back to 0 and restores 0.8.
// None has no bits and is ignored.
void MuteFlag::Set(MuteSource source) {
    const int bits = static_cast<int>(source);
    if ((_source & bits) != 0 || bits == 0) return;
    const bool wasEmpty = _source == 0;
    _source |= bits;
    if (wasEmpty) Engine::AudioListener::SetVolume(0);
}

void MuteFlag::Unset(MuteSource source) {
    const int bits = static_cast<int>(source);
    if ((_source & bits) == 0) return;
    _source &= ~bits;
    // The volume returns when the last source is cleared, not before.
    if (_source == 0) Engine::AudioListener::SetVolume(NormalListenerVolume);
}

void MuteFlag::Mute() { Engine::AudioListener::SetVolume(0); }
void MuteFlag::Unmute() { Engine::AudioListener::SetVolume(NormalListenerVolume); }

void MuteManager::Initialize() {
    auto& s = Engine::Runtime::Current().Get<MuteState>();
    if (s.Inst) {
        g_muteLogger.Error("이미 초기화가 완료된 상태입니다.");
        s.Inst.reset();
    }
    s.Inst = std::make_unique<MuteFlag>();
    // The new flag has no sources, so the volume must match it; otherwise a mute left by a dropped
    // flag would remain with no source to clear it.
    Engine::AudioListener::SetVolume(MuteFlag::NormalListenerVolume);
}

void MuteManager::Dispose() {
    if (auto* s = Engine::Runtime::FindCurrent<MuteState>()) {
        if (s->Inst) s->Inst->Dispose();
        s->Inst.reset();
    }
}

MuteFlag* MuteManager::Inst() {
    auto* s = Engine::Runtime::FindCurrent<MuteState>();
    return s ? s->Inst.get() : nullptr;
}

}  // namespace Framework
