#pragma once
// The small value types of rewarded advertising.
#include <cstdint>
#include <string_view>

namespace Ads {

// The kind of advert a source serves; the game has one.
enum class AdType : std::int32_t { RewardedVideo = 2 };

enum class AdProviderState : std::int32_t {
    Empty = 0,         // nothing loaded
    Loading = 1,       // a load is running
    LoadedAnyway = 2,  // the last load succeeded; IsLoadedAdValid tells whether it still can be shown
};

enum class PlayAdResult : std::int32_t {
    Success = 0,    // the viewer earned the reward
    Failed = 1,     // the advert was not shown
    Cancelled = 2,  // closed without the reward
};

// Which mediation service a source belongs to, reported as the analytics parameter
// "M". The rewarded source is on the mediation service (1); 0 is an earlier service
// the game no longer uses.
enum class AdMediationType : std::int32_t { Legacy = 0, Mediation = 1 };

std::string_view ToString(AdProviderState state);
std::string_view ToString(PlayAdResult result);

}  // namespace Ads
