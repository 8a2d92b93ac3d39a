/*
 * Decodes JSON sound definitions and tells the asset system where they are. Register installs one
 * decoder per file extension and maps the indexed addresses to files; a later load then reaches
 * the matching Parse function. The parsers throw an AssetError for a missing clip or an empty
 * list, so no half-filled definition is returned. Register is more lenient: it logs an absent or
 * unreadable index and skips bad entries. SfxDef::Play stands apart from the pooled player and
 * creates a new object on each call.
 */
#include "FrameworkScene/Audio/SoundAssets.h"

#include <nlohmann/json.hpp>

#include "Core/DebugLogger.h"
#include "FrameworkScene/Audio/AudioMaster.h"
#include "engine/Assets/Addressables.h"
#include "engine/Assets/AssetError.h"
#include "engine/Assets/Resources.h"
#include "engine/Audio/AudioClip.h"
#include "engine/Audio/AudioMixer.h"
#include "engine/Audio/AudioSource.h"
#include "engine/Core/Random.h"
#include "engine/Core/Runtime.h"
#include "engine/Scene/GameObject.h"

namespace Framework {

namespace {
const Core::DebugLogger g_logger("SfxDef");

// Whether the current runtime has the decoders and addresses.
struct Registration {
    bool Done = false;
};

using Json = nlohmann::json;

// The last argument turns off the parser's exceptions, so bad text comes back as a discarded
// value. That case and valid JSON of another shape, such as an array, end in the same error
// carrying the asset name.
Json ParseJson(std::string_view text, const std::string& name) {
    Json j = Json::parse(text.begin(), text.end(), nullptr, false);
    if (j.is_discarded() || !j.is_object()) throw Engine::AssetError("sound definition \"" + name + "\" is not a JSON object");
    return j;
}

// Only an absent key yields the fallback. With fallback 1, {} gives 1 and {"volume": 0.5} gives
// 0.5, but {"volume": "0.5"} or a null value throws.
float Number(const Json& j, const char* key, float fallback) {
    auto it = j.find(key);
    if (it == j.end()) return fallback;
    if (!it->is_number()) throw Engine::AssetError(std::string("sound definition field \"") + key + "\" is not a number");
    return it->get<float>();
}

// The clip is loaded together with its definition, so a wrong path fails at load time and not at
// the first play.
std::shared_ptr<Engine::AudioClip> LoadClip(const Json& j, const std::string& name) {
    auto it = j.find("clip");
    if (it == j.end() || !it->is_string()) throw Engine::AssetError("sound definition \"" + name + "\" names no clip");
    const std::string path = it->get<std::string>();
    auto clip = Engine::Resources::Load<Engine::AudioClip>(path);
    if (!clip) throw Engine::AssetError("sound definition \"" + name + "\": no clip at \"" + path + "\"");
    return clip;
}

std::shared_ptr<SfxDef> SfxFromJson(const Json& j, const std::string& name) {
    auto def = std::make_shared<SfxDef>(name);
    def->Clip = LoadClip(j, name);
    def->Volume = Number(j, "volume", 1);
    def->Pitch = Number(j, "pitch", 1);
    def->StartTime = Number(j, "startTime", 0);
    def->Delay = Number(j, "delay", 0);
    return def;
}

std::shared_ptr<BgmDef> BgmFromJson(const Json& j, const std::string& name) {
    auto def = std::make_shared<BgmDef>(name);
    def->Clip = LoadClip(j, name);
    def->Volume = Number(j, "volume", 1);
    def->Pitch = Number(j, "pitch", 1);
    def->Delay = Number(j, "delay", 0);
    def->FadeInDuration = Number(j, "fadeInDuration", 1);
    return def;
}

// Callers pass this temporary string as a string_view. That works because it lives until the full
// call expression ends and the parsers keep no view of it.
std::string Text(const std::vector<std::uint8_t>& bytes) { return std::string(bytes.begin(), bytes.end()); }
}  // namespace

Engine::AudioSource* SfxDef::Play(bool loop) const {
    auto* go = Engine::GameObject::Create(GetName());
    auto* source = go->AddComponent<Engine::AudioSource>();
    source->SetPlayOnAwake(false);
    // The caller still gets a non-null source here, but one without clip or mixer group, on an
    // object it has to destroy.
    if (AudioMaster::IsNotInitialized()) return source;
    source->SetOutputAudioMixerGroup(AudioMaster::Sfx());
    source->SetClip(Clip);
    source->SetTime(StartTime);
    source->SetVolume(Volume);
    source->SetPitch(Pitch);
    source->SetLoop(loop);
    if (Delay != 0) source->PlayDelayed(Delay);
    else source->Play();
    return source;
}

std::shared_ptr<SfxDef> SfxDefGroup::Random() const {
    // A parsed group has at least one element; this covers groups filled in code.
    if (_list.empty()) return nullptr;
    // The index relies on Range leaving out its upper bound: three elements need 0, 1 or 2.
    return _list[static_cast<std::size_t>(Engine::Random::Range(0, static_cast<int>(_list.size())))];
}

std::shared_ptr<SfxDef> SoundAssets::ParseSfxDef(std::string_view json, const std::string& name) {
    return SfxFromJson(ParseJson(json, name), name);
}

std::shared_ptr<SfxDefGroup> SoundAssets::ParseSfxDefGroup(std::string_view json, const std::string& name) {
    Json j = ParseJson(json, name);
    auto group = std::make_shared<SfxDefGroup>(name);
    auto it = j.find("list");
    if (it == j.end() || !it->is_array() || it->empty()) throw Engine::AssetError("sound group \"" + name + "\" has no list");
    int n = 0;
    for (const auto& e : *it) {
        if (!e.is_object()) throw Engine::AssetError("sound group \"" + name + "\": an entry is not an object");
        // Entries are numbered from 0, so the second entry of "Steps" is named "Steps#1" and an
        // error in it points there. One bad entry fails the whole group.
        group->_list.push_back(SfxFromJson(e, name + "#" + std::to_string(n++)));
    }
    return group;
}

std::shared_ptr<MusicAsset> SoundAssets::ParseMusic(std::string_view json, const std::string& name) {
    Json j = ParseJson(json, name);
    const std::string type = j.value("type", std::string("BgmDef"));
    // A file without a "type" key counts as a single BgmDef, so only playlists have to state their
    // type.
    if (type == "BgmDef") return BgmFromJson(j, name);
    if (type != "BgmTrack") throw Engine::AssetError("music \"" + name + "\" has the unknown type \"" + type + "\"");
    auto track = std::make_shared<BgmTrack>(name);
    track->IntermissionTime = Number(j, "intermissionTime", 1.5f);
    auto it = j.find("list");
    // PlayableFlag marks the items as bits of a 32-bit field, which 31 items fit. An empty list is
    // refused because it would leave nothing to pick.
    if (it == j.end() || !it->is_array() || it->empty() || it->size() > 31) {
        throw Engine::AssetError("music track \"" + name + "\" needs 1 to 31 items");
    }
    int n = 0;
    for (const auto& e : *it) {
        if (!e.is_object() || !e.contains("def") || !e["def"].is_object()) {
            throw Engine::AssetError("music track \"" + name + "\": an item has no definition");
        }
        BgmTrack::Item item;
        // The inner definition goes straight to BgmFromJson, which ignores a "type" key, so a
        // track cannot contain another track.
        item.BgmDef = BgmFromJson(e["def"], name + "#" + std::to_string(n++));
        // Repeat counts extra plays: 2 means three plays in a row, and a negative number becomes
        // 0, a single play.
        item.Repeat = std::max(0, e.value("repeat", 0));
        track->List.push_back(std::move(item));
    }
    return track;
}

void SoundAssets::Register() {
    auto& reg = Engine::Runtime::Current().Get<Registration>();
    if (reg.Done) return;
    // Set before the work starts, so the early returns below are final for this runtime: a missing
    // index is reported once and not looked for again.
    reg.Done = true;
    Engine::AudioClip::RegisterResourceDecoders();
    Engine::AudioMixer::RegisterResourceDecoder();
    Engine::Resources::RegisterDecoder<SfxDef>({".sfx"}, [](const std::vector<std::uint8_t>& b, const std::string& n) {
        return ParseSfxDef(Text(b), n);
    });
    Engine::Resources::RegisterDecoder<SfxDefGroup>({".sfxgroup"}, [](const std::vector<std::uint8_t>& b, const std::string& n) {
        return ParseSfxDefGroup(Text(b), n);
    });
    // Both kinds of music share this extension, so the decoder is registered for the base type and
    // ParseMusic picks the kind from the text.
    Engine::Resources::RegisterDecoder<MusicAsset>({".bgm"}, [](const std::vector<std::uint8_t>& b, const std::string& n) {
        return ParseMusic(Text(b), n);
    });
    // An address registered earlier keeps its file, here and in the index loop below.
    if (!Engine::Addressables::IsRegistered(MixerAddress)) {
        Engine::Addressables::RegisterFile(MixerAddress, "Sound/AudioMaster.mixer");
    }
    // The index: {"sfx": ["Sfx_CoinEarn", ...], "sfxgroup": [...], "bgm": [...]}; each
    // address is the file "Sound/<address>.<kind>" below the addressable folders.
    auto bytes = Engine::Resources::ReadBytes(IndexPath);
    // Decoders and the mixer address are already in place at this point, so only the indexed
    // addresses are missing after this return.
    if (!bytes) {
        g_logger.Warning("사운드 목록이 없습니다: " + std::string(IndexPath));
        return;
    }
    Json index = Json::parse(bytes->begin(), bytes->end(), nullptr, false);
    if (index.is_discarded() || !index.is_object()) {
        g_logger.Error("사운드 목록을 읽을 수 없습니다: " + std::string(IndexPath));
        return;
    }
    // The kind is both the index key and the file extension: "Sfx_CoinEarn" under "sfx" becomes
    // "Sound/Sfx_CoinEarn.sfx". If two kinds list the same address, the earlier kind in this order
    // wins.
    for (const char* kind : {"sfx", "sfxgroup", "bgm"}) {
        auto it = index.find(kind);
        if (it == index.end() || !it->is_array()) continue;
        for (const auto& a : *it) {
            // Unusable entries are skipped one by one, so the rest of the list is still
            // registered.
            if (!a.is_string()) continue;
            const std::string address = a.get<std::string>();
            // Addresses are plain names: nothing in the index may point outside the folder.
            if (address.empty() || address.find_first_of("/\\.") != std::string::npos) continue;
            if (!Engine::Addressables::IsRegistered(address)) {
                Engine::Addressables::RegisterFile(address, "Sound/" + address + "." + kind);
            }
        }
    }
}

}  // namespace Framework
