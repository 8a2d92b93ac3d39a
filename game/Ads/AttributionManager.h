#pragma once
// Forwards the revenue of every advert shown from the advert event bus to the
// attribution service, for as long as its scene object lives. A failed report goes to
// crash reporting as a non-fatal report and no further.
#include <string>

#include "Ads/AdEventBus.h"
#include "engine/Scene/Component.h"

namespace Ads {

class AttributionManager final : public Engine::Component {
public:
    static constexpr const char* TypeName = "AttributionManager";
    void Awake() override;
    void OnDestroy() override;

    static void HandleOnIAAPaid(const std::string& mediationName, const std::string& networkName,
                                const std::string& placementName, double revenue, const std::string& currencyCode);

private:
    AdEventBus::SubscriptionId _subscription = 0;
};

// Starts the second analytics service on its first frame (crash reporting, its own
// logging and performance metrics off) with its API key, then destroys its object.
class SecondAnalyticsManager final : public Engine::Component {
public:
    static constexpr const char* TypeName = "SecondAnalyticsManager";
    // The key is a 20-character setting of the deployment; none is built in.
    std::string _apiKey;
    void Start() override;
};

}  // namespace Ads
