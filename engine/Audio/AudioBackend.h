#pragma once
// Where sound goes. The engine keeps every source's position, pause and end on the frame
// clock itself (so tests are exact); a backend only starts, stops, pauses and sets the
// gain of voices. Two backends: SilentAudioBackend (no device; records what it was told)
// and SdlMixerAudioBackend (SDL2_mixer).
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>

namespace Engine {

class AudioClip;

using VoiceId = std::int64_t;

struct VoiceStart {
    std::shared_ptr<const AudioClip> Clip;
    double Position = 0;  // seconds into the clip
    bool Loop = false;
    float Pitch = 1;      // playback rate
    float Gain = 1;       // final linear gain (source, groups, listener)
};

class IAudioBackend {
public:
    virtual ~IAudioBackend() = default;
    // A new voice, or -1 when it cannot play (logged by the backend).
    virtual VoiceId Start(const VoiceStart& start) = 0;
    virtual void Stop(VoiceId voice) = 0;
    virtual void SetGain(VoiceId voice, float gain) = 0;
    virtual void SetPaused(VoiceId voice, bool paused) = 0;
    // Pauses or resumes every voice at once (the listener's pause).
    virtual void SetAllPaused(bool paused) = 0;
    virtual const char* Name() const = 0;
};

// Plays nothing and needs no device; keeps the voices it was told about.
class SilentAudioBackend final : public IAudioBackend {
public:
    struct Voice {
        VoiceStart Start;
        float Gain = 1;
        bool Paused = false;
    };
    VoiceId Start(const VoiceStart& start) override;
    void Stop(VoiceId voice) override;
    void SetGain(VoiceId voice, float gain) override;
    void SetPaused(VoiceId voice, bool paused) override;
    void SetAllPaused(bool paused) override { _allPaused = paused; }
    const char* Name() const override { return "silent"; }

    const std::map<VoiceId, Voice>& Voices() const { return _voices; }
    const Voice* Find(VoiceId voice) const;
    bool AllPaused() const { return _allPaused; }
    int StartCount() const { return _starts; }

private:
    std::map<VoiceId, Voice> _voices;
    VoiceId _next = 1;
    int _starts = 0;
    bool _allPaused = false;
};

// SDL2_mixer on the SDL audio device (SDL_AUDIODRIVER picks the driver; "dummy" plays
// into nothing). Pitch is applied by resampling the clip once per pitch.
class SdlMixerAudioBackend final : public IAudioBackend {
public:
    // Opens the device; null (error logged) when it cannot.
    static std::unique_ptr<SdlMixerAudioBackend> Open(int frequency = 44100);
    ~SdlMixerAudioBackend() override;

    VoiceId Start(const VoiceStart& start) override;
    void Stop(VoiceId voice) override;
    void SetGain(VoiceId voice, float gain) override;
    void SetPaused(VoiceId voice, bool paused) override;
    void SetAllPaused(bool paused) override;
    const char* Name() const override { return "SDL2_mixer"; }
    // The bytes of decoded samples held now (clips prepared for their voices).
    std::size_t DecodedBytes() const;

    struct Impl;

private:
    SdlMixerAudioBackend();
    std::unique_ptr<Impl> _impl;
};

}  // namespace Engine
