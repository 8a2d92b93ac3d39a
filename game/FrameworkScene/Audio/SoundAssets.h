#pragma once
// The sound definitions the game plays, as designer assets loaded by address:
//   SfxDef      one effect clip with its volume, pitch, start position and delay (".sfx")
//   SfxDefGroup a list of effects, one picked at random (".sfxgroup")
//   BgmDef      one music clip that loops, with volume, pitch, delay, fade-in (".bgm")
//   BgmTrack    a playlist of BgmDefs played in random order (".bgm", "type": "BgmTrack")
// Definitions are small JSON files; their clips are built-in resources (WAV or Ogg).
//
// SoundAssets::Register() adds the decoders to the current runtime and registers every
// address of the sound index the sound build writes ("Sound/SoundIndex.json" among the
// generated resources) and the mixer "AudioMaster". It runs once per runtime; the audio
// master, the players and the cache call it before their first load.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "Core/BitField32.h"
#include "engine/Core/Object.h"

namespace Engine {
class AudioClip;
class AudioSource;
}  // namespace Engine

namespace Framework {

class SfxDef : public Engine::Object {
public:
    explicit SfxDef(std::string name) : Engine::Object(std::move(name)) {}
    std::shared_ptr<Engine::AudioClip> Clip;
    float Volume = 1;
    float Pitch = 1;
    float StartTime = 0;
    float Delay = 0;

    // A stand-alone player: a new object in the current scene with one audio source,
    // playing this definition (routed to the effect group) unless the audio master is
    // not ready yet. The caller owns the object.
    Engine::AudioSource* Play(bool loop) const;
};

class SfxDefGroup : public Engine::Object {
public:
    explicit SfxDefGroup(std::string name) : Engine::Object(std::move(name)) {}
    std::vector<std::shared_ptr<SfxDef>> _list;
    // A uniformly random element (the engine's shared generator); null when empty.
    std::shared_ptr<SfxDef> Random() const;
};

// What a music address holds: a BgmDef or a BgmTrack.
class MusicAsset : public Engine::Object {
public:
    using Engine::Object::Object;
    virtual const char* KindName() const = 0;
};

class BgmDef final : public MusicAsset {
public:
    explicit BgmDef(std::string name) : MusicAsset(std::move(name)) {}
    const char* KindName() const override { return "BgmDef"; }
    std::shared_ptr<Engine::AudioClip> Clip;
    float Volume = 1;
    float Pitch = 1;
    float Delay = 0;
    float FadeInDuration = 1;
};

class BgmTrack final : public MusicAsset {
public:
    explicit BgmTrack(std::string name) : MusicAsset(std::move(name)) {}
    const char* KindName() const override { return "BgmTrack"; }
    struct Item {
        std::shared_ptr<Framework::BgmDef> BgmDef;
        int Repeat = 0;  // extra plays in a row
    };
    std::vector<Item> List;  // 1 to 31 items
    float IntermissionTime = 1.5f;
    Core::BitField32 PlayableFlag;  // items not yet played in this cycle
};

class SoundAssets {
public:
    static constexpr const char* IndexPath = "Sound/SoundIndex.json";
    static constexpr const char* MixerAddress = "AudioMaster";

    static void Register();
    // Decoders of the JSON definitions (also for tests that make their own files).
    // Each throws on malformed text or a clip that cannot be loaded.
    static std::shared_ptr<SfxDef> ParseSfxDef(std::string_view json, const std::string& name);
    static std::shared_ptr<SfxDefGroup> ParseSfxDefGroup(std::string_view json, const std::string& name);
    static std::shared_ptr<MusicAsset> ParseMusic(std::string_view json, const std::string& name);
};

}  // namespace Framework
