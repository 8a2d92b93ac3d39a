/*
 * Holds the single waterfall in a state object owned by the current Runtime, so both accessors
 * reach the same instance.
 */
#include "Ads/AdRegistry.h"

#include "Ads/WaterfallAdProvider.h"
#include "engine/Core/Runtime.h"

namespace Ads {

namespace {
struct AdRegistryState {
    std::shared_ptr<WaterfallAdProvider> RewardedVideo = std::make_shared<WaterfallAdProvider>(AdType::RewardedVideo);
};
}  // namespace

// The reference stays valid after the temporary shared pointer goes, because the registry state
// keeps its own share.
WaterfallAdProvider& AdRegistry::RewardedVideo() { return *RewardedVideoShared(); }

std::shared_ptr<WaterfallAdProvider> AdRegistry::RewardedVideoShared() {
    return Engine::Runtime::Current().Get<AdRegistryState>().RewardedVideo;
}

}  // namespace Ads
