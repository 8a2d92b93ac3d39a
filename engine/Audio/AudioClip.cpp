/*
 * Builds sound clips from samples, from a generated tone or from file bytes, and writes PCM clips
 * back out as WAV. Generated tones and WAV files end in Create, which fixes the channel count and
 * trims the samples to whole frames. Ogg Vorbis files take another path: only their headers are
 * read, for channels, rate and length, and the encoded bytes are kept as they are. A clip
 * therefore holds either samples or encoded bytes, and IsEncoded tells which.
 */
#include "engine/Audio/AudioClip.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

#include "engine/Assets/Resources.h"
#include "engine/Core/Log.h"

namespace Engine {

namespace {

std::uint32_t ReadLe32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

// Appends the low `bytes` bytes of v, lowest first: 0x1234 in two bytes becomes 34 12.
void PutLe(std::vector<std::uint8_t>& out, std::uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<std::uint8_t>((v >> (8 * i)) & 0xFF));
}

// Channels, rate and total frames of an Ogg Vorbis stream: the identification header
// on the first page, the granule position (the last sample's index) of the last page.
bool ProbeOgg(const std::vector<std::uint8_t>& b, int& channels, int& rate, std::int64_t& frames) {
    // 58 bytes are the least a first page can take: a 27-byte page header, one segment table entry
    // and the 30-byte identification header.
    if (b.size() < 58 || std::memcmp(b.data(), "OggS", 4) != 0) return false;
    int segments = b[26];
    // The segment table follows the fixed header, one byte per segment, so with a single segment
    // the packet starts at byte 28.
    size_t packet = 27 + static_cast<size_t>(segments);
    if (packet + 16 > b.size() || b[packet] != 1 || std::memcmp(&b[packet + 1], "vorbis", 6) != 0) return false;
    channels = b[packet + 11];
    rate = static_cast<int>(ReadLe32(&b[packet + 12]));
    if (channels < 1 || rate <= 0) return false;
    frames = 0;
    // Searches backwards so that the first page header met is the last in the file. The granule
    // position fills bytes 6 to 13 of that header, hence the need for 14 bytes.
    for (size_t i = b.size() - 4; i-- > 0;) {
        if (b[i] == 'O' && std::memcmp(&b[i], "OggS", 4) == 0 && i + 14 <= b.size()) {
            std::uint64_t g = 0;
            for (int k = 7; k >= 0; --k) g = (g << 8) | b[i + 6 + static_cast<size_t>(k)];
            frames = static_cast<std::int64_t>(g);
            break;
        }
    }
    // A granule position of zero or -1 (no packet ends on the page) gives no length, and Load then
    // goes on to try the bytes as WAV.
    return frames > 0;
}

}  // namespace

AudioClip::AudioClip(std::string name) : Object(std::move(name)) {}

std::shared_ptr<AudioClip> AudioClip::Create(std::string name, std::vector<std::int16_t> samples, int channels,
                                             int frequency) {
    auto clip = std::make_shared<AudioClip>(std::move(name));
    // Only the channel count is limited; the samples are not mixed down. Clamping first also keeps
    // the divisor below from being zero.
    clip->_channels = std::clamp(channels, 1, 2);
    clip->_frequency = std::max(1, frequency);
    clip->_frames = static_cast<std::int64_t>(samples.size()) / clip->_channels;
    // Drops an incomplete last frame: 5 stereo samples make 2 frames, and 4 samples remain.
    samples.resize(static_cast<size_t>(clip->_frames * clip->_channels));
    clip->_pcm = std::move(samples);
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::CreateTone(std::string name, ToneShape shape, float pitchHz, float seconds,
                                                 float amplitude, float decay, int frequency, std::uint32_t seed) {
    frequency = std::max(1000, frequency);
    auto frames = static_cast<std::int64_t>(std::max(0.0f, seconds) * static_cast<float>(frequency));
    std::vector<std::int16_t> pcm(static_cast<size_t>(frames));
    const double fade = 0.005 * frequency;  // 5 ms
    // The xorshift generator below never leaves zero, so a zero seed is replaced.
    std::uint32_t state = seed ? seed : 1;
    amplitude = std::clamp(amplitude, 0.0f, 1.0f);
    for (std::int64_t i = 0; i < frames; ++i) {
        double t = static_cast<double>(i) / frequency;
        double phase = std::fmod(t * pitchHz, 1.0);
        double v = 0;
        switch (shape) {
            case ToneShape::Sine: v = std::sin(2 * std::numbers::pi * phase); break;
            case ToneShape::Square: v = phase < 0.5 ? 1 : -1; break;
            // Rises from -1 at phase 0 to 1 at phase 0.5, then falls back: phases 0.25 and 0.75
            // both give 0.
            case ToneShape::Triangle: v = phase < 0.5 ? 4 * phase - 1 : 3 - 4 * phase; break;
            case ToneShape::Noise:
                state ^= state << 13;
                state ^= state >> 17;
                state ^= state << 5;
                // Maps the 32-bit state to the range from about -1 to 1.
                v = static_cast<double>(state) / 2147483648.0 - 1.0;
                break;
        }
        double env = 1;
        if (i < fade) env = i / fade;
        // Taking the smaller ramp lets the two fades overlap in a very short clip, which then
        // never reaches full level. At 22050 Hz a fade spans 110.25 frames, so the middle of a
        // 101-frame clip peaks at 50 / 110.25, about 0.45.
        if (frames - 1 - i < fade) env = std::min(env, (frames - 1 - i) / fade);
        if (decay > 0) env *= std::exp(-decay * t);
        pcm[static_cast<size_t>(i)] = static_cast<std::int16_t>(std::lround(std::clamp(v * env * amplitude, -1.0, 1.0) * 32767));
    }
    return Create(std::move(name), std::move(pcm), 1, frequency);
}

std::shared_ptr<AudioClip> AudioClip::Load(const std::vector<std::uint8_t>& bytes, std::string name) {
    int channels = 0, rate = 0;
    std::int64_t frames = 0;
    if (ProbeOgg(bytes, channels, rate, frames)) {
        auto clip = std::make_shared<AudioClip>(std::move(name));
        clip->_encoded = bytes;
        // Caps the reported count only; the encoded bytes keep their own channels.
        clip->_channels = std::min(channels, 2);
        clip->_frequency = rate;
        clip->_frames = frames;
        return clip;
    }
    if (bytes.empty()) {
        Log::Error("Audio clip \"" + name + "\": no data");
        return nullptr;
    }
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    SDL_AudioSpec wavFormat{};
    Uint8* buffer = nullptr;
    Uint32 length = 0;
    // The argument 1 makes SDL close rw on success and on failure alike. The buffer it allocates
    // must be released with SDL_FreeWAV, on the error path below too.
    if (!rw || !SDL_LoadWAV_RW(rw, 1, &wavFormat, &buffer, &length)) {
        Log::Error("Audio clip \"" + name + "\" is neither WAV nor Ogg Vorbis: " + SDL_GetError());
        return nullptr;
    }
    int outChannels = wavFormat.channels >= 2 ? 2 : 1;
    SDL_AudioCVT cvt;
    // The same rate is given for source and target, so only the sample format and the channel
    // count are converted.
    if (SDL_BuildAudioCVT(&cvt, wavFormat.format, wavFormat.channels, wavFormat.freq, AUDIO_S16SYS, static_cast<Uint8>(outChannels),
                          wavFormat.freq) < 0) {
        SDL_FreeWAV(buffer);
        Log::Error("Audio clip \"" + name + "\": unsupported sample format");
        return nullptr;
    }
    // SDL converts in place, so the buffer needs room for the largest intermediate size, len_mult
    // times the input. Going from 8-bit to 16-bit, for instance, doubles the data.
    std::vector<std::uint8_t> work(static_cast<size_t>(length) * static_cast<size_t>(std::max(1, cvt.len_mult)));
    std::memcpy(work.data(), buffer, length);
    SDL_FreeWAV(buffer);
    cvt.buf = work.data();
    cvt.len = static_cast<int>(length);
    if (cvt.needed && SDL_ConvertAudio(&cvt) < 0) {
        Log::Error("Audio clip \"" + name + "\": conversion failed");
        return nullptr;
    }
    // len_cvt is set only by a conversion; without one the input length still holds.
    size_t outBytes = cvt.needed ? static_cast<size_t>(cvt.len_cvt) : length;
    std::vector<std::int16_t> pcm(outBytes / 2);
    std::memcpy(pcm.data(), work.data(), pcm.size() * 2);
    return Create(std::move(name), std::move(pcm), outChannels, wavFormat.freq);
}

void AudioClip::RegisterResourceDecoders() {
    Resources::RegisterDecoder<AudioClip>({".wav", ".ogg"}, [](const std::vector<std::uint8_t>& bytes, const std::string& name) {
        return Load(bytes, name);
    });
}

float AudioClip::length() const {
    // Divides as double and narrows last, because a float cannot hold large frame counts exactly.
    return _frequency > 0 ? static_cast<float>(static_cast<double>(_frames) / _frequency) : 0.0f;
}

std::vector<std::uint8_t> AudioClip::EncodeWav() const {
    std::vector<std::uint8_t> out;
    if (IsEncoded()) return out;
    auto dataBytes = static_cast<std::uint32_t>(_pcm.size() * 2);
    out.reserve(44 + dataBytes);
    out.insert(out.end(), {'R', 'I', 'F', 'F'});
    // The RIFF size leaves out its own 8 leading bytes: of the 44 header bytes 36 count, plus the
    // data.
    PutLe(out, 36 + dataBytes, 4);
    out.insert(out.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    PutLe(out, 16, 4);
    PutLe(out, 1, 2);  // PCM
    PutLe(out, static_cast<std::uint32_t>(_channels), 2);
    PutLe(out, static_cast<std::uint32_t>(_frequency), 4);
    // Bytes per second, then bytes per frame: 44100 Hz stereo gives 176400 and 4.
    PutLe(out, static_cast<std::uint32_t>(_frequency * _channels * 2), 4);
    PutLe(out, static_cast<std::uint32_t>(_channels * 2), 2);
    PutLe(out, 16, 2);
    out.insert(out.end(), {'d', 'a', 't', 'a'});
    PutLe(out, dataBytes, 4);
    // Going through uint16_t keeps the two's complement bits of negative samples: -2 is written as
    // FE FF.
    for (std::int16_t s : _pcm) PutLe(out, static_cast<std::uint16_t>(s), 2);
    return out;
}

}  // namespace Engine
