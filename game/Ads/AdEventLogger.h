#pragma once
// The four analytics events of a source: prefix + "LoadBegan", "LoadEnded",
// "PlayBegan", "PlayEnded", with the integer parameters "M" (the mediation type) and,
// for the ends, "R" (1 or 0 for a load, the PlayAdResult number for a play).
#include <cstdint>
#include <string>
#include <string_view>

#include "Ads/AdTypes.h"

namespace Ads {

class AdEventLogger {
public:
    AdEventLogger(AdType adType, std::int32_t mediationType);
    // "Ad_V_" for RewardedVideo; any other value throws ArgumentOutOfRangeException.
    static std::string GetPrefix(AdType adType);

    void LogLoadBegan() const;
    void LogLoadEnded(bool loadSuccess) const;
    void LogPlayBegan() const;
    void LogPlayEnded(PlayAdResult playResult) const;

private:
    std::int32_t _mediationType;
    std::string _eventName_AdLoadBegan;
    std::string _eventName_AdLoadEnded;
    std::string _eventName_AdPlayBegan;
    std::string _eventName_AdPlayEnded;
};

}  // namespace Ads
