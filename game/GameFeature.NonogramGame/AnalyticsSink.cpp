/*
 * Reads event parameters back by a linear scan and forwards events to the framework by name alone,
 * without their parameters.
 */
#include "GameFeature.NonogramGame/AnalyticsSink.h"

#include "FrameworkScene/FA.h"

namespace GameFeature::NonogramGame {

std::int64_t AnalyticsEvent::Int(const std::string& name, std::int64_t fallback) const {
    // A parameter of that name holding a double or string is passed over, while a truth value is
    // found as 1 or 0.
    for (const auto& [n, v] : Params)
        if (n == name && std::holds_alternative<std::int64_t>(v)) return std::get<std::int64_t>(v);
    return fallback;
}

std::vector<std::string> AnalyticsEvent::ParamNames() const {
    std::vector<std::string> names;
    names.reserve(Params.size());
    for (const auto& p : Params) names.push_back(p.first);
    return names;
}

void FrameworkAnalyticsSink::Log(const AnalyticsEvent& event) { Framework::FA::Log(event.Name); }

}  // namespace GameFeature::NonogramGame
