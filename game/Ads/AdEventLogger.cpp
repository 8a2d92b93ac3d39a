/*
 * Builds the four event names once, in the constructor, and sends them to the analytics with the
 * mediation type. An unsupported advert type throws during construction, so the log methods need
 * no check of their own.
 */
#include "Ads/AdEventLogger.h"

#include "Core/Exceptions.h"
#include "FrameworkScene/FA.h"

namespace Ads {

AdEventLogger::AdEventLogger(AdType adType, std::int32_t mediationType) : _mediationType(mediationType) {
    const std::string prefix = GetPrefix(adType);
    _eventName_AdLoadBegan = prefix + "LoadBegan";
    _eventName_AdLoadEnded = prefix + "LoadEnded";
    _eventName_AdPlayBegan = prefix + "PlayBegan";
    _eventName_AdPlayEnded = prefix + "PlayEnded";
}

std::string AdEventLogger::GetPrefix(AdType adType) {
    // A rewarded video's first event thus becomes "Ad_V_LoadBegan".
    if (adType == AdType::RewardedVideo) return "Ad_V_";
    throw Core::ArgumentOutOfRangeException("adType", static_cast<std::int32_t>(adType));
}

void AdEventLogger::LogLoadBegan() const { Framework::FA::Log(_eventName_AdLoadBegan, "M", _mediationType); }

void AdEventLogger::LogLoadEnded(bool loadSuccess) const {
    Framework::FA::Begin(_eventName_AdLoadEnded).Add("M", _mediationType).Add("R", loadSuccess ? 1 : 0).Log();
}

void AdEventLogger::LogPlayBegan() const { Framework::FA::Log(_eventName_AdPlayBegan, "M", _mediationType); }

void AdEventLogger::LogPlayEnded(PlayAdResult playResult) const {
    // The enum's number is what gets recorded, so renumbering PlayAdResult would change the
    // meaning of the results sent.
    Framework::FA::Begin(_eventName_AdPlayEnded).Add("M", _mediationType).Add("R", static_cast<std::int32_t>(playResult)).Log();
}

}  // namespace Ads
