#pragma once
// The two channels of the game's sound, music and effects, as the two groups of the
// mixer at address "AudioMaster", and the player's two mute choices ("Sound_Bgm_Mute",
// "Sound_Sfx_Mute") turned into the mixer's exposed "BgmVolume" and "SfxVolume"
// (-1.5 dB and 0 dB when heard, -80 dB when muted).
//
// Set up on first use: the listener's output is paused and the mixer starts loading;
// when it arrives its groups below "Master/" become Bgm (first) and Sfx (second), the
// stored choices are applied and the output resumes. Every focus change applies them
// again. A mixer that never loads leaves the master uninitialised: output paused,
// music requests waiting, effect requests dropped.
//
// MuteManager holds the mute flag by which adverts silence the listener (volume 0.8 in
// normal play, 0 while any mute source is set).
//
// State of the current Engine::Runtime; main thread only.
#include <memory>

#include "engine/Tasks/Task.h"

namespace Engine {
class AudioMixer;
class AudioMixerGroup;
}  // namespace Engine

namespace Framework {

class AudioMaster {
public:
    static constexpr float _baseBgmVolume = -1.5f;
    static constexpr float _baseSfxVolume = 0.0f;
    static constexpr float MutedVolume = -80.0f;

    static bool IsInitialized();
    static bool IsNotInitialized() { return !IsInitialized(); }
    // Null until the mixer has loaded.
    static Engine::AudioMixerGroup* Bgm();
    static Engine::AudioMixerGroup* Sfx();

    static bool BgmMuted();
    static void SetBgmMuted(bool muted);
    static bool SfxMuted();
    static void SetSfxMuted(bool muted);

    // Completes in the first frame in which the master is initialised (checked once a frame).
    static Engine::Task<void> WaitForInitializationAsync();

    // Sets the master up now if it was not (the first use of any member does it too).
    static void EnsureSetUp();
};

enum class MuteSource : int { None = 0, Ads = 2 };

class MuteFlag {
public:
    static constexpr float NormalListenerVolume = 0.8f;

    void Set(MuteSource source);
    void Unset(MuteSource source);
    void MuteByAds() { Set(MuteSource::Ads); }
    void UnmuteByAds() { Unset(MuteSource::Ads); }
    // The listener volume directly, without touching the set of sources.
    void Mute();
    void Unmute();
    void Dispose() {}
    int Sources() const { return _source; }

private:
    int _source = 0;
};

class MuteManager {
public:
    // A new flag (an existing one is dropped with an error logged); listener at 0.8.
    static void Initialize();
    static void Dispose();
    // Null before Initialize and after Dispose.
    static MuteFlag* Inst();
};

}  // namespace Framework
