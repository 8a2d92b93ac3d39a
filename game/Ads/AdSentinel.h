#pragma once
// The tower scene's advert companion: keeps a rewarded advert preloaded while the
// player is likely to need one (pencils 3 or fewer, or fewer than 2 hint items after a
// level was started in this run), and while an advert plays holds the input lock and
// the advert mute. Made with each tower scene and disposed with it.
//
// The mute belongs to the audio master; until it is wired the sentinel calls the
// MuteByAds / UnmuteByAds hooks given at construction (empty hooks do nothing).
#include <functional>
#include <memory>
#include <optional>

#include "Ads/AdEventBus.h"
#include "FrameworkScene/InputLock.h"
#include "engine/Tasks/Task.h"

namespace GameModels {
class UserData;
}
namespace GameServices {
class SessionStore;
}

namespace Ads {

struct AdMuteHooks {
    std::function<void()> MuteByAds;
    std::function<void()> UnmuteByAds;
};

class AdSentinel {
public:
    static constexpr double LoadedWaitSeconds = 5;
    static constexpr double OfflineWaitSeconds = 1;

    AdSentinel(std::shared_ptr<GameModels::UserData> userData, std::shared_ptr<GameServices::SessionStore> sessionStore,
               Framework::InputLock& inputLock, AdMuteHooks mute = {});
    ~AdSentinel();
    AdSentinel(const AdSentinel&) = delete;
    AdSentinel& operator=(const AdSentinel&) = delete;

    // Launches the preload loop and subscribes to the play events (once).
    void Initialize();
    void Dispose();
    bool IsDisposed() const { return _isDisposed; }

private:
    struct Shared;
    static Engine::Task<void> PreloadLoop(std::shared_ptr<Shared> shared);
    Engine::Task<void> HandleOnBeginPlayAd(IAdProvider& provider);
    void HandleOnEndPlayAd();

    std::shared_ptr<Shared> _shared;
    Framework::InputLock* _inputLock;
    AdMuteHooks _mute;
    std::optional<Framework::InputLock::LockScope> _inputLockScope;
    bool _muted = false;
    bool _isDisposed = false;
    bool _initialized = false;
    AdEventBus::SubscriptionId _beginId = 0;
    AdEventBus::SubscriptionId _endId = 0;
};

}  // namespace Ads
