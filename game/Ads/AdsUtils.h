#pragma once
// Small questions about a source or a state.
#include "Ads/IAdProvider.h"

namespace Ads {

class AdsUtils {
public:
    // Empty: true; Loading: false; LoadedAnyway: not IsLoadedAdValid; any other value
    // throws ArgumentOutOfRangeException naming "thiz".
    static bool IsLoadRequired(const IAdProvider& thiz);
    static bool CanPlay(const IAdProvider& thiz);
    static bool CannotPlay(const IAdProvider& thiz) { return !CanPlay(thiz); }
    static bool IsLoading(AdProviderState state) { return state == AdProviderState::Loading; }
    static bool IsRewarded(const IAdProvider& thiz) { return thiz.AdType() == AdType::RewardedVideo; }
    // Starts a load at once when one is needed, outside the queue and its lock.
    static void LoadImmediateIfNecessary(IAdProvider& thiz);
};

}  // namespace Ads
