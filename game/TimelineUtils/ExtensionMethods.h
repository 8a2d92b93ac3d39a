#pragma once
// Lookups by name on a director and its timeline, and jumps to label markers.
#include <string>
#include <string_view>
#include <typeinfo>

#include "Core/Exceptions.h"
#include "engine/Animation/PlayableDirector.h"
#include "engine/Animation/TimelineAsset.h"

namespace TimelineUtils {

class ExtensionMethods {
public:
    // The director's timeline (null when it has none).
    static Engine::TimelineAsset* GetTimelineAsset(const Engine::PlayableDirector& director);

    // The first marker of the timeline's own marker track, in order, whose exact type is
    // T and whose name is the name; none throws KeyNotFoundException with the name.
    template <class T>
    static const T& FirstMarker(const Engine::TimelineAsset& timeline, std::string_view name) {
        for (const auto& m : timeline.markers()) {
            if (typeid(*m) == typeid(T) && m->GetName() == name) return static_cast<const T&>(*m);
        }
        throw Core::KeyNotFoundException("No marker of that type is named: " + std::string(name));
    }

    // Sets the director's time to the first label marker with the name (an unknown label
    // throws KeyNotFoundException; a director without timeline throws
    // InvalidOperationException).
    static void JumpToLabel(Engine::PlayableDirector& director, std::string_view name);
    // JumpToLabel, then resumes a paused director (a stopped one plays from there).
    static void JumpToLabelAndResume(Engine::PlayableDirector& director, std::string_view name);

    // The first root track, or output track, with the name; none throws
    // KeyNotFoundException.
    static Engine::TrackAsset& FirstRootTrack(const Engine::TimelineAsset& timeline, std::string_view name);
    static Engine::TrackAsset& FirstOutputTrack(const Engine::TimelineAsset& timeline, std::string_view name);
    // Binds the object to the first output track with the name.
    static void SetGenericBinding(Engine::PlayableDirector& director, std::string_view trackName, Engine::Object* value);
};

}  // namespace TimelineUtils
