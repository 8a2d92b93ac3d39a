#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <type_traits>
#include <vector>

#include "engine/Audio/AudioBackend.h"
#include "engine/Audio/AudioClip.h"
#include "engine/Core/Log.h"
#include "engine/Core/Runtime.h"

namespace Engine {

namespace {
// SDL2_mixer and the decoders it pulls in (about twenty libraries) are opened when a
// sound device is first asked for, not when the program starts: linked in, their loading
// and symbol binding cost ~8 ms before main. Kept loaded once opened (some of them are not
// made to be unloaded).
struct MixerApi {
    decltype(&Mix_FreeChunk) FreeChunk = nullptr;
    decltype(&Mix_LoadWAV_RW) LoadWAV_RW = nullptr;
    decltype(&Mix_AllocateChannels) AllocateChannels = nullptr;
    decltype(&Mix_Init) Init = nullptr;
    decltype(&Mix_OpenAudio) OpenAudio = nullptr;
    decltype(&Mix_Quit) Quit = nullptr;
    decltype(&Mix_QuerySpec) QuerySpec = nullptr;
    decltype(&Mix_HaltChannel) HaltChannel = nullptr;
    decltype(&Mix_CloseAudio) CloseAudio = nullptr;
    decltype(&Mix_Volume) Volume = nullptr;
    decltype(&Mix_PlayChannel) PlayChannel = nullptr;
    decltype(&Mix_Pause) Pause = nullptr;
    decltype(&Mix_Resume) Resume = nullptr;
};
struct MixerLibrary {
    static constexpr int RuntimeRank = 450;  // after the audio state and its backend
    MixerApi Api;
    bool Tried = false, Loaded = false;
};
const MixerApi* LoadMixer() {
    MixerLibrary& lib = Runtime::Current().Get<MixerLibrary>();
    if (lib.Tried) return lib.Loaded ? &lib.Api : nullptr;
    lib.Tried = true;
    void* handle = SDL_LoadObject("libSDL2_mixer-2.0.so.0");
    if (!handle) {
        Log::Error(std::string("Audio: SDL2_mixer cannot be loaded: ") + SDL_GetError());
        return nullptr;
    }
    bool all = true;
    auto bind = [&](auto& fn, const char* name) {
        fn = reinterpret_cast<std::remove_reference_t<decltype(fn)>>(SDL_LoadFunction(handle, name));
        all = all && fn != nullptr;
    };
    bind(lib.Api.FreeChunk, "Mix_FreeChunk");
    bind(lib.Api.LoadWAV_RW, "Mix_LoadWAV_RW");
    bind(lib.Api.AllocateChannels, "Mix_AllocateChannels");
    bind(lib.Api.Init, "Mix_Init");
    bind(lib.Api.OpenAudio, "Mix_OpenAudio");
    bind(lib.Api.Quit, "Mix_Quit");
    bind(lib.Api.QuerySpec, "Mix_QuerySpec");
    bind(lib.Api.HaltChannel, "Mix_HaltChannel");
    bind(lib.Api.CloseAudio, "Mix_CloseAudio");
    bind(lib.Api.Volume, "Mix_Volume");
    bind(lib.Api.PlayChannel, "Mix_PlayChannel");
    bind(lib.Api.Pause, "Mix_Pause");
    bind(lib.Api.Resume, "Mix_Resume");
    if (!all) {
        Log::Error("Audio: SDL2_mixer lacks a function the game uses");
        SDL_UnloadObject(handle);
        return nullptr;
    }
    lib.Loaded = true;
    return &lib.Api;
}
// Only reached by a backend, which exists once Open found the library; the library's
// slot outlives the backend (its lower rank), so this holds during teardown too.
const MixerApi& Mix() { return Runtime::FindCurrent<MixerLibrary>()->Api; }

struct ChunkFree {
    void operator()(Mix_Chunk* c) const {
        if (c) Mix().FreeChunk(c);
    }
};
using ChunkPtr = std::unique_ptr<Mix_Chunk, ChunkFree>;

// SDL's audio subsystem after a device that would not open. Quitting it at once would
// wait for SDL's ALSA hot-plug thread to wake from its 100 ms sleep and scan the cards
// again (about 110 ms on the main thread, before the first window appears on a machine
// without sound); it is let go when the runtime ends instead, once per failed open.
struct IdleAudioSubsystem {
    static constexpr int RuntimeRank = 500;
    int Holds = 0;
    IdleAudioSubsystem() = default;
    IdleAudioSubsystem(const IdleAudioSubsystem&) = delete;
    IdleAudioSubsystem& operator=(const IdleAudioSubsystem&) = delete;
    ~IdleAudioSubsystem() {
        for (; Holds > 0; --Holds) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
};
}  // namespace

struct SdlMixerAudioBackend::Impl {
    // A clip decoded into the device format at one pitch.
    struct Prepared {
        std::weak_ptr<const AudioClip> Clip;
        ChunkPtr Chunk;              // owned by SDL_mixer's loader
        std::vector<Uint8> Resampled;  // the samples, when resampled here
        Mix_Chunk View{};            // points into Resampled
        Mix_Chunk* Samples() { return Resampled.empty() ? Chunk.get() : &View; }
    };
    struct Voice {
        int Channel = -1;
        std::shared_ptr<Prepared> Source;
        Mix_Chunk Offset{};  // the part of Source played from the start position
        bool Paused = false;
    };

    int Frequency = 44100;
    int Channels = 2;
    std::map<std::pair<std::uint64_t, int>, std::shared_ptr<Prepared>> Cache;
    std::map<VoiceId, std::unique_ptr<Voice>> Voices;
    std::vector<VoiceId> ChannelOwner;
    VoiceId Next = 1;
    bool AllPaused = false;

    std::shared_ptr<Prepared> Prepare(const std::shared_ptr<const AudioClip>& clip, float pitch) {
        int pitchKey = static_cast<int>(std::lround(pitch * 1000));
        std::erase_if(Cache, [](const auto& e) { return e.second->Clip.expired(); });
        auto key = std::make_pair(clip->InstanceId(), pitchKey);
        if (auto it = Cache.find(key); it != Cache.end()) return it->second;

        auto base = std::make_shared<Prepared>();
        base->Clip = clip;
        std::vector<std::uint8_t> bytes = clip->IsEncoded() ? clip->Encoded() : clip->EncodeWav();
        SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
        base->Chunk.reset(rw ? Mix().LoadWAV_RW(rw, 1) : nullptr);
        if (!base->Chunk) {
            Log::Error("Audio clip \"" + clip->GetName() + "\" cannot be played: " + SDL_GetError());
            return nullptr;
        }
        if (pitchKey != 1000) {
            // Linear resampling of 16-bit frames: pitch p reads p source frames per frame.
            const auto* src = reinterpret_cast<const Sint16*>(base->Chunk->abuf);
            size_t frames = base->Chunk->alen / (2 * static_cast<size_t>(Channels));
            double step = std::max(0.01, static_cast<double>(pitch));
            auto outFrames = static_cast<size_t>(static_cast<double>(frames) / step);
            base->Resampled.resize(outFrames * 2 * static_cast<size_t>(Channels));
            auto* dst = reinterpret_cast<Sint16*>(base->Resampled.data());
            for (size_t i = 0; i < outFrames; ++i) {
                double at = static_cast<double>(i) * step;
                auto i0 = static_cast<size_t>(at);
                size_t i1 = std::min(i0 + 1, frames - 1);
                double f = at - static_cast<double>(i0);
                for (int c = 0; c < Channels; ++c) {
                    double a = src[i0 * Channels + c], b = src[i1 * Channels + c];
                    dst[i * Channels + c] = static_cast<Sint16>(std::lround(a + (b - a) * f));
                }
            }
            base->View.allocated = 0;
            base->View.abuf = base->Resampled.data();
            base->View.alen = static_cast<Uint32>(base->Resampled.size());
            base->View.volume = MIX_MAX_VOLUME;
        }
        Cache[key] = base;
        return base;
    }

    // A decoded clip this large (a tune: about 10 MiB a minute in the device's format) is
    // dropped when its last voice stops, and decoded again when it plays again; the
    // effects stay decoded while their clips live.
    static constexpr Uint32 KeptDecodedBytes = 1u << 20;
    void ReleaseIdleLargeClips() {
        std::erase_if(Cache, [](const auto& e) {
            Mix_Chunk* samples = e.second->Samples();
            return e.second.use_count() == 1 && samples && samples->alen > KeptDecodedBytes;
        });
    }

    int FreeChannel() {
        for (size_t i = 0; i < ChannelOwner.size(); ++i) {
            if (ChannelOwner[i] == 0) return static_cast<int>(i);
        }
        int n = static_cast<int>(ChannelOwner.size());
        int grown = std::max(8, n * 2);
        Mix().AllocateChannels(grown);
        ChannelOwner.resize(static_cast<size_t>(grown), 0);
        return n;
    }
};

SdlMixerAudioBackend::SdlMixerAudioBackend() : _impl(std::make_unique<Impl>()) {}

std::unique_ptr<SdlMixerAudioBackend> SdlMixerAudioBackend::Open(int frequency) {
    if (!LoadMixer()) return nullptr;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Error(std::string("Audio device unavailable: ") + SDL_GetError());
        return nullptr;
    }
    Mix().Init(MIX_INIT_OGG);
    if (Mix().OpenAudio(frequency, AUDIO_S16SYS, 2, 1024) != 0) {
        Log::Error(std::string("Audio device cannot be opened: ") + SDL_GetError());
        Mix().Quit();
        if (Runtime* r = Runtime::TryCurrent()) ++r->Get<IdleAudioSubsystem>().Holds;
        else SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    std::unique_ptr<SdlMixerAudioBackend> backend(new SdlMixerAudioBackend());
    Uint16 format = 0;
    Mix().QuerySpec(&backend->_impl->Frequency, &format, &backend->_impl->Channels);
    Mix().AllocateChannels(16);
    backend->_impl->ChannelOwner.assign(16, 0);
    return backend;
}

SdlMixerAudioBackend::~SdlMixerAudioBackend() {
    Mix().HaltChannel(-1);
    _impl->Voices.clear();
    _impl->Cache.clear();
    Mix().CloseAudio();
    Mix().Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

VoiceId SdlMixerAudioBackend::Start(const VoiceStart& start) {
    if (!start.Clip) return -1;
    auto prepared = _impl->Prepare(start.Clip, start.Pitch);
    if (!prepared) return -1;
    auto voice = std::make_unique<Impl::Voice>();
    voice->Source = prepared;
    Mix_Chunk* samples = prepared->Samples();
    size_t frameBytes = 2 * static_cast<size_t>(_impl->Channels);
    double rate = _impl->Frequency;
    auto offsetFrames = static_cast<size_t>(std::max(0.0, start.Position) * rate / std::max(0.01f, start.Pitch));
    size_t offset = std::min(static_cast<size_t>(samples->alen), offsetFrames * frameBytes);
    voice->Offset.allocated = 0;
    voice->Offset.abuf = samples->abuf + offset;
    voice->Offset.alen = static_cast<Uint32>(samples->alen - offset);
    voice->Offset.volume = MIX_MAX_VOLUME;
    if (voice->Offset.alen == 0) return -1;
    int channel = _impl->FreeChannel();
    Mix().Volume(channel, std::clamp(static_cast<int>(std::lround(start.Gain * MIX_MAX_VOLUME)), 0, MIX_MAX_VOLUME));
    if (Mix().PlayChannel(channel, &voice->Offset, start.Loop && offset == 0 ? -1 : 0) < 0) {
        Log::Error(std::string("Audio clip cannot start: ") + SDL_GetError());
        return -1;
    }
    if (_impl->AllPaused) Mix().Pause(channel);
    voice->Channel = channel;
    VoiceId id = _impl->Next++;
    _impl->ChannelOwner[static_cast<size_t>(channel)] = id;
    _impl->Voices[id] = std::move(voice);
    return id;
}

std::size_t SdlMixerAudioBackend::DecodedBytes() const {
    std::size_t total = 0;
    for (const auto& [key, prepared] : _impl->Cache)
        if (Mix_Chunk* samples = prepared->Samples()) total += samples->alen;
    return total;
}

void SdlMixerAudioBackend::Stop(VoiceId id) {
    auto it = _impl->Voices.find(id);
    if (it == _impl->Voices.end()) return;
    Mix().HaltChannel(it->second->Channel);
    _impl->ChannelOwner[static_cast<size_t>(it->second->Channel)] = 0;
    _impl->Voices.erase(it);
    _impl->ReleaseIdleLargeClips();
}

void SdlMixerAudioBackend::SetGain(VoiceId id, float gain) {
    auto it = _impl->Voices.find(id);
    if (it == _impl->Voices.end()) return;
    Mix().Volume(it->second->Channel, std::clamp(static_cast<int>(std::lround(gain * MIX_MAX_VOLUME)), 0, MIX_MAX_VOLUME));
}

void SdlMixerAudioBackend::SetPaused(VoiceId id, bool paused) {
    auto it = _impl->Voices.find(id);
    if (it == _impl->Voices.end()) return;
    it->second->Paused = paused;
    if (paused) Mix().Pause(it->second->Channel);
    else if (!_impl->AllPaused) Mix().Resume(it->second->Channel);
}

void SdlMixerAudioBackend::SetAllPaused(bool paused) {
    _impl->AllPaused = paused;
    for (auto& [id, v] : _impl->Voices) {
        if (paused) Mix().Pause(v->Channel);
        else if (!v->Paused) Mix().Resume(v->Channel);
    }
}

}  // namespace Engine
