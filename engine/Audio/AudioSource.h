#pragma once
// A component that plays clips. Its position runs on the frame clock's unscaled time
// times its pitch (the time scale does not slow sound) and stands still while it or the
// listener is paused; a clip that is not looping ends when its position reaches its
// length, and the source then counts as stopped with its position back at 0.
//
// What a source is heard at: volume x the gain of its mixer group (and the groups above)
// x the listener's volume; 0 when muted. Gains are applied to the backend every frame.
//
// Play starts from the position set with SetTime (0 after a stop or an end), or from the
// beginning when already playing; PlayDelayed counts as playing during the delay.
// Disabling the component or its object stops it; enabling it plays the clip when
// playOnAwake is set (the default).
#include <memory>
#include <vector>

#include "engine/Audio/AudioBackend.h"
#include "engine/Scene/Component.h"

namespace Engine {

class AudioClip;
class AudioMixer;
class AudioMixerGroup;

class AudioSource : public Component {
public:
    ~AudioSource() override;

    const std::shared_ptr<AudioClip>& clip() const { return _clip; }
    // A different clip stops the source first.
    void SetClip(std::shared_ptr<AudioClip> clip);
    AudioMixerGroup* outputAudioMixerGroup() const { return _group; }
    // Keeps the group's mixer alive while routed to it (when the mixer is shared).
    void SetOutputAudioMixerGroup(AudioMixerGroup* group);

    float volume() const { return _volume; }
    void SetVolume(float v);  // clamped to [0, 1]
    float pitch() const { return _pitch; }
    void SetPitch(float p);   // clamped to [0.05, 3]
    bool loop() const { return _loop; }
    void SetLoop(bool l) { _loop = l; }
    bool mute() const { return _mute; }
    void SetMute(bool m) { _mute = m; }
    bool playOnAwake() const { return _playOnAwake; }
    void SetPlayOnAwake(bool p) { _playOnAwake = p; }

    // Seconds into the clip.
    float time() const { return static_cast<float>(_position); }
    // Clamped to [0, length]; a playing source jumps there.
    void SetTime(float seconds);

    // Playing (also while waiting out a delay, or while a one-shot sounds); false when
    // paused or stopped. Pause holds the clip and its one-shots where they are.
    bool isPlaying() const;
    bool IsPaused() const { return _state == State::Paused; }

    void Play();
    void PlayDelayed(float delaySeconds);
    void Stop();  // also ends the one-shots
    void Pause();
    void UnPause();
    // Plays a clip once over whatever plays, at volume x volumeScale, without changing
    // the source's clip or position.
    void PlayOneShot(std::shared_ptr<AudioClip> clip, float volumeScale = 1);

    // The linear gain the backend is given now.
    float EffectiveGain() const;
    // The voice of the main clip, -1 when none (tests, diagnostics).
    VoiceId CurrentVoice() const { return _voice; }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class AudioSystem;
    enum class State { Stopped, Scheduled, Playing, Paused };
    struct OneShot {
        std::shared_ptr<AudioClip> Clip;
        float Scale = 1;
        double Position = 0;
        VoiceId Voice = -1;
    };
    void Tick(double dt);
    void StartVoice();
    void StopVoice();
    void ApplyGains();
    void Track();
    void Drop();  // stops every voice and leaves the playing list
    // A new backend: the voices go with the old one; a playing source starts again on the
    // new one where it is (one-shots play on silently; a paused source starts on resuming).
    void ForgetVoices();
    void ResumeVoice();

    std::shared_ptr<AudioClip> _clip;
    AudioMixerGroup* _group = nullptr;
    std::shared_ptr<AudioMixer> _mixer;
    float _volume = 1;
    float _pitch = 1;
    bool _loop = false;
    bool _mute = false;
    bool _playOnAwake = true;
    State _state = State::Stopped;
    State _resumeState = State::Stopped;  // what UnPause goes back to
    double _position = 0;
    double _delayLeft = 0;
    VoiceId _voice = -1;
    bool _voiceLoops = false;  // the voice itself loops (started at position 0)
    float _appliedGain = -1;
    std::vector<OneShot> _oneShots;
    bool _tracked = false;
};

}  // namespace Engine
