#pragma once
// An advert source: its kind and state, whether its loaded advert can be shown, its
// failed loads in a row, a load and a play. Only AdPlayer (and a waterfall on the
// source it wraps) calls Internal_PlayAsync; everything else plays through
// AdPlayer::PlayAsync.
#include <string>

#include "Ads/AdTypes.h"
#include "engine/Tasks/Task.h"

namespace Ads {

class IAdProvider {
public:
    virtual ~IAdProvider() = default;
    virtual Ads::AdType AdType() const = 0;
    virtual AdProviderState State() const = 0;
    virtual bool IsLoadedAdValid() const = 0;
    virtual int ConsecutiveLoadFailCount() const = 0;
    virtual Engine::Task<bool> LoadAsync() = 0;
    virtual Engine::Task<PlayAdResult> Internal_PlayAsync() = 0;
    // One line for developer logs.
    virtual std::string ToString() const = 0;
};

}  // namespace Ads
