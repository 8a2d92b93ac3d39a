/*
 * Drives a source's playback as a clock of its own: Tick moves the position by dt times pitch and
 * decides when a clip or one-shot ends, while the backend voice merely sounds along. Starting
 * anything puts the source on AudioSystem's playing list through Track, which is what gets it
 * ticked; Drop silences it and takes it off. Because the backend isn't asked where it is, a voice
 * that failed to start (-1) still lets the source run to its end on time.
 */
#include "engine/Audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "engine/Audio/AudioClip.h"
#include "engine/Audio/AudioListener.h"
#include "engine/Audio/AudioMixer.h"
#include "engine/Audio/AudioSystem.h"

namespace Engine {

AudioSource::~AudioSource() {
    if (AudioSystem::Available()) Drop();
}

void AudioSource::SetClip(std::shared_ptr<AudioClip> clip) {
    if (clip == _clip) return;
    Stop();
    _clip = std::move(clip);
}

void AudioSource::SetOutputAudioMixerGroup(AudioMixerGroup* group) {
    _group = group;
    // A mixer not held by a shared_ptr yields null here instead of throwing, and then its owner
    // must keep it alive while this source is routed to it.
    _mixer = group && group->audioMixer() ? group->audioMixer()->weak_from_this().lock() : nullptr;
    ApplyGains();
}

void AudioSource::SetVolume(float v) {
    // NaN is replaced first because clamp would let it through.
    _volume = std::clamp(std::isnan(v) ? 0.0f : v, 0.0f, 1.0f);
    ApplyGains();
}

void AudioSource::SetPitch(float p) {
    if (std::isnan(p)) p = 1;
    p = std::clamp(p, 0.05f, 3.0f);
    if (p == _pitch) return;
    _pitch = p;
    // A backend voice keeps the rate it started with: start again where it is.
    if (_state == State::Playing) StartVoice();
}

void AudioSource::SetTime(float seconds) {
    float len = _clip ? _clip->length() : 0;
    _position = std::clamp(std::isnan(seconds) ? 0.0f : seconds, 0.0f, len);
    if (_state == State::Playing) StartVoice();
}

bool AudioSource::isPlaying() const {
    if (_state == State::Paused) return false;
    return _state == State::Playing || _state == State::Scheduled || !_oneShots.empty();
}

float AudioSource::EffectiveGain() const {
    if (_mute) return 0;
    float gain = _volume * AudioListener::volume();
    if (_group) gain *= _group->EffectiveGain();
    return gain;
}

void AudioSource::Play() {
    if (!_clip) return;
    if (_state == State::Playing || _state == State::Scheduled) _position = 0;
    if (_position >= _clip->length()) _position = 0;
    _state = State::Playing;
    Track();
    StartVoice();
}

void AudioSource::PlayDelayed(float delaySeconds) {
    if (!_clip) return;
    // Written as a negation so that NaN also plays at once.
    if (!(delaySeconds > 0)) {
        Play();
        return;
    }
    StopVoice();
    if (_state == State::Playing || _state == State::Scheduled) _position = 0;
    _state = State::Scheduled;
    _delayLeft = delaySeconds;
    Track();
}

void AudioSource::Stop() {
    _state = State::Stopped;
    _position = 0;
    _delayLeft = 0;
    Drop();
}

void AudioSource::Pause() {
    if (!isPlaying()) return;
    // Stopped is a valid value here: a source with just one-shots sounding can be paused too. The
    // early return above keeps a second Pause from storing Paused.
    _resumeState = _state;
    _state = State::Paused;
    if (_voice >= 0) AudioSystem::Backend().SetPaused(_voice, true);
    for (auto& shot : _oneShots) {
        if (shot.Voice >= 0) AudioSystem::Backend().SetPaused(shot.Voice, true);
    }
}

void AudioSource::UnPause() {
    if (_state != State::Paused) return;
    _state = _resumeState;
    // The voice can be gone if the backend was replaced during the pause; a new one then starts
    // from the held position.
    if (_voice >= 0) AudioSystem::Backend().SetPaused(_voice, false);
    else if (_state == State::Playing) StartVoice();
    for (auto& shot : _oneShots) {
        if (shot.Voice >= 0) AudioSystem::Backend().SetPaused(shot.Voice, false);
    }
}

void AudioSource::PlayOneShot(std::shared_ptr<AudioClip> clip, float volumeScale) {
    if (!clip || clip->length() <= 0) return;
    OneShot shot{std::move(clip), std::max(0.0f, volumeScale), 0, -1};
    // Reads shot.Clip because clip has been moved from by now.
    VoiceStart start{shot.Clip, 0, false, _pitch, EffectiveGain() * shot.Scale};
    shot.Voice = AudioSystem::Backend().Start(start);
    // A paused source holds its new one-shot too, until UnPause.
    if (_state == State::Paused && shot.Voice >= 0) AudioSystem::Backend().SetPaused(shot.Voice, true);
    _oneShots.push_back(std::move(shot));
    Track();
}

void AudioSource::OnEnable() {
    if (_playOnAwake && _clip) Play();
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::OnDestroy() { Stop(); }

void AudioSource::StartVoice() {
    StopVoice();
    if (!_clip) return;
    VoiceStart start{_clip, _position, _loop, _pitch, EffectiveGain()};
    _voice = AudioSystem::Backend().Start(start);
    // Mirrors the backend, which loops a voice only when it starts at the beginning; Tick relies
    // on this flag at the wrap.
    _voiceLoops = _loop && _position <= 0;
    _appliedGain = start.Gain;
}

void AudioSource::StopVoice() {
    if (_voice >= 0) AudioSystem::Backend().Stop(_voice);
    _voice = -1;
}

void AudioSource::ApplyGains() {
    float gain = EffectiveGain();
    // Skips the backend call when nothing changed, since this runs each tick.
    if (_voice >= 0 && gain != _appliedGain) {
        AudioSystem::Backend().SetGain(_voice, gain);
        _appliedGain = gain;
    }
    for (auto& shot : _oneShots) {
        if (shot.Voice >= 0) AudioSystem::Backend().SetGain(shot.Voice, gain * shot.Scale);
    }
}

void AudioSource::Track() {
    if (_tracked) return;
    _tracked = true;
    AudioSystem::Track(this);
}

void AudioSource::Drop() {
    StopVoice();
    for (auto& shot : _oneShots) {
        if (shot.Voice >= 0) AudioSystem::Backend().Stop(shot.Voice);
    }
    _oneShots.clear();
    if (_tracked) {
        _tracked = false;
        AudioSystem::Untrack(this);
    }
}

// Must run while the old backend is still in place, as the ids mean nothing to the next one.
// State, positions and the list entry stay, so ResumeVoice can carry on.
void AudioSource::ForgetVoices() {
    StopVoice();
    for (auto& shot : _oneShots) {
        if (shot.Voice >= 0) AudioSystem::Backend().Stop(shot.Voice);
        shot.Voice = -1;
    }
}

void AudioSource::ResumeVoice() {
    if (_state == State::Playing) StartVoice();
}

void AudioSource::Tick(double dt) {
    if (_state == State::Paused) {
        ApplyGains();
        return;
    }
    // One-shots end on their own.
    for (auto it = _oneShots.begin(); it != _oneShots.end();) {
        it->Position += dt * _pitch;
        if (it->Position >= it->Clip->length()) {
            if (it->Voice >= 0) AudioSystem::Backend().Stop(it->Voice);
            it = _oneShots.erase(it);
        } else {
            ++it;
        }
    }
    if (_state == State::Scheduled) {
        _delayLeft -= dt;
        if (_delayLeft <= 0) {
            // The delay usually runs out mid-frame, so the overshoot counts as played: 0.010 s
            // left and a dt of 0.016 at pitch 2 start the clip 0.012 s in. Clearing dt below stops
            // the same time being added twice.
            double late = -_delayLeft;
            _delayLeft = 0;
            _state = State::Playing;
            _position += late * _pitch;
            StartVoice();
            dt = 0;
        }
    }
    if (_state == State::Playing && _clip) {
        _position += dt * _pitch;
        double len = _clip->length();
        if (_position >= len) {
            if (_loop && len > 0) {
                // Keeps the overshoot: position 10.02 in a 10 s clip becomes 0.02.
                _position = std::fmod(_position, len);
                // A voice started part-way in plays to the end once; loop from here on.
                if (!_voiceLoops) {
                    double keep = _position;
                    // StartVoice reads _position, so it is zeroed for the call to get a
                    // self-looping voice, then restored.
                    _position = 0;
                    StartVoice();
                    _position = keep;
                }
            } else {
                _state = State::Stopped;
                _position = 0;
                // Needed even at the clip's end, since the voice may be looping by itself if loop
                // was turned off after it started.
                StopVoice();
            }
        }
    }
    ApplyGains();
    // Safe during the system's step, which walks a copy of the list.
    if (_state == State::Stopped && _oneShots.empty()) Drop();
}

}  // namespace Engine
