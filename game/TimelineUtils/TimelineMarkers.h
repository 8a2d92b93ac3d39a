#pragma once
// The game's timeline markers. In timeline files (the "type" of a marker):
//   {"type": "LabelMarker", "name": "Exit", "time": 2.0}
//   {"type": "PauseMarker", "name": "Wait", "time": 1.0}
//   {"type": "PhasePauseMarker", "name": "Phase1", "time": 1.5, "Phase": 1}
//   {"type": "TapticMarker", "name": "Thud", "time": 0.4, "ImpactFeedback": 2}
#include <string>

#include "TimelineUtils/TimelineHaptics.h"
#include "engine/Animation/TimelineAsset.h"

namespace TimelineUtils {

// A named point to jump to; not a notification.
class LabelMarker : public Engine::TimelineMarker {};

// Pauses the director (through TimelineControlNotificationReceiver).
class PauseMarker : public Engine::TimelineMarker {
public:
    std::string id;
    bool IsNotification() const override { return true; }
    std::string NotificationId() const override { return id; }
    Engine::NotificationFlags flags() const override { return Engine::NotificationFlags::TriggerInEditMode; }
};

// Pauses the director only while the scene is in the marker's phase.
class PhasePauseMarker : public Engine::TimelineMarker {
public:
    int Phase = 0;
    std::string id;
    Engine::NotificationFlags _flags = Engine::NotificationFlags::TriggerInEditMode;
    bool IsNotification() const override { return true; }
    std::string NotificationId() const override { return id; }
    Engine::NotificationFlags flags() const override { return _flags; }
    void Read(const nlohmann::json& j) override;
};

// Gives a haptic impact; also delivered when playback begins after its time.
class TapticMarker : public Engine::TimelineMarker {
public:
    TimelineUtils::ImpactFeedback ImpactFeedback = TimelineUtils::ImpactFeedback::Light;
    std::string id;
    bool IsNotification() const override { return true; }
    std::string NotificationId() const override { return id; }
    Engine::NotificationFlags flags() const override { return Engine::NotificationFlags::Retroactive; }
    void Read(const nlohmann::json& j) override;
};

// The phase the scene is in, read by phase-pause markers.
class ITimelinePhaseProvider {
public:
    virtual ~ITimelinePhaseProvider() = default;
    virtual int Phase() const = 0;
};

// Adds the marker types and the weighted position track to the timeline reader (once).
void RegisterTimelineTypes();

}  // namespace TimelineUtils
