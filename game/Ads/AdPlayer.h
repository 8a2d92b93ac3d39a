#pragma once
// Shows a source's advert: the only way the game plays one. Every failure of the play
// becomes PlayAdResult::Failed; nothing is thrown for an advert's sake.
#include "Ads/IAdProvider.h"

namespace Ads {

class AdPlayer {
public:
    static Engine::Task<PlayAdResult> PlayAsync(IAdProvider& adProvider);
    static bool IsPlaying();
};

}  // namespace Ads
