#pragma once
// The analytics builder's sink on the platform's analytics service: every event of
// FA goes to the service of the current runtime (JSON lines in the data folder on the
// desktop) with its parameters in order.
#include "FrameworkScene/FA.h"

namespace GameServicesScene {

class ServiceAnalyticsSink final : public Framework::IAnalyticsSink {
public:
    void LogEvent(std::string_view eventName, std::span<const Framework::AnalyticsParameter> parameters) override;
    void LogEvent(std::string_view eventName) override;
    void LogEvent(std::string_view eventName, std::string_view parameterName, std::int64_t value) override;
};

}  // namespace GameServicesScene
