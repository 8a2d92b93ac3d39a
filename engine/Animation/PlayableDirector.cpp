/*
 * Runs a timeline against a clock and tells receivers about the markers it passes. LateUpdate
 * feeds frame time to Tick, which moves _time, has ApplyTracks pass clip weights to each track's
 * mixer and calls DeliverMarkers for the span just covered. Receivers may call back into the
 * director, so SetTime and Stop raise _generation, and a step in progress compares it to see that
 * its span no longer holds. SignalReceiver is one such receiver, turning signal markers into
 * events.
 */
#include "engine/Animation/PlayableDirector.h"

#include <algorithm>
#include <cmath>

#include "engine/Core/FrameLoop.h"
#include "engine/Core/Log.h"
#include "engine/Scene/GameObject.h"

namespace Engine {

namespace {
// Gives the game object itself or a component's owner; null for null or another kind of object.
GameObject* ObjectOf(Object* o) {
    if (auto* go = dynamic_cast<GameObject*>(o)) return go;
    if (auto* c = dynamic_cast<Component*>(o)) return c->gameObject();
    return nullptr;
}
}  // namespace

PlayableDirector::~PlayableDirector() = default;

void PlayableDirector::SetPlayableAsset(std::shared_ptr<TimelineAsset> asset) {
    if (asset == _asset) return;
    // Stop comes first because the mixers' OnStop still needs the old asset's tracks. The outputs
    // point into that asset, so they are cleared with it.
    Stop();
    _asset = std::move(asset);
    _outputs.clear();
    _time = 0;
}

void PlayableDirector::SetTime(double seconds) {
    _time = std::isnan(seconds) ? 0 : std::max(0.0, seconds);
    // A jump while playing passes no marker at the time jumped to (a pause marker there
    // would stop a resume from a label at once); playing from a stop does.
    _includeStart = !_active;
    ++_generation;
}

void PlayableDirector::BuildGraph() {
    // The outputs are built once and kept until the asset changes, so a track's muted flag counts
    // for its mixer only at this moment.
    if (!_outputs.empty() || !_asset) return;
    for (TrackAsset* t : _asset->GetOutputTracks()) {
        if (t->muted) continue;
        if (auto mixer = TrackTypes::CreateMixer(t->type)) _outputs.push_back({t, std::move(mixer)});
    }
}

void PlayableDirector::Play() {
    if (!_asset) return;
    BuildGraph();
    // A play from a stop forgets the once-only markers but keeps _time, so a SetTime made before
    // it chooses the start. On an active director this only returns to playing and raises the
    // event.
    if (!_active) {
        _active = true;
        _emittedOnce.clear();
        _includeStart = true;
    }
    _state = PlayState::Playing;
    played.Invoke(this);
}

void PlayableDirector::Pause() {
    if (!_active || _state != PlayState::Playing) return;
    _state = PlayState::Paused;
    paused.Invoke(this);
}

void PlayableDirector::Resume() {
    if (!_active || _state != PlayState::Paused) return;
    _state = PlayState::Playing;
}

void PlayableDirector::Stop() {
    if (!_active) return;
    // Mixers are told while _time still holds the moment of stopping; the stopped event comes
    // last, when the state is already reset.
    StopGraph();
    _active = false;
    _state = PlayState::Paused;
    _time = 0;
    _includeStart = true;
    ++_generation;
    stopped.Invoke(this);
}

void PlayableDirector::StopGraph() {
    for (auto& o : _outputs) {
        // Caught per track, so one failing mixer does not keep the others from running.
        try {
            o.Mixer->OnStop(*this, *o.Track, GetGenericBinding(o.Track));
        } catch (const std::exception& e) {
            Log::Exception(e, this);
        }
    }
}

void PlayableDirector::Evaluate() {
    if (!_asset) return;
    // Shows the current time without moving it or delivering markers, and works on a stopped
    // director as well.
    BuildGraph();
    ApplyTracks(_time);
}

void PlayableDirector::ApplyTracks(double time) {
    std::vector<ClipWeight> inputs;
    for (auto& o : _outputs) {
        inputs.clear();
        for (const auto& clip : o.Track->clips) {
            ClipWeight w;
            w.clip = &clip;
            // The end is left out so that touching clips do not overlap: with clips 0 to 2 and 2
            // to 4, time 2 weighs 0 for the first and 1 for the second. Clips of weight 0 are
            // passed to the mixer too.
            w.weight = time >= clip.start && time < clip.end() ? 1.0f : 0.0f;
            w.localTime = std::clamp(time - clip.start, 0.0, clip.duration);
            inputs.push_back(w);
        }
        try {
            o.Mixer->ProcessFrame(*this, *o.Track, time, inputs, GetGenericBinding(o.Track));
        } catch (const std::exception& e) {
            Log::Exception(e, this);
        }
    }
}

void PlayableDirector::Deliver(const TimelineMarker& marker, Object* context) {
    // Either the flag or a signal's own emitOnce limits a marker to one delivery until the next
    // play from a stop. It is recorded before the target is looked up, so a marker without one is
    // used up too.
    if (marker.HasFlag(NotificationFlags::TriggerOnce)) {
        if (std::find(_emittedOnce.begin(), _emittedOnce.end(), &marker) != _emittedOnce.end()) return;
        _emittedOnce.push_back(&marker);
    } else if (auto* emitter = dynamic_cast<const SignalEmitter*>(&marker); emitter && emitter->emitOnce) {
        if (std::find(_emittedOnce.begin(), _emittedOnce.end(), &marker) != _emittedOnce.end()) return;
        _emittedOnce.push_back(&marker);
    }
    GameObject* target = ObjectOf(context);
    if (!target) return;
    for (auto* receiver : target->GetComponents<ITimelineNotificationReceiver>()) {
        try {
            receiver->OnNotify(*this, marker, context);
        } catch (const std::exception& e) {
            Log::Exception(e, this);
        }
    }
}

void PlayableDirector::DeliverMarkers(double from, double to, bool includeFrom) {
    struct Due {
        const TimelineMarker* Marker;
        Object* Context;
    };
    std::vector<Due> due;
    // On the first step of a play from a stop, retroactive markers before the start are
    // delivered too.
    auto within = [&](const TimelineMarker& m) {
        if (includeFrom && m.time < from && m.HasFlag(NotificationFlags::Retroactive)) return true;
        // The span excludes its start and includes its end, so steps 0 to 0.5 and 0.5 to 1 deliver
        // a marker at 0.5 once. includeFrom adds the start itself.
        return (includeFrom ? m.time >= from : m.time > from) && m.time <= to;
    };
    for (const auto& m : _asset->markers()) {
        if (m->IsNotification() && within(*m)) due.push_back({m.get(), this});
    }
    for (TrackAsset* track : _asset->GetOutputTracks()) {
        if (track->muted) continue;
        for (const auto& m : track->markers) {
            if (m->IsNotification() && within(*m)) due.push_back({m.get(), GetGenericBinding(track)});
        }
    }
    // Stable, so markers at equal times keep the order gathered: the asset's own first, then track
    // by track.
    std::stable_sort(due.begin(), due.end(), [](const Due& a, const Due& b) { return a.Marker->time < b.Marker->time; });
    const auto generation = _generation;
    // The due list holds bare pointers to markers, and this copy keeps their owner alive during
    // delivery.
    const auto asset = _asset;  // a receiver may replace the asset
    for (const auto& d : due) {
        Deliver(*d.Marker, d.Context);
        // A receiver that stopped the director or moved its time ends this step's delivery.
        if (_generation != generation) return;
    }
}

void PlayableDirector::Tick(double dt) {
    if (!_active || _state != PlayState::Playing || !_asset) return;
    const double dur = duration();
    const double prev = _time;
    const bool includeFrom = _includeStart;
    // Cleared before any receiver runs, so that a value set by a receiver's Stop or SetTime
    // survives this step.
    _includeStart = false;
    double next = prev + std::max(0.0, dt);
    const auto generation = _generation;
    if (next < dur) {
        _time = next;
        // Tracks are applied before the markers, so receivers find the objects as they are at the
        // new time.
        ApplyTracks(next);
        DeliverMarkers(prev, next, includeFrom);
        return;
    }
    switch (_wrap) {
        case DirectorWrapMode::Hold:
            // The director goes on playing at the end; later steps span dur to dur, which holds no
            // marker.
            _time = dur;
            ApplyTracks(dur);
            DeliverMarkers(prev, dur, includeFrom);
            return;
        case DirectorWrapMode::Loop:
            // An empty timeline is handled apart, as fmod by zero gives NaN.
            if (dur <= 0) {
                _time = 0;
                ApplyTracks(0);
                return;
            }
            DeliverMarkers(prev, dur, includeFrom);
            if (_generation != generation || _state != PlayState::Playing) return;
            // With a duration of 4, a step from 3.9 by 0.3 reaches 4.2 and wraps to 0.2. The
            // markers up to 4 went out above; those from 0 to 0.2 follow, with 0 included.
            next = std::fmod(next, dur);
            _time = next;
            ApplyTracks(next);
            DeliverMarkers(0, next, true);
            return;
        case DirectorWrapMode::None:
            _time = dur;
            ApplyTracks(dur);
            DeliverMarkers(prev, dur, includeFrom);
            // A receiver that moved the time in the last step keeps the director running from
            // there.
            if (_generation == generation && _active) Stop();
            return;
    }
}

void PlayableDirector::SetGenericBinding(const TrackAsset* track, Object* value) {
    if (!track) return;
    // Removing the old entry first keeps one binding per track.
    ClearGenericBinding(track);
    Binding b{track, value, {}, false};
    // Game objects and components are watched through a life token. Other objects are not, so they
    // must outlive the binding.
    if (auto* go = dynamic_cast<GameObject*>(value)) b.Life = go->LifeToken(), b.Tracked = true;
    else if (auto* c = dynamic_cast<Component*>(value)) b.Life = c->LifeToken(), b.Tracked = true;
    _bindings.push_back(std::move(b));
}

Object* PlayableDirector::GetGenericBinding(const TrackAsset* track) const {
    for (const auto& b : _bindings) {
        if (b.Track != track) continue;
        if (b.Tracked) {
            auto life = b.Life.lock();
            // The token can outlast its object while something else holds it, hence the check of
            // the flag as well.
            if (!life || life->destroyed) return nullptr;
        }
        return b.Value;
    }
    return nullptr;
}

void PlayableDirector::ClearGenericBinding(const TrackAsset* track) {
    std::erase_if(_bindings, [&](const Binding& b) { return b.Track == track; });
}

void PlayableDirector::OnEnable() {
    if (_playOnAwake) Play();
}

// Disabling resets the time to 0, so enabling again with _playOnAwake starts from the beginning.
void PlayableDirector::OnDisable() { Stop(); }

void PlayableDirector::LateUpdate() {
    // Asked for before Tick, while the state still says playing, so the step that ends the
    // timeline is followed by a frame too.
    if (_updateMode != DirectorUpdateMode::Manual && state() == PlayState::Playing) FrameLoop::Main().RequestFrame();
    switch (_updateMode) {
        case DirectorUpdateMode::GameTime: Tick(Time::deltaTime()); break;
        case DirectorUpdateMode::UnscaledGameTime: Tick(Time::unscaledDeltaTime()); break;
        case DirectorUpdateMode::Manual: break;
    }
}

UIEvent<>& SignalReceiver::Reaction(const std::string& signal) {
    for (auto& [name, ev] : _reactions) {
        if (name == signal) return *ev;
    }
    // The event sits behind a pointer, so a reference handed out earlier stays valid when the list
    // grows.
    _reactions.emplace_back(signal, std::make_unique<UIEvent<>>());
    return *_reactions.back().second;
}

void SignalReceiver::OnNotify(PlayableDirector&, const TimelineMarker& marker, Object*) {
    auto* emitter = dynamic_cast<const SignalEmitter*>(&marker);
    if (!emitter) return;
    for (auto& [name, ev] : _reactions) {
        // A signal without a reaction is ignored; no entry is created for it here.
        if (name == emitter->signal) ev->Invoke();
    }
}

}  // namespace Engine
