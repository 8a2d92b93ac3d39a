/*
 * Runs a detached polling loop that keeps the rewarded waterfall loaded, and brackets each advert
 * play with an input lock and a mute. Initialize starts both halves and Dispose ends both. The
 * loop sees only the Shared block, which it co-owns, while the bus handlers use the sentinel
 * itself and so must be unsubscribed before it goes. The end handler does nothing when nothing is
 * held, which lets Dispose call it at any time.
 */
#include "Ads/AdSentinel.h"

#include "Ads/AdLoadQueue.h"
#include "Ads/AdRegistry.h"
#include "Ads/AdsUtils.h"
#include "Ads/WaterfallAdProvider.h"
#include "GameModels/UserData.h"
#include "GameServices/ATTSupport.h"
#include "GameServices/SessionStore.h"
#include "engine/Platform/NetworkReachability.h"
#include "engine/Tasks/FrameWaits.h"

namespace Ads {

// What the detached loop reads: it may outlive the sentinel by one wait.
struct AdSentinel::Shared {
    std::shared_ptr<GameModels::UserData> UserData;
    std::shared_ptr<GameServices::SessionStore> SessionStore;
    bool IsDisposed = false;
};

AdSentinel::AdSentinel(std::shared_ptr<GameModels::UserData> userData,
                       std::shared_ptr<GameServices::SessionStore> sessionStore, Framework::InputLock& inputLock,
                       AdMuteHooks mute)
    : _shared(std::make_shared<Shared>(Shared{std::move(userData), std::move(sessionStore), false})),
      _inputLock(&inputLock),
      _mute(std::move(mute)) {}

AdSentinel::~AdSentinel() { Dispose(); }

void AdSentinel::Initialize() {
    // A second call would start another loop and subscribe twice; a disposed sentinel can't be
    // started again.
    if (_initialized || _isDisposed) return;
    _initialized = true;
    PreloadLoop(_shared).Forget();
    _beginId = AdEventBus::SubscribeBeginPlayAd([this](IAdProvider& provider) { return HandleOnBeginPlayAd(provider); });
    _endId = AdEventBus::SubscribeEndPlayAd([this] { HandleOnEndPlayAd(); });
}

void AdSentinel::Dispose() {
    if (_isDisposed) return;
    _isDisposed = true;
    // The loop notices this flag only when its current wait ends, up to 5 seconds later.
    _shared->IsDisposed = true;
    if (_beginId) AdEventBus::Unsubscribe(_beginId);
    if (_endId) AdEventBus::Unsubscribe(_endId);
    _beginId = _endId = 0;
    // An advert still playing when the scene goes gives back what it took here.
    HandleOnEndPlayAd();
}

Engine::Task<void> AdSentinel::HandleOnBeginPlayAd(IAdProvider& provider) {
    // A repeated begin event takes no second lock and no second mute, since one end event releases
    // them.
    if (!_inputLockScope) _inputLockScope.emplace(_inputLock->Lock());
    if (!_muted) {
        _muted = true;
        if (_mute.MuteByAds) _mute.MuteByAds();
    }
    // For a rewarded advert the authorization task goes back to the event bus instead of being
    // forgotten here.
    if (AdsUtils::IsRewarded(provider) && GameServices::ATTSupport::ShouldAuthorize()) {
        return GameServices::ATTSupport::TryAuthorize();
    }
    return Engine::Tasks::CompletedTask();
}

void AdSentinel::HandleOnEndPlayAd() {
    _inputLockScope.reset();
    if (_muted) {
        _muted = false;
        if (_mute.UnmuteByAds) _mute.UnmuteByAds();
    }
}

Engine::Task<void> AdSentinel::PreloadLoop(std::shared_ptr<Shared> shared) {
    // Polls once a frame until a source is registered; a load on an empty waterfall would only
    // count as a failure.
    while (AdRegistry::RewardedVideo().ProviderCount() == 0) {
        if (shared->IsDisposed) co_return;
        co_await Engine::NextFrame();
    }
    while (!shared->IsDisposed) {
        auto waterfall = AdRegistry::RewardedVideoShared();
        // This is also false while a load is running, so a load in progress is left alone.
        if (!AdsUtils::IsLoadRequired(*waterfall)) {
            co_await Engine::Delay(LoadedWaitSeconds);
            continue;
        }
        if (!Engine::NetworkReachability::IsReachable()) {
            co_await Engine::Delay(OfflineWaitSeconds);
            continue;
        }
        const auto& user = *shared->UserData;
        const bool lowPencils = user.PencilState->Pencil().GetValue() <= 3;
        // With 3 pencils a load is reserved whatever the hints. With 4 pencils and 1 hint item it
        // is reserved only once NonogramGameStartCount is above 0.
        const bool lowHints = user.Wallet->HintItem() < 2 && shared->SessionStore->NonogramGameStartCount > 0;
        if (lowPencils || lowHints) AdLoadQueue::ReserveIfNecessary(waterfall);
        co_await Engine::Delay(LoadedWaitSeconds);
    }
}

}  // namespace Ads
