#pragma once
// Plays a timeline. While playing, the director moves its time on in the LateUpdate
// phase (game time by default, or unscaled), applies every output track to its bound
// object, and delivers the notification markers it passed (previous time exclusive,
// new time inclusive; a marker at the start time is delivered on the first step after a
// Play from a stop, not after a jump with SetTime while playing; on that first
// step a retroactive marker before the start time is delivered too). At the end the wrap mode decides: None stops (time back to
// 0), Hold stays on the last frame and keeps playing, Loop starts over.
//
// Notifications go to every ITimelineNotificationReceiver on the director's object for
// the timeline's own markers, and on the bound object for a track's markers.
//
// Events: played, paused and stopped, each with the director. Stop, the end of a None
// timeline and disabling a playing director raise stopped.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Animation/TimelineAsset.h"
#include "engine/Scene/Component.h"
#include "engine/UI/UIEvent.h"

namespace Engine {

enum class PlayState { Paused, Playing };
enum class DirectorWrapMode { Hold, Loop, None };
enum class DirectorUpdateMode { GameTime, UnscaledGameTime, Manual };

class ITimelineNotificationReceiver {
public:
    virtual ~ITimelineNotificationReceiver() = default;
    // context: the track's bound object, or the director for the timeline's markers.
    virtual void OnNotify(PlayableDirector& director, const TimelineMarker& marker, Object* context) = 0;
};

class PlayableDirector : public Component {
public:
    ~PlayableDirector() override;

    const std::shared_ptr<TimelineAsset>& playableAsset() const { return _asset; }
    // A new asset stops the director and forgets nothing of the bindings.
    void SetPlayableAsset(std::shared_ptr<TimelineAsset> asset);

    double time() const { return _time; }
    // Sets the time without applying it (Evaluate or the next step does).
    void SetTime(double seconds);
    double duration() const { return _asset ? _asset->duration() : 0; }
    PlayState state() const { return _state; }
    // True from Play until it stops (also while paused).
    bool IsActive() const { return _active; }

    DirectorWrapMode extrapolationMode() const { return _wrap; }
    void SetExtrapolationMode(DirectorWrapMode m) { _wrap = m; }
    DirectorUpdateMode timeUpdateMode() const { return _updateMode; }
    void SetTimeUpdateMode(DirectorUpdateMode m) { _updateMode = m; }
    bool playOnAwake() const { return _playOnAwake; }
    void SetPlayOnAwake(bool p) { _playOnAwake = p; }

    void Play();
    void Pause();
    void Resume();
    void Stop();
    // Applies every track at the current time now, delivering no notifications.
    void Evaluate();
    // Moves on by dt seconds as a frame would (Manual mode is moved only this way).
    void Tick(double dt);

    // Binding by track (the output's source object).
    void SetGenericBinding(const TrackAsset* track, Object* value);
    Object* GetGenericBinding(const TrackAsset* track) const;
    void ClearGenericBinding(const TrackAsset* track);

    UIEvent<PlayableDirector*> played;
    UIEvent<PlayableDirector*> paused;
    UIEvent<PlayableDirector*> stopped;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    struct Binding {
        const TrackAsset* Track;
        Object* Value;
        std::weak_ptr<Detail::LifeState> Life;  // empty for objects outside the scene graph
        bool Tracked;
    };
    struct Output {
        const TrackAsset* Track;
        std::unique_ptr<ITrackMixer> Mixer;
    };
    void BuildGraph();
    void ApplyTracks(double time);
    void DeliverMarkers(double from, double to, bool includeFrom);
    void Deliver(const TimelineMarker& marker, Object* context);
    void StopGraph();

    std::shared_ptr<TimelineAsset> _asset;
    std::vector<Binding> _bindings;
    std::vector<Output> _outputs;
    std::vector<const TimelineMarker*> _emittedOnce;
    double _time = 0;
    PlayState _state = PlayState::Paused;
    DirectorWrapMode _wrap = DirectorWrapMode::None;
    DirectorUpdateMode _updateMode = DirectorUpdateMode::GameTime;
    bool _playOnAwake = false;
    bool _active = false;
    bool _includeStart = true;
    std::uint64_t _generation = 0;  // raised by SetTime, Stop
};

// Calls reactions by signal name when a SignalEmitter reaches its object.
class SignalReceiver : public Component, public ITimelineNotificationReceiver {
public:
    UIEvent<>& Reaction(const std::string& signal);
    void AddReaction(const std::string& signal, std::function<void()> fn) { Reaction(signal).AddListener(std::move(fn)); }
    void OnNotify(PlayableDirector& director, const TimelineMarker& marker, Object* context) override;

private:
    std::vector<std::pair<std::string, std::unique_ptr<UIEvent<>>>> _reactions;
};

}  // namespace Engine
