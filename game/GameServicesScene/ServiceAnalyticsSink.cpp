/*
 * Forwards each analytics event to the platform's analytics service, converting the framework's
 * parameters to the service's type where there are any. The service is looked up on every call, so
 * the sink keeps no state of its own.
 */
#include "GameServicesScene/ServiceAnalyticsSink.h"

#include "engine/Platform/AnalyticsServices.h"

namespace GameServicesScene {

void ServiceAnalyticsSink::LogEvent(std::string_view eventName, std::span<const Framework::AnalyticsParameter> parameters) {
    std::vector<Engine::AnalyticsValueParameter> values;
    values.reserve(parameters.size());
    for (const auto& p : parameters) values.push_back({p.Name, p.Value});
    Engine::AnalyticsServices::Analytics()->LogEvent(eventName, values);
}

void ServiceAnalyticsSink::LogEvent(std::string_view eventName) {
    Engine::AnalyticsServices::Analytics()->LogEvent(eventName, {});
}

void ServiceAnalyticsSink::LogEvent(std::string_view eventName, std::string_view parameterName, std::int64_t value) {
    Engine::AnalyticsServices::Analytics()->LogEvent(eventName, {{std::string(parameterName), value}});
}

}  // namespace GameServicesScene
