#pragma once
// The rewarded advert unit of the advertising mediation service as an advert source:
// the service's load, show, reward and failure events become the awaitable LoadAsync
// and Internal_PlayAsync, with the source's state and failed loads in a row. The
// service's events may come from any thread; every awaiting step waits one frame
// after its completion arrives, so state changes happen on the main loop. A running
// load or play keeps its source alive; when the runtime ends, their waits are dropped
// (they end cancelled) so that the source can go.
#include <memory>
#include <optional>
#include <string>

#include "Ads/AdEventLogger.h"
#include "Ads/IAdProvider.h"
#include "engine/Platform/AdMediationService.h"
#include "engine/Tasks/TaskCompletionSource.h"

namespace Ads {

class MediationRewardedAdProvider final : public IAdProvider,
                                          public std::enable_shared_from_this<MediationRewardedAdProvider> {
public:
    // Makes the source and attaches its handlers to the service's rewarded-advert
    // events for the rest of the service's life.
    static std::shared_ptr<MediationRewardedAdProvider> Create(std::string adUnitId,
                                                               std::shared_ptr<Engine::IAdMediationService> service);
    ~MediationRewardedAdProvider() override;

    Ads::AdType AdType() const override { return AdType::RewardedVideo; }
    AdProviderState State() const override { return _state; }
    bool IsLoadedAdValid() const override;
    int ConsecutiveLoadFailCount() const override { return _consecutiveLoadFailCount; }
    Engine::Task<bool> LoadAsync() override;
    Engine::Task<PlayAdResult> Internal_PlayAsync() override;
    std::string ToString() const override;

    const std::string& AdUnitId() const { return _adUnitId; }
    // Changes the state under a running load (tests of the state check).
    void SetStateForTests(AdProviderState state) { _state = state; }

private:
    MediationRewardedAdProvider(std::string adUnitId, std::shared_ptr<Engine::IAdMediationService> service);
    void OnLoaded();
    void OnLoadFailed();
    void OnRewardReceived();
    void OnDisplayFailed();
    void OnHidden();

    std::string _adUnitId;
    std::shared_ptr<Engine::IAdMediationService> _service;
    std::shared_ptr<Engine::AdMediationEvents> _events;
    AdEventLogger _eventLogger;
    AdProviderState _state = AdProviderState::Empty;
    int _consecutiveLoadFailCount = 0;
    std::optional<Engine::TaskCompletionSource<bool>> _loadTCS;
    std::optional<Engine::TaskCompletionSource<PlayAdResult>> _playTCS;
};

}  // namespace Ads
