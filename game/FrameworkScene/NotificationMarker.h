#pragma once
// The general timeline notification: a marker whose name says what happened, with two
// number payloads, and the receiver that forwards it to code.
#include <functional>
#include <string>

#include "engine/Animation/PlayableDirector.h"
#include "engine/Animation/TimelineAsset.h"
#include "engine/Scene/Component.h"

namespace Framework {

// In timeline files: {"type": "NotificationMarker", "name": ..., "time": ..., "Float0": ..., "Float1": ...}.
class NotificationMarker : public Engine::TimelineMarker {
public:
    float Float0 = 0;
    float Float1 = 0;
    bool IsNotification() const override { return true; }
    std::string NotificationId() const override { return "NotificationMarker"; }
    void Read(const nlohmann::json& j) override;
    // Adds the marker type to the timeline reader (once).
    static void RegisterType();
};

class NotificationReceiver : public Engine::Component, public Engine::ITimelineNotificationReceiver {
public:
    // (the receiver's object, the marker's name, the marker's time in seconds)
    std::function<void(Engine::GameObject*, const std::string&, double)> Callback;
    void OnNotify(Engine::PlayableDirector& director, const Engine::TimelineMarker& marker, Engine::Object* context) override;
};

}  // namespace Framework
