/*
 * Sorts an incoming marker by its type and acts on the first match: haptic, pause, then phase
 * pause. Both pauses end in PauseAt, which works on _director; the director that sent the
 * notification is not used.
 */
#include "TimelineUtils/TimelineControlNotificationReceiver.h"

#include "TimelineUtils/TimelineHaptics.h"
#include "TimelineUtils/TimelineMarkers.h"
#include "engine/Scene/GameObject.h"

namespace TimelineUtils {

void TimelineControlNotificationReceiver::OnNotify(Engine::PlayableDirector&, const Engine::TimelineMarker& marker,
                                                   Engine::Object*) {
    if (auto* taptic = dynamic_cast<const TapticMarker*>(&marker)) {
        if (const auto& haptics = TimelineHaptics::Get()) haptics->Impact(taptic->ImpactFeedback);
        return;
    }
    if (dynamic_cast<const PauseMarker*>(&marker)) {
        PauseAt(marker);
        return;
    }
    if (auto* phasePause = dynamic_cast<const PhasePauseMarker*>(&marker)) {
        auto* provider = GetComponent<ITimelinePhaseProvider>();
        if (!provider) {
            // Without a provider the phase cannot be known; the timeline goes on rather
            // than wait for a resume nobody will give.
            _logger.Error("ITimelinePhaseProvider 가 없습니다: " + gameObject()->GetName(), this);
            return;
        }
        // The phase is asked for when the marker arrives, so the same marker may pause one run and
        // let another pass.
        if (phasePause->Phase == provider->Phase()) PauseAt(marker);
    }
}

// Time is set back after the pause, and Evaluate then applies the timeline there. With a marker at
// 2.00 s and a frame that reached 2.03 s, the pose shown is that of 2.00 s. Without a _director
// nothing happens.
void TimelineControlNotificationReceiver::PauseAt(const Engine::TimelineMarker& marker) {
    Engine::PlayableDirector* director = _director.get();
    if (!director) return;
    director->Pause();
    director->SetTime(marker.time);
    director->Evaluate();
}

}  // namespace TimelineUtils
