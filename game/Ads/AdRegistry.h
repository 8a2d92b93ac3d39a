#pragma once
// The one rewarded source of the game: a waterfall that holds no source until the
// advert start-up registers the mediation service's source at its front.
#include <memory>

namespace Ads {

class WaterfallAdProvider;

class AdRegistry {
public:
    static WaterfallAdProvider& RewardedVideo();
    // The same waterfall as a shared source (for the load queue).
    static std::shared_ptr<WaterfallAdProvider> RewardedVideoShared();
};

}  // namespace Ads
