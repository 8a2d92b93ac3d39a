#pragma once
// A sound: 16-bit PCM samples (interleaved when stereo) with their rate, or, for an Ogg
// Vorbis file, the encoded bytes that the SDL2_mixer backend decodes. The length is known
// either way, without an audio device.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/Core/Object.h"

namespace Engine {

enum class ToneShape { Sine, Square, Triangle, Noise };

class AudioClip : public Object {
public:
    // A clip over the given samples; channels 1 or 2.
    static std::shared_ptr<AudioClip> Create(std::string name, std::vector<std::int16_t> samples, int channels,
                                             int frequency);
    // A generated mono sound: a tone of `pitchHz` (ignored by Noise) lasting `seconds`,
    // at `amplitude` (0 to 1), with short linear fades at both ends so it does not click,
    // and, when `decay` > 0, an exponential fall-off of that rate per second.
    // Noise draws from its own generator seeded with `seed`, so a clip is always the same.
    static std::shared_ptr<AudioClip> CreateTone(std::string name, ToneShape shape, float pitchHz, float seconds,
                                                 float amplitude = 0.5f, float decay = 0, int frequency = 22050,
                                                 std::uint32_t seed = 1);
    // Decodes a WAV (any format SDL reads, converted to 16-bit) or an Ogg Vorbis file.
    // Null and an error logged when the bytes are neither.
    static std::shared_ptr<AudioClip> Load(const std::vector<std::uint8_t>& bytes, std::string name);
    // Adds the ".wav" and ".ogg" decoders to the built-in resources.
    static void RegisterResourceDecoders();

    // Seconds of sound.
    float length() const;
    int frequency() const { return _frequency; }
    int channels() const { return _channels; }
    // Sample frames (one sample per channel each).
    std::int64_t samples() const { return _frames; }
    // Decoded samples; empty for an Ogg clip.
    const std::vector<std::int16_t>& Pcm() const { return _pcm; }
    // The encoded Ogg bytes; empty for a PCM clip.
    const std::vector<std::uint8_t>& Encoded() const { return _encoded; }
    bool IsEncoded() const { return !_encoded.empty(); }

    // The clip as a 16-bit PCM WAV file (PCM clips only; empty otherwise).
    std::vector<std::uint8_t> EncodeWav() const;

    AudioClip(std::string name);

private:
    std::vector<std::int16_t> _pcm;
    std::vector<std::uint8_t> _encoded;
    int _channels = 1;
    int _frequency = 22050;
    std::int64_t _frames = 0;
};

}  // namespace Engine
