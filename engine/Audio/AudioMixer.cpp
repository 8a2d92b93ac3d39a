/*
 * Keeps a tree of volume groups under one "Master" group and names some of their volumes as
 * parameters. The mixer owns the groups; parents, exposed parameters and callers hold plain
 * pointers to them, so these must not outlive the mixer. Volumes are stored in decibels, clamped
 * when set through SetFloat or read from JSON, and become a linear gain only when EffectiveGain
 * walks up from a group to the root.
 */
#include "engine/Audio/AudioMixer.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/Assets/Resources.h"
#include "engine/Core/Log.h"

namespace Engine {

// The path is fixed here from the parent's path, as in "Master/Sfx", so a parent must exist before
// its children. The name is copied to the base, not moved, because the path still needs it.
AudioMixerGroup::AudioMixerGroup(std::string name, AudioMixer* mixer, AudioMixerGroup* parent)
    : Object(name), _mixer(mixer), _parent(parent), _path(parent ? parent->Path() + "/" + name : name) {}

float AudioMixerGroup::EffectiveGain() const {
    float gain = 1;
    // Gains multiply along the chain: a group at -20 dB under a master at -20 dB gives 0.1 * 0.1 =
    // 0.01. One group at MinDb silences everything below it.
    for (const AudioMixerGroup* g = this; g; g = g->_parent) gain *= AudioMixer::DbToLinear(g->_volumeDb);
    return gain;
}

AudioMixer::AudioMixer(std::string name) : Object(std::move(name)) {
    // Master is the first group made and the only one without a parent, since AddGroup puts a null
    // parent under master.
    _groups.push_back(std::make_unique<AudioMixerGroup>("Master", this, nullptr));
}

std::shared_ptr<AudioMixer> AudioMixer::Create(std::string name) { return std::make_shared<AudioMixer>(std::move(name)); }

std::shared_ptr<AudioMixer> AudioMixer::CreateDefault(std::string name) {
    auto mixer = Create(std::move(name));
    mixer->ExposeVolume("MasterVolume", mixer->master());
    mixer->ExposeVolume("BgmVolume", mixer->AddGroup("Bgm"));
    mixer->ExposeVolume("SfxVolume", mixer->AddGroup("Sfx"));
    return mixer;
}

std::shared_ptr<AudioMixer> AudioMixer::FromJson(std::string_view json, std::string name) {
    auto mixer = Create(name);
    try {
        auto doc = nlohmann::json::parse(json);
        for (const auto& g : doc.at("groups")) {
            std::string groupName = g.at("name").get<std::string>();
            std::string parentPath = g.value("parent", std::string("Master"));
            // Looks only among groups already added, so the JSON must list a parent before its
            // children.
            auto parents = mixer->FindMatchingGroups(parentPath);
            AudioMixerGroup* parent = nullptr;
            for (auto* p : parents) {
                // A path ending in a slash matches the groups below it, none of which is the
                // parent asked for, so an exact path or name is required. When several groups
                // share a name, the earliest one is taken.
                if (p->Path() == parentPath || p->GetName() == parentPath) {
                    parent = p;
                    break;
                }
            }
            if (!parent) {
                Log::Error("Audio mixer \"" + name + "\": unknown parent group \"" + parentPath + "\"");
                return nullptr;
            }
            // An entry named "Master" with no other parent sets up the existing root instead of
            // adding "Master/Master".
            AudioMixerGroup* group = groupName == "Master" && parentPath == "Master" ? mixer->master()
                                                                                     : mixer->AddGroup(groupName, parent);
            if (!group) {
                Log::Error("Audio mixer \"" + name + "\": group \"" + groupName + "\" given twice");
                return nullptr;
            }
            group->_volumeDb = std::clamp(g.value("volume", 0.0f), MinDb, MaxDb);
            if (g.contains("exposed")) mixer->ExposeVolume(g.at("exposed").get<std::string>(), group);
        }
    } catch (const std::exception& e) {
        Log::Error("Audio mixer \"" + name + "\" is malformed: " + e.what());
        return nullptr;
    }
    return mixer;
}

void AudioMixer::RegisterResourceDecoder() {
    Resources::RegisterDecoder<AudioMixer>({".mixer"}, [](const std::vector<std::uint8_t>& bytes, const std::string& name) {
        return FromJson(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), name);
    });
}

AudioMixerGroup* AudioMixer::AddGroup(std::string name, AudioMixerGroup* parent) {
    if (!parent) parent = master();
    for (const auto& g : _groups) {
        // Names need to be unique only under one parent: "Master/Bgm/Ui" and "Master/Sfx/Ui" can
        // both exist.
        if (g->_parent == parent && g->GetName() == name) return nullptr;
    }
    _groups.push_back(std::make_unique<AudioMixerGroup>(std::move(name), this, parent));
    return _groups.back().get();
}

void AudioMixer::ExposeVolume(std::string parameter, AudioMixerGroup* group) {
    // A null group, such as AddGroup returns for a duplicate, or one from another mixer is ignored
    // without a message.
    if (!group || group->_mixer != this) return;
    for (auto& e : _exposed) {
        if (e.Name == parameter) {
            // Exposing a name again moves the parameter to the new group, so each name has one
            // entry.
            e.Group = group;
            return;
        }
    }
    _exposed.push_back({std::move(parameter), group});
}

std::vector<AudioMixerGroup*> AudioMixer::FindMatchingGroups(std::string_view subPath) const {
    std::vector<AudioMixerGroup*> out;
    bool hasSlash = subPath.find('/') != std::string_view::npos;
    for (const auto& g : _groups) {
        const std::string& path = g->Path();
        bool match;
        // "Sfx" finds every group of that name, "Master/Sfx" just that group, and "Master/Sfx/"
        // everything below it but not the group itself. Empty text has no slash, so back() is not
        // reached with it.
        if (!hasSlash) {
            match = g->GetName() == subPath;
        } else if (subPath.back() == '/') {
            match = path.size() > subPath.size() && path.compare(0, subPath.size(), subPath) == 0;
        } else {
            match = path == subPath;
        }
        if (match) out.push_back(g.get());
    }
    return out;
}

const AudioMixer::Exposed* AudioMixer::FindExposed(std::string_view name) const {
    for (const auto& e : _exposed) {
        if (e.Name == name) return &e;
    }
    return nullptr;
}

bool AudioMixer::SetFloat(std::string_view name, float valueDb) {
    const Exposed* e = FindExposed(name);
    if (!e) return false;
    // std::clamp would let NaN through, since its comparisons are false, and the NaN would then
    // spread into the gains.
    if (std::isnan(valueDb)) valueDb = MinDb;
    e->Group->_volumeDb = std::clamp(valueDb, MinDb, MaxDb);
    return true;
}

bool AudioMixer::GetFloat(std::string_view name, float& valueDb) const {
    const Exposed* e = FindExposed(name);
    // For an unknown name valueDb is left as the caller set it.
    if (!e) return false;
    valueDb = e->Group->_volumeDb;
    return true;
}

// Sets 0 dB, which is full level, and not the volume the group was loaded with.
bool AudioMixer::ClearFloat(std::string_view name) { return SetFloat(name, 0); }

float AudioMixer::DbToLinear(float db) {
    // The bottom of the range is true silence, where the formula alone would leave a small gain.
    // Above it, -20 dB gives 0.1.
    if (db <= MinDb) return 0;
    return std::pow(10.0f, db / 20.0f);
}

float AudioMixer::LinearToDb(float linear) {
    // Also keeps zero and negative input away from log10; 0.0001 corresponds to -80 dB.
    if (linear <= 0.0001f) return MinDb;
    return std::max(MinDb, 20.0f * std::log10(linear));
}

}  // namespace Engine
