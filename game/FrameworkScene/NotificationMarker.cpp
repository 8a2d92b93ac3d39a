#include "FrameworkScene/NotificationMarker.h"

#include <nlohmann/json.hpp>

namespace Framework {

void NotificationMarker::Read(const nlohmann::json& j) {
    Float0 = j.value("Float0", 0.0f);
    Float1 = j.value("Float1", 0.0f);
}

// The marker registry belongs to the current runtime: each runtime registers again.
void NotificationMarker::RegisterType() { Engine::MarkerTypes::Register<NotificationMarker>("NotificationMarker"); }

void NotificationReceiver::OnNotify(Engine::PlayableDirector&, const Engine::TimelineMarker& marker, Engine::Object*) {
    if (!Callback || !dynamic_cast<const NotificationMarker*>(&marker)) return;
    Callback(gameObject(), marker.GetName(), marker.time);
}

}  // namespace Framework
