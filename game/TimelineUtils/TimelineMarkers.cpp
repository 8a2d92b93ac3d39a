#include "TimelineUtils/TimelineMarkers.h"

#include <nlohmann/json.hpp>

#include "TimelineUtils/WeightedPosition.h"

namespace TimelineUtils {

void PhasePauseMarker::Read(const nlohmann::json& j) {
    Phase = j.value("Phase", 0);
    id = j.value("id", std::string());
}

void TapticMarker::Read(const nlohmann::json& j) {
    const int strength = j.value("ImpactFeedback", 0);
    // A value outside the three strengths is an authoring error; the lightest is used.
    ImpactFeedback = strength >= 0 && strength <= 2 ? static_cast<TimelineUtils::ImpactFeedback>(strength)
                                                    : TimelineUtils::ImpactFeedback::Light;
    id = j.value("id", std::string());
}

// The type registries belong to the current runtime, so each runtime registers again;
// registering twice replaces the same entries.
void RegisterTimelineTypes() {
    Engine::MarkerTypes::Register<LabelMarker>("LabelMarker");
    Engine::MarkerTypes::Register<PauseMarker>("PauseMarker");
    Engine::MarkerTypes::Register<PhasePauseMarker>("PhasePauseMarker");
    Engine::MarkerTypes::Register<TapticMarker>("TapticMarker");
    Engine::TrackTypes::Register(WeightedPositionControlTrack::TypeName, &WeightedPositionControlTrack::CreateTrackMixer);
}

}  // namespace TimelineUtils
