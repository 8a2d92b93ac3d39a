#pragma once
// The events around a play and the revenue reports of adverts.
//
// OnBeginPlayAd subscribers are called with the source about to play; the player
// awaits the task of the last subscriber (the others' tasks are not awaited, as with
// a multicast function). OnEndPlayAd follows every play that passed the player's
// checks. OnPaid carries each revenue report. Internal_Mediation_OnPaid is what the
// mediation service's revenue event is attached to: it raises OnPaid with the
// mediation name "AppLovin" and the currency "USD", and does nothing without a
// subscriber. Main loop only.
#include <cstdint>
#include <functional>
#include <string>

#include "Ads/IAdProvider.h"
#include "engine/Platform/AdMediationService.h"
#include "engine/Tasks/Task.h"

namespace Ads {

class AdEventBus {
public:
    using SubscriptionId = std::uint64_t;
    using BeginPlayAd = std::function<Engine::Task<void>(IAdProvider& provider)>;
    using EndPlayAd = std::function<void()>;
    using PaidDelegate = std::function<void(const std::string& mediationName, const std::string& networkName,
                                            const std::string& placementName, double revenue,
                                            const std::string& currencyCode)>;

    static constexpr const char* MediationName = "AppLovin";
    static constexpr const char* CurrencyCode = "USD";

    static SubscriptionId SubscribeBeginPlayAd(BeginPlayAd handler);
    static SubscriptionId SubscribeEndPlayAd(EndPlayAd handler);
    static SubscriptionId SubscribePaid(PaidDelegate handler);
    static void Unsubscribe(SubscriptionId id);

    static bool HasBeginPlayAd();
    static bool HasEndPlayAd();
    static bool HasPaid();
    // Calls every OnBeginPlayAd subscriber; the last one's task (completed when none).
    static Engine::Task<void> RaiseBeginPlayAd(IAdProvider& provider);
    static void RaiseEndPlayAd();
    static void RaisePaid(const std::string& mediationName, const std::string& networkName,
                          const std::string& placementName, double revenue, const std::string& currencyCode);

    static void Internal_Mediation_OnPaid(const std::string& adUnitId, const Engine::AdInfo& info);
};

}  // namespace Ads
