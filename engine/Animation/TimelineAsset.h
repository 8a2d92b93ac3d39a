#pragma once
// Timelines as data: a duration, markers on the timeline's own marker track, and tracks
// (with clips and markers of their own, and child tracks under group tracks). Every
// track that is not a group is an output: the director binds an object to it, and the
// output's stream name is the track's name.
//
// The file format (JSON):
//   {"duration": 2.0,                      // optional: else the end of the last clip/marker
//    "markers": [{"type": "SignalEmitter", "name": "Open", "time": 0.5, "signal": "Open"}],
//    "tracks": [
//      {"name": "Roof", "type": "Animation",
//       "clips": [{"name": "Drop", "start": 0, "duration": 1,
//                  "curves": {"position.y": [[0, 3], [1, 0]]}}],
//       "markers": [...]},
//      {"name": "Box", "type": "Activation", "clips": [{"start": 0.5, "duration": 1}]},
//      {"name": "Group", "type": "Group", "children": [...]}]}
// Marker types are made by registered factories ("Marker" and "SignalEmitter" are built
// in; the game adds its own); each reads its own extra fields. Track types name the
// mixer that applies the track while the director plays ("Activation", "Animation",
// "Signal" and "Group" are built in; MarkerTypes/TrackTypes register more).
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/Animation/AnimationCurve.h"
#include "engine/Core/Object.h"

namespace Engine {

class PlayableDirector;
class TrackAsset;

// How a notification is delivered (bits). TriggerInEditMode has no effect here (there
// is no editor); Retroactive: also delivered when playback from a stop begins after its
// time; TriggerOnce: delivered once per play, also when the timeline loops.
enum class NotificationFlags : int { None = 0, TriggerInEditMode = 1, Retroactive = 2, TriggerOnce = 4 };

// A point in time on a timeline or a track. A marker that is a notification is
// delivered to the notification receivers when the director passes it.
class TimelineMarker : public Object {
public:
    double time = 0;
    // The track holding it; null for the timeline's own markers.
    TrackAsset* parent = nullptr;

    virtual bool IsNotification() const { return false; }
    virtual NotificationFlags flags() const { return NotificationFlags::None; }
    bool HasFlag(NotificationFlags f) const { return (static_cast<int>(flags()) & static_cast<int>(f)) != 0; }
    // The notification's id (for receivers that tell kinds apart by name).
    virtual std::string NotificationId() const { return {}; }
    // Reads the marker's own fields from its JSON object (after name and time).
    virtual void Read(const nlohmann::json&) {}
};

// A notification that carries a signal's name, for SignalReceiver.
class SignalEmitter : public TimelineMarker {
public:
    std::string signal;
    // Fires only once per play, even when the timeline loops.
    bool emitOnce = false;
    bool IsNotification() const override { return true; }
    std::string NotificationId() const override { return "SignalEmitter"; }
    void Read(const nlohmann::json& j) override;
};

struct TimelineClip {
    std::string displayName;
    double start = 0;
    double duration = 0;
    double end() const { return start + duration; }
    // Keyframed properties of the bound object (see AnimatedProperty.h: "position.x",
    // "scale.y", "rotation.z", "Child:active", ...), in seconds from the clip's start.
    std::vector<std::pair<std::string, AnimationCurve>> curves;
    // The clip's JSON, for track types with their own fields.
    nlohmann::json data;
};

class TrackAsset : public Object {
public:
    std::string type;  // "Animation", "Activation", "Signal", "Group", or registered
    bool muted = false;
    TrackAsset* parent = nullptr;  // the group holding it
    std::vector<TimelineClip> clips;
    std::vector<std::unique_ptr<TimelineMarker>> markers;
    std::vector<std::unique_ptr<TrackAsset>> children;
    nlohmann::json data;  // the track's JSON

    bool IsGroup() const { return type == "Group"; }
    // The end of its last clip or marker (children included).
    double End() const;
};

struct PlayableBinding {
    std::string streamName;
    TrackAsset* sourceObject = nullptr;
};

class TimelineAsset : public Object {
public:
    explicit TimelineAsset(std::string name = {});
    // Null and an error logged (with the timeline's name) when the text is malformed or
    // names an unknown marker or track type.
    static std::shared_ptr<TimelineAsset> FromJson(std::string_view json, std::string name);
    static std::shared_ptr<TimelineAsset> FromDocument(const nlohmann::json& doc, std::string name);
    // Adds the ".timeline" decoder to the built-in resources.
    static void RegisterResourceDecoder();

    // The fixed duration when the file gives one, else the end of the last clip/marker.
    double duration() const;
    void SetFixedDuration(double seconds) { _fixedDuration = seconds; }

    // The timeline's own markers, in time order.
    const std::vector<std::unique_ptr<TimelineMarker>>& markers() const { return _markers; }
    std::vector<TrackAsset*> GetRootTracks() const;
    // Every non-group track, depth first in file order.
    std::vector<TrackAsset*> GetOutputTracks() const;
    std::vector<PlayableBinding> outputs() const;

    // Building in code.
    TrackAsset* CreateTrack(std::string type, std::string name, TrackAsset* group = nullptr);
    template <class T>
    T* CreateMarker(double time, std::string name, TrackAsset* track = nullptr) {
        auto m = std::make_unique<T>();
        T* raw = m.get();
        m->time = time;
        m->SetName(std::move(name));
        AddMarker(std::move(m), track);
        return raw;
    }
    void AddMarker(std::unique_ptr<TimelineMarker> marker, TrackAsset* track = nullptr);

private:
    std::vector<std::unique_ptr<TimelineMarker>> _markers;
    std::vector<std::unique_ptr<TrackAsset>> _tracks;
    double _fixedDuration = -1;
};

// Marker types by the name used in timeline files.
class MarkerTypes {
public:
    using Factory = std::function<std::unique_ptr<TimelineMarker>()>;
    static void Register(std::string type, Factory factory);
    template <class T>
    static void Register(std::string type) {
        Register(std::move(type), [] { return std::make_unique<T>(); });
    }
    static std::unique_ptr<TimelineMarker> Create(std::string_view type);
};

// What a track does to its bound object while the director plays it, given the clips
// and their weights at the current time.
struct ClipWeight {
    const TimelineClip* clip = nullptr;
    float weight = 0;        // 1 inside the clip, 0 outside
    double localTime = 0;    // seconds since the clip's start, clamped to the clip
};

class ITrackMixer {
public:
    virtual ~ITrackMixer() = default;
    // binding: the bound object (null when none is bound).
    virtual void ProcessFrame(PlayableDirector& director, const TrackAsset& track, double time,
                              const std::vector<ClipWeight>& inputs, Object* binding) = 0;
    // The director stopped (or its graph was rebuilt): undo what should not outlast it.
    virtual void OnStop(PlayableDirector&, const TrackAsset&, Object*) {}
};

class TrackTypes {
public:
    using Factory = std::function<std::unique_ptr<ITrackMixer>()>;
    static void Register(std::string type, Factory factory);
    static bool IsKnown(std::string_view type);
    // Null for a type without a mixer (Group, Signal).
    static std::unique_ptr<ITrackMixer> CreateMixer(std::string_view type);
};

}  // namespace Engine
