/*
 * Finds tracks and label markers by name and acts on the director with them. The jumps and the
 * binding get the timeline through TimelineOf, which turns a missing one into an exception.
 * Lookups finish before the director is changed, so a failed one leaves its time and bindings as
 * they were.
 */
#include "TimelineUtils/ExtensionMethods.h"

#include "TimelineUtils/TimelineMarkers.h"

namespace TimelineUtils {

namespace {
// Gives a reference into the director's asset and takes no ownership.
Engine::TimelineAsset& TimelineOf(const Engine::PlayableDirector& director) {
    Engine::TimelineAsset* timeline = ExtensionMethods::GetTimelineAsset(director);
    if (!timeline) throw Core::InvalidOperationException("The director has no timeline.");
    return *timeline;
}
}  // namespace

Engine::TimelineAsset* ExtensionMethods::GetTimelineAsset(const Engine::PlayableDirector& director) {
    return director.playableAsset().get();
}

void ExtensionMethods::JumpToLabel(Engine::PlayableDirector& director, std::string_view name) {
    director.SetTime(FirstMarker<LabelMarker>(TimelineOf(director), name).time);
}

void ExtensionMethods::JumpToLabelAndResume(Engine::PlayableDirector& director, std::string_view name) {
    // The time is set first so that playback goes on from the label. If the label is unknown, the
    // exception leaves here and the director is neither resumed nor started.
    JumpToLabel(director, name);
    if (director.IsActive()) director.Resume();
    else director.Play();
}

Engine::TrackAsset& ExtensionMethods::FirstRootTrack(const Engine::TimelineAsset& timeline, std::string_view name) {
    // Names need not be unique; the first match in the timeline's order wins.
    for (Engine::TrackAsset* t : timeline.GetRootTracks()) {
        if (t->GetName() == name) return *t;
    }
    throw Core::KeyNotFoundException("No root track is named: " + std::string(name));
}

Engine::TrackAsset& ExtensionMethods::FirstOutputTrack(const Engine::TimelineAsset& timeline, std::string_view name) {
    for (Engine::TrackAsset* t : timeline.GetOutputTracks()) {
        if (t->GetName() == name) return *t;
    }
    throw Core::KeyNotFoundException("No output track is named: " + std::string(name));
}

void ExtensionMethods::SetGenericBinding(Engine::PlayableDirector& director, std::string_view trackName,
                                         Engine::Object* value) {
    // The binding is keyed by the track's address, not by its name, so a later track with the same
    // name stays unbound.
    director.SetGenericBinding(&FirstOutputTrack(TimelineOf(director), trackName), value);
}

}  // namespace TimelineUtils
