/*
 * Passes paid-advert events from the bus to the attribution service, subscribed from Awake until
 * OnDestroy. The handler is static and uses no component state. A separate one-shot component
 * builds the second analytics service and then removes its own object.
 */
#include "Ads/AttributionManager.h"

#include "engine/Platform/AnalyticsServices.h"
#include "engine/Scene/GameObject.h"

namespace Ads {

void AttributionManager::Awake() { _subscription = AdEventBus::SubscribePaid(&AttributionManager::HandleOnIAAPaid); }

void AttributionManager::OnDestroy() {
    // An id of 0 means there is no subscription, so a destroy without an Awake skips the bus.
    if (_subscription) AdEventBus::Unsubscribe(_subscription);
    _subscription = 0;
}

void AttributionManager::HandleOnIAAPaid(const std::string& mediationName, const std::string& networkName,
                                         const std::string& placementName, double revenue,
                                         const std::string& currencyCode) {
    // Exceptions from filling or sending the record are caught here, so they don't travel back
    // into the bus that delivered the event.
    try {
        Engine::AdRevenueRecord record;
        record.MediationName = mediationName;
        record.CurrencyCode = currencyCode;
        record.Revenue = revenue;
        record.NetworkName = networkName;
        // An empty placement name leaves the record's field at its default.
        if (!placementName.empty()) record.PlacementName = placementName;
        Engine::AnalyticsServices::Attribution()->SendAdRevenue(record);
    } catch (const std::exception& e) {
        Engine::AnalyticsServices::CrashReporter()->LogNonFatal(e.what(), "");
    } catch (...) {
        Engine::AnalyticsServices::CrashReporter()->LogNonFatal("unknown exception", "");
    }
}

void SecondAnalyticsManager::Start() {
    Engine::SecondAnalyticsOptions options;
    options.CrashReporting = false;
    options.Logging = false;
    options.PerformanceMetrics = false;
    Engine::AnalyticsServices::SecondAnalytics()->Build(options, _apiKey);
    Engine::Destroy(gameObject());
}

}  // namespace Ads
