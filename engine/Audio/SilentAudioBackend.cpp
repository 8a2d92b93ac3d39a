/*
 * Keeps each started voice in a map without playing anything, so Find can show what was started,
 * its current gain and whether it is paused.
 */
#include "engine/Audio/AudioBackend.h"

namespace Engine {

VoiceId SilentAudioBackend::Start(const VoiceStart& start) {
    // A start without a clip uses up no id and does not count in _starts.
    if (!start.Clip) return -1;
    VoiceId id = _next++;
    _voices[id] = {start, start.Gain, false};
    ++_starts;
    return id;
}

void SilentAudioBackend::Stop(VoiceId voice) { _voices.erase(voice); }

void SilentAudioBackend::SetGain(VoiceId voice, float gain) {
    if (auto it = _voices.find(voice); it != _voices.end()) it->second.Gain = gain;
}

void SilentAudioBackend::SetPaused(VoiceId voice, bool paused) {
    if (auto it = _voices.find(voice); it != _voices.end()) it->second.Paused = paused;
}

const SilentAudioBackend::Voice* SilentAudioBackend::Find(VoiceId voice) const {
    auto it = _voices.find(voice);
    return it == _voices.end() ? nullptr : &it->second;
}

}  // namespace Engine
