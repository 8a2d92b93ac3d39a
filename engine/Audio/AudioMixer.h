#pragma once
// A mixer: a tree of named groups under "Master", each with an attenuation in decibels,
// and exposed parameters that name a group's attenuation ("BgmVolume" -> Master/Bgm).
// A source routed to a group is heard at its own volume times the linear gain of the
// group and of every group above it; -80 dB or lower is silence.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Core/Object.h"

namespace Engine {

class AudioMixer;

class AudioMixerGroup : public Object {
public:
    AudioMixerGroup(std::string name, AudioMixer* mixer, AudioMixerGroup* parent);
    // The mixer that owns the group (groups live as long as their mixer).
    AudioMixer* audioMixer() const { return _mixer; }
    AudioMixerGroup* parent() const { return _parent; }
    // "Master/Bgm".
    const std::string& Path() const { return _path; }
    float VolumeDb() const { return _volumeDb; }
    // Linear gain of this group and its ancestors, 0 to 1 (or above, for positive dB).
    float EffectiveGain() const;

private:
    friend class AudioMixer;
    AudioMixer* _mixer;
    AudioMixerGroup* _parent;
    std::string _path;
    float _volumeDb = 0;
};

class AudioMixer : public Object, public std::enable_shared_from_this<AudioMixer> {
public:
    static constexpr float MinDb = -80.0f;
    static constexpr float MaxDb = 20.0f;

    // A mixer with only its "Master" group.
    static std::shared_ptr<AudioMixer> Create(std::string name);
    // The game's layout: Master, Master/Bgm exposed as "BgmVolume", Master/Sfx exposed as
    // "SfxVolume", and the master's own level exposed as "MasterVolume".
    static std::shared_ptr<AudioMixer> CreateDefault(std::string name = "AudioMaster");
    // From JSON: {"groups": [{"name": "Bgm", "parent": "Master", "exposed": "BgmVolume",
    // "volume": 0}, ...]} (parent defaults to "Master"). Null and an error logged when
    // the text is malformed or a parent is unknown.
    static std::shared_ptr<AudioMixer> FromJson(std::string_view json, std::string name);
    // Adds the ".mixer" decoder (the JSON above) to the built-in resources, which the
    // addressable assets share.
    static void RegisterResourceDecoder();

    explicit AudioMixer(std::string name);
    AudioMixer(const AudioMixer&) = delete;

    AudioMixerGroup* master() const { return _groups.front().get(); }
    // Adds a group under parent (the master when null). Names must be unique per parent.
    AudioMixerGroup* AddGroup(std::string name, AudioMixerGroup* parent = nullptr);
    // Names the group's attenuation as an exposed parameter.
    void ExposeVolume(std::string parameter, AudioMixerGroup* group);

    // Groups whose path matches: "Master/" gives every group below the master in the
    // order they were added; "Master/Bgm" gives that group; a path without '/' matches
    // groups of that name anywhere.
    std::vector<AudioMixerGroup*> FindMatchingGroups(std::string_view subPath) const;

    // Sets an exposed parameter, clamped to [MinDb, MaxDb]; false when no parameter has
    // that name.
    bool SetFloat(std::string_view name, float valueDb);
    bool GetFloat(std::string_view name, float& valueDb) const;
    // Puts an exposed parameter back to 0 dB.
    bool ClearFloat(std::string_view name);

    static float DbToLinear(float db);
    static float LinearToDb(float linear);

private:
    struct Exposed {
        std::string Name;
        AudioMixerGroup* Group;
    };
    const Exposed* FindExposed(std::string_view name) const;
    std::vector<std::unique_ptr<AudioMixerGroup>> _groups;
    std::vector<Exposed> _exposed;
};

}  // namespace Engine
