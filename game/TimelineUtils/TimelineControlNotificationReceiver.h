#pragma once
// Acts on the game's markers delivered to its object: a haptic marker gives its impact,
// a pause marker pauses _director, a phase-pause marker pauses it when the marker's
// phase is the phase of the ITimelinePhaseProvider on the same object. A pause lands
// exactly on the marker: the director's time is set back to the marker's time and the
// timeline applied there, so what lies between the marker and the end of the frame
// plays after the resume, whatever the frame rate. Other notifications are ignored.
#include "Core/DebugLogger.h"
#include "engine/Animation/PlayableDirector.h"
#include "engine/Scene/Component.h"
#include "engine/Scene/Ref.h"

namespace TimelineUtils {

class TimelineControlNotificationReceiver : public Engine::Component, public Engine::ITimelineNotificationReceiver {
public:
    static inline const Core::DebugLogger _logger{"TimelineControlNotificationReceiver"};
    Engine::Ref<Engine::PlayableDirector> _director;

    void OnNotify(Engine::PlayableDirector& director, const Engine::TimelineMarker& marker, Engine::Object* context) override;

private:
    void PauseAt(const Engine::TimelineMarker& marker);
};

}  // namespace TimelineUtils
