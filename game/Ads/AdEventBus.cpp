/*
 * Keeps three subscriber lists in the current runtime's state and raises each event over a copy of
 * its list. A handler may therefore subscribe or unsubscribe while an event runs; the change
 * counts from the next raise. Exceptions from handlers are not caught here: they end the loop,
 * skip the remaining handlers and reach whoever raised the event.
 */
#include "Ads/AdEventBus.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "engine/Core/Runtime.h"

namespace Ads {

namespace {
template <class F>
struct Subscribers {
    std::vector<std::pair<AdEventBus::SubscriptionId, F>> List;
};
struct AdEventBusState {
    // One counter serves all three lists, so an id names a single subscription and Unsubscribe
    // needs no event type: if a begin and an end handler took 1 and 2, a paid handler gets 3.
    AdEventBus::SubscriptionId NextId = 1;
    Subscribers<AdEventBus::BeginPlayAd> Begin;
    Subscribers<AdEventBus::EndPlayAd> End;
    Subscribers<AdEventBus::PaidDelegate> Paid;
};
AdEventBusState& S() { return Engine::Runtime::Current().Get<AdEventBusState>(); }

template <class F>
AdEventBus::SubscriptionId Add(Subscribers<F>& subscribers, F handler) {
    const auto id = S().NextId++;
    subscribers.List.emplace_back(id, std::move(handler));
    return id;
}
template <class F>
std::vector<F> Copy(const Subscribers<F>& subscribers) {
    std::vector<F> copy;
    for (const auto& [id, f] : subscribers.List) copy.push_back(f);
    return copy;
}
}  // namespace

AdEventBus::SubscriptionId AdEventBus::SubscribeBeginPlayAd(BeginPlayAd handler) { return Add(S().Begin, std::move(handler)); }
AdEventBus::SubscriptionId AdEventBus::SubscribeEndPlayAd(EndPlayAd handler) { return Add(S().End, std::move(handler)); }
AdEventBus::SubscriptionId AdEventBus::SubscribePaid(PaidDelegate handler) { return Add(S().Paid, std::move(handler)); }

void AdEventBus::Unsubscribe(SubscriptionId id) {
    auto* s = Engine::Runtime::FindCurrent<AdEventBusState>();
    // No state means nothing was subscribed. An unknown id is ignored too, as it matches no entry.
    if (!s) return;
    auto drop = [id](auto& list) { std::erase_if(list, [id](const auto& p) { return p.first == id; }); };
    drop(s->Begin.List);
    drop(s->End.List);
    drop(s->Paid.List);
}

bool AdEventBus::HasBeginPlayAd() { return !S().Begin.List.empty(); }
bool AdEventBus::HasEndPlayAd() { return !S().End.List.empty(); }
bool AdEventBus::HasPaid() { return !S().Paid.List.empty(); }

Engine::Task<void> AdEventBus::RaiseBeginPlayAd(IAdProvider& provider) {
    const auto handlers = Copy(S().Begin);
    std::optional<Engine::Task<void>> last;
    // Each emplace replaces the task before it: with three subscribers all three are called in
    // order of subscription, and the third one's task is returned.
    for (const auto& h : handlers) last.emplace(h(provider));
    if (last) return std::move(*last);
    return Engine::Tasks::CompletedTask();
}

void AdEventBus::RaiseEndPlayAd() {
    for (const auto& h : Copy(S().End)) h();
}

void AdEventBus::RaisePaid(const std::string& mediationName, const std::string& networkName,
                           const std::string& placementName, double revenue, const std::string& currencyCode) {
    for (const auto& h : Copy(S().Paid)) h(mediationName, networkName, placementName, revenue, currencyCode);
}

void AdEventBus::Internal_Mediation_OnPaid(const std::string&, const Engine::AdInfo& info) {
    // The ad unit id is not passed on; subscribers get the placement from the info instead.
    if (!HasPaid()) return;
    RaisePaid(MediationName, info.NetworkName, info.NetworkPlacement, info.Revenue, CurrencyCode);
}

}  // namespace Ads
